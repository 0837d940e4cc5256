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
#include "edits/restore_edits.h"
#include "programs/output_chain.h"
#include "records/record_fields.h"
#include "records/record_table.h"
#include "text/text_input.h"
#include "level/level_image.h"
#include "platform/save/careful_save.h"
#include "level/record_scan.h"
#include "platform/files.h"
#include "platform/save/file_lock.h"

namespace plaxit {

namespace {

constexpr char kProgram[] = "plaxit-set";

constexpr char kUsage[] =
    "usage: plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S] LEVEL N EDIT... [N EDIT...]\n"
    "       plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S] [--as-written] --csv FILE LEVEL\n"
    "       plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S] --json FILE LEVEL\n"
    "       plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S] --restore ORIGINAL LEVEL N...|all\n"
    "\n"
    "Changes object N of the level file LEVEL, as numbered by\n"
    "plaxit-list LEVEL, and writes the edited copy to LEVEL.plaxed.\n"
    "EDIT is FIELD=VALUE, or FIELD+=VALUE or FIELD-=VALUE to add to or take\n"
    "from a number. FIELD is one of:\n"
    "  x, y, z     the position\n"
    "  rx, ry, rz  the rotation\n"
    "  room        only room=gablegarden, where the room's name has 11 letters\n"
    "VALUE is a number such as 12, -0.5 or 1.5e3, with a full stop as the\n"
    "decimal mark. Edits apply in the order given.\n"
    "Example: plaxit-set dock.level 2 y=10.5 rz=90 5 x+=2.5 2 room=gablegarden\n"
    "\n"
    "When LEVEL.plaxed holds changes that LEVEL has not (from an earlier\n"
    "call), nothing is written: add to them with --again, or start again\n"
    "from LEVEL with --force.\n"
    "\n"
    "  -o, --output=OUTPUT  write OUTPUT instead of LEVEL.plaxed (it may be\n"
    "                       LEVEL itself, which is then replaced: locked against\n"
    "                       other saves, with its mode, owner and group kept)\n"
    "  --wait=S             wait up to S seconds (10 unless given; 0: not at all)\n"
    "                       for another program's save of LEVEL to end\n"
    "  --again              edit LEVEL.plaxed again, adding to its changes\n"
    "  --force              replace LEVEL.plaxed even when it holds changes\n"
    "                       that LEVEL has not\n"
    "  --csv=FILE           apply a CSV made by plaxit-list --csv and edited in a\n"
    "                       spreadsheet (- reads standard input)\n"
    "  --as-written         take every cell of the CSV as written, also where it\n"
    "                       holds the level's value rounded for display\n"
    "  --json=FILE          apply a JSON array in plaxit-list --json's form, as a\n"
    "                       script such as jq changed it (- reads standard input)\n"
    "  --restore=ORIGINAL   set objects N... (or all) back to their position,\n"
    "                       rotation and room in ORIGINAL, byte for byte\n"
    "  -n, --dry-run        show what would change, and write nothing\n"
    "  -q, --quiet          show nothing but errors and warnings\n"
    "  --wide               on a terminal, show every column however wide\n"
    "  --help               show this text\n"
    "  --version            show the version\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written,\n"
    "2 for a wrong call or an edit that cannot apply; then nothing is written.\n";

constexpr KnownOption kOptions[] = {
    {'o', "output", true},      {'\0', "csv", true},      {'\0', "restore", true},
    {'n', "dry-run", false},    {'q', "quiet", false},    {'\0', "again", false},
    {'\0', "force", false},     {'\0', "wide", false},    {'\0', "help", false},
    {'\0', "version", false},  {'\0', "wait", true},    {'\0', "json", true},
    {'\0', "as-written", false},
};

static_assert(kGableGarden.size() == 11, "the usage gives the length of gablegarden");

// How long an in-place save waits for another program's save of the level
// to end, unless --wait says otherwise.
constexpr std::chrono::milliseconds kDefaultWait{10000};
// The longest wait --wait takes: a day.
constexpr double kLongestWaitSeconds = 86400;

struct SetCall {
  std::filesystem::path level;
  std::optional<std::filesystem::path> joined_level;  // see joinedLevelPath()
  std::optional<std::filesystem::path> output;
  std::optional<std::filesystem::path> csv;
  std::optional<std::filesystem::path> json;
  std::optional<std::filesystem::path> restore;  // the original
  bool as_written = false;
  bool dry_run = false;
  bool quiet = false;
  bool force = false;
  bool wide = false;
  std::chrono::milliseconds wait = kDefaultWait;
  std::vector<RecordEdit> edits;  // from the arguments
  std::vector<int> restored;      // the objects to restore; empty for all
};

// What one call changes, in the order it applies them.
struct Changes {
  std::vector<RecordEdit> edits;
  std::vector<RestoreEdit> restores;
};

bool isRecordNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The number in `text`, or 0 when it is none or too large.
int recordNumberIn(const std::string& text) {
  int parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  return isRecordNumber(text) && result.ec == std::errc() ? parsed : 0;
}

// The record with `number`, or nullptr when the level has none.
FoundRecord* numbered(std::vector<FoundRecord>& records, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > records.size()) return nullptr;
  return &records[static_cast<std::size_t>(number - 1)];
}

// The message of an argument that is no edit, with a hint where a near
// miss shows what was meant.
std::string notAnEdit(const std::string& text) {
  const std::size_t sign = text.find_first_of("+-");
  if (sign != std::string::npos && sign > 0 && fieldNamed(text.substr(0, sign)) != nullptr)
    return inQuotes(text) + ": expected an object number or FIELD=VALUE; did you mean " +
           inQuotes(text.substr(0, sign + 1) + "=" + text.substr(sign + 1)) + "?";
  return inQuotes(text) + ": expected an object number or FIELD=VALUE";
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
      if (!number_has_edit) return "object " + number_text + " has no FIELD=VALUE behind it";
      number = recordNumberIn(text);
      if (number == 0) return inQuotes(text) + ": no such object";
      number_text = text;
      number_has_edit = false;
      continue;
    }
    if (text.find('=') == std::string::npos) return notAnEdit(text);
    if (number == 0) return inQuotes(text) + ": give the object's number before it";
    RecordEdit edit;
    std::string reason;
    if (!parseEdit(text, &edit, &reason)) return inQuotes(text) + ": " + reason;
    edit.number = number;
    edit.source = inQuotes(text);
    edits->push_back(std::move(edit));
    number_has_edit = true;
  }
  if (!number_has_edit) return "object " + number_text + " has no FIELD=VALUE behind it";
  if (edits->empty()) return "no change given";
  return std::string();
}

