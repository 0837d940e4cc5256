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
#include "edits/restore_edits.h"
#include "programs/output_chain.h"
#include "records/record_fields.h"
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
    "       plaxit-set [-o OUTPUT] [-n] [-q] --restore ORIGINAL LEVEL N...|all\n"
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
    "                       LEVEL itself, which is then replaced)\n"
    "  --again              edit LEVEL.plaxed again, adding to its changes\n"
    "  --force              replace LEVEL.plaxed even when it holds changes\n"
    "                       that LEVEL has not\n"
    "  --csv=FILE           apply a CSV made by plaxit-list --csv and edited in a\n"
    "                       spreadsheet (- reads standard input)\n"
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
    {'\0', "version", false},
};

struct SetCall {
  std::filesystem::path level;
  std::optional<std::filesystem::path> output;
  std::optional<std::filesystem::path> csv;
  std::optional<std::filesystem::path> restore;  // the original
  bool dry_run = false;
  bool quiet = false;
  bool force = false;
  bool wide = false;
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
  if (const std::filesystem::path* original = line.valueOf("restore")) call->restore = *original;
  if (call->csv && call->restore) return "--csv and --restore do not go together";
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
  }
  if (call->csv) {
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

// Reads the CSV of `call` (a file, or standard input for "-") into `*text`.
bool readCsvText(const SetCall& call, ProgramStreams& streams, std::string* text) {
  if (argumentText(*call.csv) == "-") {
    text->assign(std::istreambuf_iterator<char>(streams.in), {});
    return true;
  }
  SystemError error;
  std::string bytes;
  if (readWholeFile(*call.csv, &bytes, &error)) {
    // In UTF-16 too, as Windows PowerShell's > writes a file.
    *text = decodedText(bytes);
    return true;
  }
  writeFileError(streams, kProgram, *call.csv, "cannot be read: " + error.reason);
  return false;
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
  if (!loadLevel(kProgram, *call.restore, &original, streams)) return kExitFailure;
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
    const ObjectRecord& record = found->record;
    if (edit.field->kind == FieldKind::kRoom && !record.offersGableGarden())
      return usageError(streams, kProgram,
                        edit.source + ": object " + std::to_string(edit.number) +
                            "'s room has " + std::to_string(record.room().size()) +
                            " letters; only a room of 11 letters can become gablegarden");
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
  if (call.csv) {
    std::string text, err;
    if (!readCsvText(call, streams, &text)) return kExitFailure;
    if (!editsFromCsv(text, records, &changes->edits, &err)) {
      writeFileError(streams, kProgram, *call.csv, err);
      return kExitUsage;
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
std::optional<int> checkOutput(const SetCall& call, const LevelImage& image,
                               std::vector<FoundRecord>& records, const Changes& changes,
                               const std::filesystem::path& output, ProgramStreams& streams) {
  std::string reason;
  if (!checkCanSave(output, image.length, &reason)) {
    writeFileError(streams, kProgram, output, reason);
    return kExitFailure;
  }
  if (call.output) return std::nullopt;  // named, so meant
  std::string old_output;
  SystemError error;
  if (!readWholeFile(output, &old_output, &error)) {
    if (error.kind == ErrorKind::kNotFound) return std::nullopt;
    writeFileError(streams, kProgram, output, "cannot be read: " + error.reason);
    return kExitFailure;
  }
  const std::string dropped =
      droppedChanges(image, old_output, records, writtenBytes(changes, records));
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
    writePathLine(streams.out, streams.out_kind, "(over)writing output file ", output, "");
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

  Changes changes;
  if (const std::optional<int> status = readChanges(call, records, streams, &changes))
    return *status;
  const std::filesystem::path output = call.output ? *call.output : outputPathFor(call.level);
  if (const std::optional<int> status =
          checkOutput(call, image, records, changes, output, streams))
    return *status;

  const std::vector<int> changed = changedRecords(changes, records.size());
  warnOfInsides(changed, records, streams);
  const auto before = rowsOf(changed, records, "before", streams.out_kind);
  if (!applyChanges(changes, image, records, streams)) return kExitUsage;
  if (!call.quiet)
    showChanges(before, rowsOf(changed, records, "after", streams.out_kind), call, output,
                streams);
  if (call.dry_run) return kExitSuccess;
  // The records' views are not used from here on: the save takes the image.
  std::string reason;
  if (!save(std::move(image), output, &reason)) {
    writeFileError(streams, kProgram, output, reason);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace plaxit
