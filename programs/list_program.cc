// plaxit-list: the objects of a level file, one a line; more in
// list_program.h.
#include "programs/list_program.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/level_loading.h"
#include "cli/program_messages.h"
#include "records/record_csv.h"
#include "records/record_json.h"
#include "records/record_table.h"
#include "records/word_match.h"
#include "level/level_image.h"
#include "level/record_scan.h"

namespace plaxit {

namespace {

constexpr char kProgram[] = "plaxit-list";

constexpr char kUsage[] =
    "usage: plaxit-list [--csv[=semicolon] | --json | --wide] LEVEL [WORD]\n"
    "\n"
    "Shows the objects of the level file LEVEL, one a line, numbered in the\n"
    "order plaxit shows them: offset, tag, label, room, type, name,\n"
    "position (x y z) and rotation (rx ry rz). An object that stands inside\n"
    "the bytes of an earlier one is marked \"inside #N\": changing it changes\n"
    "object N. With WORD, only the objects whose label, room, type or name\n"
    "contain WORD are shown (letters A to Z in either case), with their own\n"
    "numbers. Change an object with: plaxit-set LEVEL N FIELD=VALUE...\n"
    "The type is the four bytes of the type field, up to a zero byte.\n"
    "Texts longer than 48 columns are cut in the table (ending in ...), never\n"
    "in CSV or JSON. On a terminal the table fits its width: #, tag, label,\n"
    "room, x, y and z first, the rest as far as it fits.\n"
    "\n"
    "  --csv      write comma-separated values for a spreadsheet, which\n"
    "             plaxit-set --csv reads back\n"
    "  --csv=semicolon  the same with ; and decimal commas, for a spreadsheet\n"
    "             in a decimal-comma language\n"
    "  --json     write JSON, one JSON object an object of the level\n"
    "  --wide     on a terminal, show every column however wide\n"
    "  -h, --help show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 when an object is listed, 1 when WORD matches none,\n"
    "2 for an error.\n";

// How a file is named, for a WORD that looks like a forgotten output.
constexpr char kHowToWrite[] = "to write a file, redirect the output: > FILE";

constexpr KnownOption kOptions[] = {
    {'\0', "csv", false, true},
    {'\0', "json", false},
    {'\0', "wide", false},
    {'h', "help", false},
    {'\0', "version", false},
};

enum class Format { kTable, kCsv, kJson };

struct ListCall {
  Format format = Format::kTable;
  CsvForm csv_form = kCommaCsv;
  std::filesystem::path level;
  std::optional<std::filesystem::path> joined_level;  // see joinedLevelPath()
  std::optional<WordMatcher> word;
  bool wide = false;
};

// Reads the command line into `*call`. Returns the exit status to end
// with at once (--help, --version or a wrong call), or nothing to go on.
std::optional<int> readCall(const std::vector<std::filesystem::path>& arguments,
                            ProgramStreams& streams, ListCall* call) {
  CommandLine line;
  if (const std::optional<int> status =
          readProgramCall(arguments, kOptions, kProgram, kUsage, streams, &line))
    return status;
  if (line.has("csv") && line.has("json"))
    return usageError(streams, kProgram, "--csv and --json do not go together");
  if (line.has("csv")) {
    call->format = Format::kCsv;
    const std::string form = argumentText(*line.valueOf("csv"));
    if (form == "semicolon")
      call->csv_form = kSemicolonCsv;
    else if (!form.empty())
      return usageError(streams, kProgram,
                        "unknown CSV form " + inQuotes(form) + " (--csv or --csv=semicolon)");
  }
  if (line.has("json")) call->format = Format::kJson;
  call->wide = line.has("wide");
  LevelAndWord operands;
  if (const std::optional<int> status =
          readLevelAndWord(line.operands, kProgram, kHowToWrite, streams, &operands))
    return status;
  call->level = std::move(operands.level);
  call->joined_level = std::move(operands.joined_level);
  if (operands.word) call->word.emplace(*operands.word);
  return std::nullopt;
}

// Calls `each` for every record of `image` that the call shows; returns
// how many there were.
template <typename Each>
std::size_t forShownRecords(LevelImage& image, const ListCall& call, Each each) {
  std::size_t shown = 0;
  RecordScan scan(image);
  std::optional<RecordWordScan> word;
  if (call.word) word.emplace(*call.word, image);
  while (std::optional<FoundRecord> found = scan.next()) {
    if (word && !word->mentions(*found)) continue;
    ++shown;
    each(*found);
  }
  return shown;
}

}  // namespace

int listProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams) {
  ListCall call;
  if (const std::optional<int> status = readCall(arguments, streams, &call)) return *status;

  LevelImage image;
  if (!loadLevel(kProgram, call.level, false, kExitListError, &image, streams,
                 call.joined_level))
    return kExitListError;

  std::ostream& out = streams.out;
  std::size_t shown = 0;
  switch (call.format) {
    case Format::kCsv:
      writeCsvHeader(out, call.csv_form);
      shown = forShownRecords(image, call, [&](const FoundRecord& found) {
        writeCsvRow(out, found, call.csv_form, streams.out_kind);
      });
      break;
    case Format::kJson: {
      JsonRecordWriter json(out);
      shown = forShownRecords(image, call, [&](const FoundRecord& found) { json.write(found); });
      json.finish();
      break;
    }
    case Format::kTable: {
      // The widths first, then the rows. The records found are kept (a
      // hundred bytes each, views of the image), so that the level is
      // searched once; their cells are made twice, so that no row's texts
      // are held longer than it takes to write them.
      std::vector<FoundRecord> records;
      shown = forShownRecords(image, call,
                              [&](const FoundRecord& found) { records.push_back(found); });
      AlignedTable table(tableHeadings(), 0);
      for (const FoundRecord& found : records)
        table.measure(tableCells(found, streams.out_kind));
      table.fitTo(call.wide ? 0 : streams.out_columns);
      table.writeHeadings(out);
      for (const FoundRecord& found : records)
        table.writeRow(out, tableCells(found, streams.out_kind));
      writeLeftOutNote(out, table, "--wide or --csv");
      break;
    }
  }
  out << std::flush;
  return call.word && shown == 0 ? kExitNoMatch : kExitSuccess;
}

}  // namespace plaxit