// Reads "N...|all" behind --restore into `*numbers` (empty for all).
// Returns the message of a wrong call, or an empty string.
std::string readRestored(const std::vector<std::filesystem::path>& operands,
                         std::vector<int>* numbers) {
  if (operands.size() == 2 && argumentText(operands[1]) == "all") return std::string();
  for (std::size_t i = 1; i < operands.size(); ++i) {
    const std::string text = argumentText(operands[i]);
    const int number = recordNumberIn(text);
    if (number == 0) return inQuotes(text) + ": expected an object number, or all alone";
    numbers->push_back(number);
  }
  if (numbers->empty()) return "no object given to restore (N... or all)";
  return std::string();
}

// Reads the options of `line` into `*call`. Returns the message of a
// wrong call, or an empty string.
std::string readOptions(const CommandLine& line, SetCall* call) {
  call->dry_run = line.has("dry-run");
  call->quiet = line.has("quiet");
  call->force = line.has("force");
  call->wide = line.has("wide");
  if (const std::filesystem::path* output = line.valueOf("output")) {
    if (argumentText(*output) == "-")
      return "'-o -': plaxit-set writes a level file, not standard output";
    call->output = *output;
  }
  if (const std::filesystem::path* csv = line.valueOf("csv")) call->csv = *csv;
  if (const std::filesystem::path* json = line.valueOf("json")) call->json = *json;
  if (const std::filesystem::path* original = line.valueOf("restore")) call->restore = *original;
  call->as_written = line.has("as-written");
  if (const std::filesystem::path* wait = line.valueOf("wait")) {
    const std::string text = argumentText(*wait);
    double seconds = -1;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds,
                                        std::chars_format::fixed);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !(seconds >= 0 && seconds <= kLongestWaitSeconds))
      return "--wait=" + text + ": give the seconds to wait, from 0 to 86400";
    call->wait = std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
  }
  if (int{call->csv.has_value()} + int{call->json.has_value()} +
          int{call->restore.has_value()} > 1)
    return "give one of --csv, --json and --restore";
  if (call->as_written && !call->csv) return "--as-written goes with --csv";
  if (line.has("again") && (call->output || call->force))
    return std::string(call->output ? "-o" : "--force") + " and --again do not go together";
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
  std::string err = readOptions(line, call);
  if (!err.empty()) return usageError(streams, kProgram, err);
  if (line.operands.empty()) return usageError(streams, kProgram, "no level file given");
  call->level = line.operands[0];
  if (line.has("again")) {
    // The last output is both the level and the output.
    call->level = outputPathFor(call->level);
    call->output = call->level;
  } else {
    // A level split at its spaces: loading it fails, with a hint to quote
    // it, rather than its pieces being read as changes.
    call->joined_level = joinedLevelPath(line.operands);
    if (call->joined_level) return std::nullopt;
  }
  if (call->csv || call->json) {
    if (line.operands.size() > 1)
      return usageError(streams, kProgram,
                        inQuotes(argumentText(line.operands[1])) +
                            ": with --csv the changes come from the CSV alone");
    return std::nullopt;
  }
  err = call->restore ? readRestored(line.operands, &call->restored)
                      : readEdits(line.operands, &call->edits);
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
std::string changeCount(const std::vector<RecordEdit>& edits,
                        const std::vector<RestoreEdit>& restores, std::size_t objects) {
  std::vector<std::pair<int, const RecordField*>> values;
  for (const RecordEdit& edit : edits) values.emplace_back(edit.number, edit.field);
  // A restore sets every value of its object.
  for (const RestoreEdit& restore : restores)
    for (const RecordField& field : kRecordFields) values.emplace_back(restore.number, &field);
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

// Reads the restores of `call` from its original into `*restores`.
// Returns the exit status to end with, or nothing to go on.
std::optional<int> readRestores(const SetCall& call, const std::vector<FoundRecord>& records,
                                ProgramStreams& streams, std::vector<RestoreEdit>* restores) {
  std::vector<int> numbers = call.restored;
  if (numbers.empty())
    for (const FoundRecord& found : records) numbers.push_back(found.number);
  for (int number : numbers)
    if (static_cast<std::size_t>(number) > records.size())
      return usageError(streams, kProgram,
                        "object " + std::to_string(number) + ": no such object (the level has " +
                            std::to_string(records.size()) + ")");
  LevelImage original;
  if (!loadLevel(kProgram, *call.restore, false, kExitFailure, &original, streams))
    return kExitFailure;
  std::string err;
  if (!restoresFrom(original, records, numbers, restores, &err)) {
    writeFileError(streams, kProgram, *call.restore, err);
    return kExitUsage;
  }
  return std::nullopt;
}

// Checks that each edit names an object of the level that can take it.
// Returns the exit status of a wrong call, or nothing to go on.
std::optional<int> checkEdits(const std::vector<RecordEdit>& edits,
                              std::vector<FoundRecord>& records, ProgramStreams& streams) {
  for (const RecordEdit& edit : edits) {
    const FoundRecord* found = numbered(records, edit.number);
    if (found == nullptr)
      return usageError(streams, kProgram,
                        "object " + std::to_string(edit.number) +
                            ": no such object (the level has " + std::to_string(records.size()) +
                            ")");
    std::string reason;
    if (edit.field->kind == FieldKind::kRoom &&
        !checkGableGarden(edit.number, found->record, &reason))
      return usageError(streams, kProgram, edit.source + ": " + reason);
  }
  return std::nullopt;
}

// Reads what `call` changes, from its arguments, its CSV or its original,
// and checks it against `records`. Returns the exit status to end with, or
// nothing to go on.
std::optional<int> readChanges(SetCall& call, std::vector<FoundRecord>& records,
                               ProgramStreams& streams, Changes* changes) {
  changes->edits = std::move(call.edits);
  if (call.restore) return readRestores(call, records, streams, &changes->restores);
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
    changes->edits = std::move(read.edits);
    for (const std::string& note : read.notes) {
      if (note.rfind("warning: ", 0) == 0)
        writeError(streams, kProgram, note);
      else if (!call.quiet)
        writeTextLine(streams.out, streams.out_kind, note);
    }
  }
  return checkEdits(changes->edits, records, streams);
}

