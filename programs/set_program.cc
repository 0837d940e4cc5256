#include "programs/set_program.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "cli/command_line.h"
#include "cli/console_lines.h"
#include "edits/csv_edits.h"
#include "edits/json_edits.h"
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
    "usage: plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S] LEVEL N EDIT... [N EDIT...]\n"
    "       plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S] [--as-written] --csv FILE LEVEL\n"
    "       plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S] --json FILE LEVEL\n"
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
    "                       LEVEL itself, which is then replaced: locked against\n"
    "                       other saves, with its mode, owner and group kept)\n"
    "  --wait=S             wait up to S seconds (10 unless given; 0: not at all)\n"
    "                       for another program's save of LEVEL to end\n"
    "  --csv=FILE           apply a CSV made by plaxit-list --csv and edited in a\n"
    "                       spreadsheet (- reads standard input)\n"
    "  --as-written         take every cell of the CSV as written, also where it\n"
    "                       holds the level's value rounded for display\n"
    "  --json=FILE          apply a JSON array in plaxit-list --json's form, as a\n"
    "                       script such as jq changed it (- reads standard input)\n"
    "  -n, --dry-run        show what would change, and write nothing\n"
    "  -q, --quiet          show nothing but errors and warnings\n"
    "  --help               show this text\n"
    "  --version            show the version\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written,\n"
    "2 for a wrong call or an edit that cannot apply; then nothing is written.\n";

static_assert(kGableGarden.size() == 11, "the usage gives the length of gablegarden");

constexpr KnownOption kOptions[] = {
    {'o', "output", true},  {'\0', "csv", true},     {'n', "dry-run", false},
    {'q', "quiet", false},  {'\0', "wait", true},    {'\0', "help", false},
    {'\0', "version", false}, {'\0', "json", true},  {'\0', "as-written", false},
};

// How long an in-place save waits for another program's save of the level
// to end, unless --wait says otherwise.
constexpr std::chrono::milliseconds kDefaultWait{10000};
// The longest wait --wait takes: a day.
constexpr double kLongestWaitSeconds = 86400;

struct SetCall {
  std::filesystem::path level;
  std::optional<std::filesystem::path> output;
  std::optional<std::filesystem::path> csv;
  std::optional<std::filesystem::path> json;
  bool as_written = false;
  bool dry_run = false;
  bool quiet = false;
  std::chrono::milliseconds wait = kDefaultWait;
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
  if (const std::filesystem::path* wait = line.valueOf("wait")) {
    const std::string text = argumentText(*wait);
    double seconds = -1;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds,
                                        std::chars_format::fixed);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !(seconds >= 0 && seconds <= kLongestWaitSeconds))
      return usageError(streams, kProgram,
                        "--wait=" + text + ": give the seconds to wait, from 0 to 86400");
    call->wait = std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
  }
  if (const std::filesystem::path* json = line.valueOf("json")) call->json = *json;
  call->as_written = line.has("as-written");
  if (call->csv && call->json)
    return usageError(streams, kProgram, "give --csv or --json, not both");
  if (call->as_written && !call->csv)
    return usageError(streams, kProgram, "--as-written goes with --csv");
  if (line.operands.empty()) return usageError(streams, kProgram, "no level file given");
  call->level = line.operands[0];
  if (call->csv || call->json) {
    if (line.operands.size() > 1)
      return usageError(streams, kProgram,
                        inQuotes(argumentText(line.operands[1])) +
                            (call->csv ? ": with --csv the changes come from the CSV alone"
                                       : ": with --json the changes come from the JSON alone"));
    return std::nullopt;
  }
  const std::string err = readEdits(line.operands, &call->edits);
  if (!err.empty()) return usageError(streams, kProgram, err);
  return std::nullopt;
}

// Reads the file of edits `path` (standard input for "-") into `*text`,
// all of it before anything is changed: input that broke off is an error.
// Returns the exit status to end with, or nothing to go on.
std::optional<int> readEditsText(const std::filesystem::path& path, ProgramStreams& streams,
                                 std::string* text) {
  std::string bytes, err;
  if (argumentText(path) == "-") {
    bytes.assign(std::istreambuf_iterator<char>(streams.in), {});
    if (streams.in_error != nullptr && streams.in_error->kind != ErrorKind::kNone) {
      writeError(streams, kProgram,
                 "standard input broke off before its end; nothing was written");
      return kExitFailure;
    }
    if (endedInsideUnit(streams.in.rdbuf())) {
      // Its last byte is no character: a row would be read without it.
      writeError(streams, kProgram,
                 "standard input ends in the middle of a UTF-16 letter (an odd count of "
                 "bytes): it was cut short; nothing was written");
      return kExitUsage;
    }
  } else {
    SystemError error;
    if (!readWholeFile(path, &bytes, &error)) {
      writeFileError(streams, kProgram, path, "cannot be read: " + error.reason);
      return kExitFailure;
    }
  }
  // In UTF-16 too, as Windows PowerShell's > and "Unicode Text" write a file.
  if (!decodedFileText(bytes, text, &err)) {
    writeFileError(streams, kProgram, path, err + "; nothing was written");
    return kExitUsage;
  }
  return std::nullopt;
}

