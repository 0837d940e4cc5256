#include "programs/set_program.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "cli/command_line.h"
#include "cli/console_lines.h"
#include "edits/csv_edits.h"
#include "cli/exit_status.h"
#include "cli/level_loading.h"
#include "cli/program_messages.h"
#include "edits/record_edit.h"
#include "records/record_table.h"
#include "text/text_input.h"
#include "level/level_image.h"
#include "platform/output_file.h"
#include "level/record_scan.h"
#include "platform/files.h"

namespace plaxit {

namespace {

constexpr char kProgram[] = "plaxit-set";

constexpr char kUsage[] =
    "usage: plaxit-set [-o OUTPUT] [-n] [-q] LEVEL N EDIT... [N EDIT...]\n"
    "       plaxit-set [-o OUTPUT] [-n] [-q] --csv FILE LEVEL\n"
    "\n"
    "Changes record N of the level file LEVEL, as numbered by\n"
    "plaxit-list LEVEL, and writes the edited copy to LEVEL.plaxed.\n"
    "EDIT is FIELD=VALUE, or FIELD+=VALUE or FIELD-=VALUE to add to or take\n"
    "from a number. FIELD is one of:\n"
    "  x, y, z     the position\n"
    "  rx, ry, rz  the rotation\n"
    "  room        only room=gablegarden, where the room's name has 11 letters\n"
    "VALUE is a number such as 12, -0.5 or 1.5e3, with a full stop as the\n"
    "decimal mark. Edits apply in the order given.\n"
    "Example: plaxit-set dock.level 2 y=10.5 rz=90 5 x+=2.5 3 room=gablegarden\n"
    "\n"
    "  -o, --output=OUTPUT  write OUTPUT instead of LEVEL.plaxed (it may be\n"
    "                       LEVEL itself, which is then replaced)\n"
    "  --csv=FILE           apply a CSV made by plaxit-list --csv and edited in a\n"
    "                       spreadsheet (- reads standard input)\n"
    "  -n, --dry-run        show what would change, and write nothing\n"
    "  -q, --quiet          show nothing but errors and warnings\n"
    "  --help               show this text\n"
    "  --version            show the version\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written,\n"
    "2 for a wrong call or an edit that cannot apply; then nothing is written.\n";

constexpr KnownOption kOptions[] = {
    {'o', "output", true},  {'\0', "csv", true},     {'n', "dry-run", false},
    {'q', "quiet", false},  {'\0', "help", false},   {'\0', "version", false},
};

struct SetCall {
  std::filesystem::path level;
  std::optional<std::filesystem::path> output;
  std::optional<std::filesystem::path> csv;
  bool dry_run = false;
  bool quiet = false;
  std::vector<RecordEdit> edits;  // from the arguments
};

bool isRecordNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Reads "N EDIT... [N EDIT...]" into `*edits`. Returns the message of a wrong
// call, or an empty string.
std::string readEdits(const std::vector<std::filesystem::path>& operands,
                      std::vector<RecordEdit>* edits) {
  int number = 0;
  bool number_has_edit = true;
  std::string number_text;
  for (std::size_t i = 1; i < operands.size(); ++i) {
    const std::string text = argumentText(operands[i]);
    if (isRecordNumber(text)) {
      if (!number_has_edit) return "record " + number_text + " has no FIELD=VALUE behind it";
      int parsed = 0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
      if (result.ec != std::errc() || parsed == 0) return inQuotes(text) + ": no such record";
      number = parsed;
      number_text = text;
      number_has_edit = false;
      continue;
    }
    if (text.find('=') == std::string::npos)
      return inQuotes(text) + ": expected a record number or FIELD=VALUE";
    if (number == 0) return inQuotes(text) + ": give the record's number before it";
    RecordEdit edit;
    std::string reason;
    if (!parseEdit(text, &edit, &reason)) return inQuotes(text) + ": " + reason;
    edit.number = number;
    edit.source = inQuotes(text);
    edits->push_back(std::move(edit));
    number_has_edit = true;
  }
  if (!number_has_edit) return "record " + number_text + " has no FIELD=VALUE behind it";
  if (edits->empty()) return "no change given";
  return std::string();
}

// Reads the command line into `*call`. Returns the exit status to end with
// at once (--help, --version or a wrong call), or nothing to go on.
std::optional<int> readCall(const std::vector<std::filesystem::path>& arguments,
                            ProgramStreams& streams, SetCall* call) {
  CommandLine line;
  if (const std::optional<int> status =
          readProgramCall(arguments, kOptions, kProgram, kUsage, streams, &line))
    return status;
  call->dry_run = line.has("dry-run");
  call->quiet = line.has("quiet");
  if (const std::filesystem::path* output = line.valueOf("output")) {
    if (argumentText(*output) == "-")
      return usageError(streams, kProgram,
                        "'-o -': plaxit-set writes a level file, not standard output");
    call->output = *output;
  }
  if (const std::filesystem::path* csv = line.valueOf("csv")) call->csv = *csv;
  if (line.operands.empty()) return usageError(streams, kProgram, "no level file given");
  call->level = line.operands[0];
  if (call->csv) {
    if (line.operands.size() > 1)
      return usageError(streams, kProgram,
                        inQuotes(argumentText(line.operands[1])) +
                            ": with --csv the changes come from the CSV alone");
    return std::nullopt;
  }
  const std::string err = readEdits(line.operands, &call->edits);
  if (!err.empty()) return usageError(streams, kProgram, err);
  return std::nullopt;
}

// Reads the CSV of `call` (a file, or standard input for "-") into `*text`.
// Sets `*cut` when it is UTF-16 that ends in the middle of a unit.
bool readCsvText(const SetCall& call, ProgramStreams& streams, std::string* text, bool* cut) {
  if (argumentText(*call.csv) == "-") {
    text->assign(std::istreambuf_iterator<char>(streams.in), {});
    *cut = endedInsideUnit(streams.in.rdbuf());
    return true;
  }
  SystemError error;
  std::string bytes;
  if (readWholeFile(*call.csv, &bytes, &error)) {
    // In UTF-16 too, as Windows PowerShell's > writes a file.
    *text = decodedText(bytes, cut);
    return true;
  }
  writeFileError(streams, kProgram, *call.csv, "cannot be read: " + error.reason);
  return false;
}

// The records that the edits change, each once, in the order first changed.
std::vector<int> changedRecords(const std::vector<RecordEdit>& edits, std::size_t count) {
  std::vector<bool> seen(count + 1, false);
  std::vector<int> changed;
  for (const RecordEdit& edit : edits) {
    const auto number = static_cast<std::size_t>(edit.number);
    if (!seen[number]) changed.push_back(edit.number);
    seen[number] = true;
  }
  return changed;
}

}  // namespace

int setProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams) {
  SetCall call;
  if (const std::optional<int> status = readCall(arguments, streams, &call)) return *status;

  LevelImage image;
  if (!loadLevel(kProgram, call.level, &image, streams)) return kExitFailure;

  // The records as plaxit-list numbers them in the level as it is: an edit
  // may write a new tag, which must not move the numbers given.
  std::vector<FoundRecord> records = allRecords(image);
  auto numbered = [&records](int number) -> FoundRecord& {
    return records[static_cast<std::size_t>(number - 1)];
  };

  std::vector<RecordEdit>& edits = call.edits;
  if (call.csv) {
    std::string text, err;
    bool cut = false;
    if (!readCsvText(call, streams, &text, &cut)) return kExitFailure;
    if (cut) {
      // Its last byte is no character: a row would be read without it.
      writeFileError(streams, kProgram, *call.csv,
                     "the end of the file: it stops in the middle of a UTF-16 character "
                     "(an odd number of bytes); nothing was written");
      return kExitUsage;
    }
    if (!editsFromCsv(text, records, &edits, &err)) {
      writeFileError(streams, kProgram, *call.csv, err);
      return kExitUsage;
    }
  }
  for (const RecordEdit& edit : edits) {
    if (static_cast<std::size_t>(edit.number) > records.size())
      return usageError(streams, kProgram,
                        "record " + std::to_string(edit.number) +
                            ": no such record (the level has " +
                            std::to_string(records.size()) + ")");
    const ObjectRecord& record = numbered(edit.number).record;
    if (edit.field->kind == FieldKind::kRoom && !record.offersGableGarden())
      return usageError(streams, kProgram,
                        edit.source + ": record " + std::to_string(edit.number) +
                            "'s room has " + std::to_string(record.room().size()) +
                            " letters; only a room of 11 letters can become gablegarden");
  }

  const std::filesystem::path output = call.output ? *call.output : outputPathFor(call.level);
  std::string reason;
  if (!checkCanSave(output, image.length, &reason)) {
    writeFileError(streams, kProgram, output, reason);
    return kExitFailure;
  }

  const std::vector<int> changed = changedRecords(edits, records.size());
  std::vector<std::vector<std::string>> before;
  before.reserve(changed.size());
  for (int number : changed) {
    const FoundRecord& found = numbered(number);
    if (found.inside != 0)
      writeError(streams, kProgram,
                 "warning: record " + std::to_string(number) + " lies inside record " +
                     std::to_string(found.inside) + ": changing it changes record " +
                     std::to_string(found.inside));
    before.push_back(tableCells(found, streams.out_kind));
  }

  for (const RecordEdit& edit : edits) {
    if (!applyEdit(edit, numbered(edit.number).record, &reason)) {
      writeError(streams, kProgram, edit.source + ": " + reason + "; nothing was written");
      return kExitUsage;
    }
  }

  if (!call.quiet) {
    std::vector<std::string> headings = tableHeadings();
    headings.insert(headings.begin(), "");  // "before" or "after"
    AlignedTable table(std::move(headings), 1);
    std::vector<std::vector<std::string>> after;
    after.reserve(changed.size());
    for (std::size_t i = 0; i < changed.size(); ++i) {
      before[i].insert(before[i].begin(), "before");
      // An edit may have moved a zero byte that ends one of its texts.
      rereadTexts(&numbered(changed[i]));
      after.push_back(tableCells(numbered(changed[i]), streams.out_kind));
      after.back().insert(after.back().begin(), "after");
      table.measure(before[i]);
      table.measure(after[i]);
    }
    table.writeHeadings(streams.out);
    for (std::size_t i = 0; i < changed.size(); ++i) {
      table.writeRow(streams.out, before[i]);
      table.writeRow(streams.out, after[i]);
    }
    if (call.dry_run)
      writePathLine(streams.out, streams.out_kind,
                    "(dry run: nothing written; without -n the output file would be ", output,
                    ")");
    else
      writePathLine(streams.out, streams.out_kind, "(over)writing output file ", output, "");
  }
  if (call.dry_run) return kExitSuccess;
  // The records' views are not used from here on: the save takes the image.
  if (!save(std::move(image), output, &reason)) {
    writeFileError(streams, kProgram, output, reason);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace plaxit