// The bytes of the level that `changes` write.
std::vector<ByteSpan> writtenBytes(const Changes& changes, std::vector<FoundRecord>& records) {
  std::vector<ByteSpan> written;
  for (const RecordEdit& edit : changes.edits)
    if (const FoundRecord* found = numbered(records, edit.number)) {
      const FieldBytes field = fieldBytes(*edit.field);
      written.push_back({found->record.offset() + field.offset, field.size});
    }
  for (const RestoreEdit& restore : changes.restores)
    written.push_back({std::int64_t{restore.offset} + kRestoreFrom,
                       static_cast<std::int64_t>(restore.bytes.size())});
  return written;
}

// Where `call` writes, checked before any work: a file that can be
// replaced, and, for LEVEL.plaxed, one whose earlier changes this call
// keeps (or --force drops). Returns the exit status to end with, or
// nothing to go on.
std::optional<int> checkWhereItGoes(const SetCall& call, const LevelImage& image,
                                    std::vector<FoundRecord>& records, const Changes& changes,
                                    const std::filesystem::path& output,
                                    const LockedFile* replacing, ProgramStreams& streams) {
  if (!checkOutput(kProgram, output, image.length, replacing, streams)) return kExitFailure;
  if (call.output) return std::nullopt;  // named, so meant
  // Mapped as the level is: a copy of any size costs no memory.
  LevelImage old_output;
  const MappedLoad how = mappedLoad(kProgram, output, false, false, kExitFailure, streams);
  SystemError error;
  std::string dropped;
  if (!loadMapped(output, how, &old_output, &error)) {
    if (error.kind == ErrorKind::kNotFound) return std::nullopt;
    if (error.kind != ErrorKind::kTooLarge) {
      writeFileError(streams, kProgram, output, loadFailureText(error));
      return kExitFailure;
    }
    dropped = "its length is 2 GiB or more, the level's " + std::to_string(image.length) +
              " bytes";
  } else {
    const unsigned char* bytes = bytesAt(old_output, 0, old_output.length);
    dropped = droppedChanges(
        image,
        std::string_view(reinterpret_cast<const char*>(bytes),
                         static_cast<std::size_t>(old_output.length)),
        records, writtenBytes(changes, records));
  }
  if (dropped.empty()) return std::nullopt;
  const std::string level = pathText(call.level), copy = pathText(output);
  if (call.force) {
    writeError(streams, kProgram,
               "warning: " + copy + " held changes that " + level + " has not (" + dropped +
                   "); --force replaces it");
    return std::nullopt;
  }
  writeError(streams, kProgram,
             copy + " holds changes that " + level + " has not: " + dropped +
                 "; nothing was written");
  writeError(streams, kProgram,
             "to add to them, edit that copy again: add --again (or -o " + copy + " " + copy +
                 " in place of " + level + ")");
  writeError(streams, kProgram,
             "to start again from " + level + ", add --force, which replaces " + copy);
  return kExitUsage;
}