// "3 objects changed (4 values)": the records and the values the edits
// change, each once.
std::string changeCount(const std::vector<RecordEdit>& edits, std::size_t objects) {
  std::vector<std::pair<int, const RecordField*>> values;
  for (const RecordEdit& edit : edits) values.emplace_back(edit.number, edit.field);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return std::to_string(objects) + (objects == 1 ? " object" : " objects") + " changed (" +
         std::to_string(values.size()) + (values.size() == 1 ? " value)" : " values)");
}

// True when `a` and `b` name one file, also by different paths or links.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return a == b || std::filesystem::equivalent(a, b, ec);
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

  const std::filesystem::path output = call.output ? *call.output : outputPathFor(call.level);
  // A level that is its own output is locked before it is read, so that two
  // such saves at once cannot both start from the same file: the second
  // waits for the first, then works on the first's file.
  std::optional<LockedFile> replacing;
  if (sameFile(output, call.level)) {
    SystemError error;
    replacing.emplace();
    if (!lockForReplacing(call.level, call.wait, &*replacing, &error)) {
      writeFileError(streams, kProgram, call.level,
                     (error.kind == ErrorKind::kLocked ? "is locked: " + error.reason
                                                       : loadFailureText(error)) +
                         "; nothing was written");
      return kExitFailure;
    }
  }

  LevelImage image;
  if (!loadLevel(kProgram, call.level, &image, streams)) return kExitFailure;

  // The records as plaxit-list numbers them in the level as it is: an edit
  // may write a new tag, which must not move the numbers given.
  std::vector<FoundRecord> records = allRecords(image);
  auto numbered = [&records](int number) -> FoundRecord& {
    return records[static_cast<std::size_t>(number - 1)];
  };

  std::vector<RecordEdit>& edits = call.edits;
  if (call.csv || call.json) {
    const std::filesystem::path& path = call.csv ? *call.csv : *call.json;
    std::string text, err;
    if (const std::optional<int> status = readEditsText(path, streams, &text)) return *status;
    EditsRead read;
    if (!(call.csv ? editsFromCsv(text, records, call.as_written, &read, &err)
                   : editsFromJson(text, records, &read, &err))) {
      writeFileError(streams, kProgram, path, err + "; nothing was written");
      return kExitUsage;
    }
    edits = std::move(read.edits);
    for (const std::string& note : read.notes) {
      if (note.rfind("warning: ", 0) == 0)
        writeError(streams, kProgram, note);
      else if (!call.quiet)
        writeTextLine(streams.out, streams.out_kind, note);
    }
  }
  for (const RecordEdit& edit : edits) {
    if (static_cast<std::size_t>(edit.number) > records.size())
      return usageError(streams, kProgram,
                        "record " + std::to_string(edit.number) +
                            ": no such record (the level has " +
                            std::to_string(records.size()) + ")");
    std::string reason;
    if (edit.field->kind == FieldKind::kRoom &&
        !checkGableGarden(edit.number, numbered(edit.number).record, &reason))
      return usageError(streams, kProgram, edit.source + ": " + reason);
  }

  if (!checkOutput(kProgram, output, image.length, replacing ? &*replacing : nullptr, streams))
    return kExitFailure;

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

  std::string reason;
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
      writeSavingLine(streams.out, streams.out_kind, output);
  }
  const std::string count = changeCount(edits, changed.size());
  if (call.dry_run) {
    if (!call.quiet) writeTextLine(streams.out, streams.out_kind, count);
    return kExitSuccess;
  }
  // The records' views are not used from here on: the save takes the image.
  const int status =
      reportSave(kProgram, output, save(std::move(image), output, replacing ? &*replacing : nullptr),
                 streams);
  if (status == kExitSuccess && !call.quiet) writeTextLine(streams.out, streams.out_kind, count);
  return status;
}

}  // namespace plaxit