// The records that the changes change, each once, in the order first
// changed.
std::vector<int> changedRecords(const Changes& changes, std::size_t count) {
  std::vector<bool> seen(count + 1, false);
  std::vector<int> changed;
  auto add = [&](int number) {
    const auto index = static_cast<std::size_t>(number);
    if (number < 1 || index > count || seen[index]) return;
    seen[index] = true;
    changed.push_back(number);
  };
  for (const RecordEdit& edit : changes.edits) add(edit.number);
  for (const RestoreEdit& restore : changes.restores) add(restore.number);
  return changed;
}

// The table rows of the `changed` records as they stand now, each behind
// `when` ("before" or "after").
std::vector<std::vector<std::string>> rowsOf(const std::vector<int>& changed,
                                             std::vector<FoundRecord>& records,
                                             const char* when, TerminalKind kind) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(changed.size());
  for (int number : changed) {
    if (const FoundRecord* found = numbered(records, number)) {
      rows.push_back(tableCells(*found, kind));
      rows.back().insert(rows.back().begin(), when);
    }
  }
  return rows;
}

// Warns of each changed record that lies inside another.
void warnOfInsides(const std::vector<int>& changed, std::vector<FoundRecord>& records,
                   ProgramStreams& streams) {
  for (int number : changed) {
    const FoundRecord* found = numbered(records, number);
    if (found != nullptr && found->inside != 0)
      writeError(streams, kProgram,
                 "warning: object " + std::to_string(number) + " lies inside object " +
                     std::to_string(found->inside) + ": changing it changes object " +
                     std::to_string(found->inside));
  }
}

// Applies `changes` to the records in order. Returns false after the
// error when one can no longer apply.
bool applyChanges(const Changes& changes, LevelImage& image, std::vector<FoundRecord>& records,
                  ProgramStreams& streams) {
  std::string reason;
  for (const RecordEdit& edit : changes.edits) {
    FoundRecord* found = numbered(records, edit.number);
    if (found == nullptr || !applyEdit(edit, found->record, &reason)) {
      writeError(streams, kProgram, edit.source + ": " + reason + "; nothing was written");
      return false;
    }
  }
  for (const RestoreEdit& restore : changes.restores) {
    if (!applyRestore(restore, image, &reason)) {
      writeError(streams, kProgram, reason + "; nothing was written");
      return false;
    }
  }
  return true;
}

// Shows each changed record before and after, and where the output goes.
void showChanges(const std::vector<std::vector<std::string>>& before,
                 const std::vector<std::vector<std::string>>& after, const SetCall& call,
                 const std::filesystem::path& output, ProgramStreams& streams) {
  std::vector<std::string> headings = tableHeadings();
  headings.insert(headings.begin(), "");  // "before" or "after"
  AlignedTable table(std::move(headings), 1);
  for (const auto& row : before) table.measure(row);
  for (const auto& row : after) table.measure(row);
  table.fitTo(call.wide ? 0 : streams.out_columns);
  table.writeHeadings(streams.out);
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    table.writeRow(streams.out, before[i]);
    table.writeRow(streams.out, after[i]);
  }
  writeLeftOutNote(streams.out, table, "--wide");
  if (call.dry_run)
    writePathLine(streams.out, streams.out_kind,
                  "(dry run: nothing written; without -n the output file would be ", output,
                  ")");
  else
    writeSavingLine(streams.out, streams.out_kind, output);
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
  LockedFile* lock = replacing ? &*replacing : nullptr;

  // Mapped, and changed only in the pages the edits write: the save copies
  // the level file and writes just those bytes over the copy.
  LevelImage image;
  if (!loadLevel(kProgram, call.level, true, kExitFailure, &image, streams, call.joined_level))
    return kExitFailure;
  // The records as plaxit-list numbers them in the level as it is: an edit
  // may write a new tag, which must not move the numbers given.
  std::vector<FoundRecord> records = allRecords(image);

  Changes changes;
  if (const std::optional<int> status = readChanges(call, records, streams, &changes))
    return *status;
  if (const std::optional<int> status =
          checkWhereItGoes(call, image, records, changes, output, lock, streams))
    return *status;

  const std::vector<int> changed = changedRecords(changes, records.size());
  warnOfInsides(changed, records, streams);
  const auto before = rowsOf(changed, records, "before", streams.out_kind);
  if (!applyChanges(changes, image, records, streams)) return kExitUsage;
  // An edit may have moved a zero byte that ends one of a record's texts.
  for (int number : changed)
    if (FoundRecord* found = numbered(records, number)) rereadTexts(found);
  if (!call.quiet)
    showChanges(before, rowsOf(changed, records, "after", streams.out_kind), call, output,
                streams);
  const std::string count = changeCount(changes.edits, changes.restores, changed.size());
  if (call.dry_run) {
    if (!call.quiet) writeTextLine(streams.out, streams.out_kind, count);
    return kExitSuccess;
  }
  // The records' views are not used from here on: the save takes the image.
  const std::vector<ByteSpan> written = writtenBytes(changes, records);
  const int status = reportSave(kProgram, output,
                                saveChanges(std::move(image), written, output, lock), streams);
  if (status == kExitSuccess && !call.quiet) writeTextLine(streams.out, streams.out_kind, count);
  return status;
}

}  // namespace plaxit
