// Where a call's changes come from; more in change_sources.h.
#include "changes/change_sources.h"

#include <iterator>
#include <string>
#include <utility>

#include "cli/console_lines.h"
#include "cli/exit_status.h"
#include "cli/level_loading.h"
#include "cli/program_messages.h"
#include "edits/csv_edits.h"
#include "edits/json_edits.h"
#include "edits/restore_edits.h"
#include "level/level_image.h"
#include "records/record_columns.h"
#include "text/text_input.h"

namespace plaxit {

namespace {

// Reads the file of edits `path` (standard input for "-") into `*text`,
// all of it before anything is changed: input that broke off is an error.
// Returns the exit status to end with, or nothing to go on.
std::optional<int> readEditsText(std::string_view program, const std::filesystem::path& path,
                                 ProgramStreams& streams, std::string* text) {
  std::string bytes, err;
  if (argumentText(path) == "-") {
    bytes.assign(std::istreambuf_iterator<char>(streams.in), {});
    if (streams.in_error != nullptr && streams.in_error->kind != ErrorKind::kNone) {
      writeError(streams, program,
                 "standard input broke off before its end; nothing was written");
      return kExitFailure;
    }
    if (endedInsideUnit(streams.in.rdbuf())) {
      // Its last byte is no character: a row would be read without it.
      writeError(streams, program,
                 "standard input ends in the middle of a UTF-16 letter (an odd count of "
                 "bytes): it was cut short; nothing was written");
      return kExitUsage;
    }
  } else {
    SystemError error;
    if (!readWholeFile(path, &bytes, &error)) {
      writeFileError(streams, program, path, "cannot be read: " + error.reason);
      return kExitFailure;
    }
  }
  // In UTF-16 too, as Windows PowerShell's > and "Unicode Text" write a file.
  if (!decodedFileText(bytes, text, &err)) {
    writeFileError(streams, program, path, err + "; nothing was written");
    return kExitUsage;
  }
  return std::nullopt;
}

std::string noSuchObject(int number, const std::vector<FoundRecord>& records) {
  return "object " + std::to_string(number) + ": no such object (the level has " +
         std::to_string(records.size()) + ")";
}

// Reads the restores of `source` from its original into `*restores`.
// Returns the exit status to end with, or nothing to go on.
std::optional<int> readRestores(std::string_view program, const ChangeSource& source,
                                const std::vector<FoundRecord>& records,
                                ProgramStreams& streams, std::vector<RestoreEdit>* restores) {
  std::vector<RestoreChoice> choices;
  for (const RestoreChoice& choice : source.restored) {
    if (choice.number == 0) {
      for (const FoundRecord& found : records) choices.push_back({found.number, choice.fields});
      continue;
    }
    if (static_cast<std::size_t>(choice.number) > records.size())
      return usageError(streams, program, noSuchObject(choice.number, records));
    choices.push_back(choice);
  }
  LevelImage original;
  if (!loadLevel(program, *source.restore, false, kExitFailure, &original, streams))
    return kExitFailure;
  std::string err;
  if (!restoresFrom(original, records, choices, restores, &err)) {
    writeFileError(streams, program, *source.restore, err);
    return kExitUsage;
  }
  return std::nullopt;
}

// Reads the edits of the file of rows of `source` into `*edits`. Returns
// the exit status to end with, or nothing to go on.
std::optional<int> readEditRows(std::string_view program, const ChangeSource& source,
                                const std::vector<FoundRecord>& records,
                                ProgramStreams& streams, std::vector<RecordEdit>* edits) {
  const std::filesystem::path& path = source.csv ? *source.csv : *source.json;
  std::string text, err;
  if (const std::optional<int> status = readEditsText(program, path, streams, &text))
    return *status;
  EditsRead read;
  if (!(source.csv ? editsFromCsv(text, records, source.rounded, &read, &err)
                   : editsFromJson(text, records, &read, &err))) {
    // The reason first; lines that name cells and the ways on follow.
    std::size_t end = err.find('\n');
    writeFileError(streams, program, path, err.substr(0, end) + "; nothing was written");
    while (end != std::string::npos) {
      const std::size_t next = err.find('\n', end + 1);
      writeError(streams, program, std::string_view(err).substr(end + 1, next - end - 1));
      end = next;
    }
    return kExitUsage;
  }
  *edits = std::move(read.edits);
  for (const std::string& note : read.notes) writeFileError(streams, program, path, note);
  return std::nullopt;
}

// Checks that each edit names an object of the level that can take it.
// Returns the exit status of a wrong call, or nothing to go on.
std::optional<int> checkEdits(std::string_view program, const std::vector<RecordEdit>& edits,
                              std::vector<FoundRecord>& records, ProgramStreams& streams) {
  for (const RecordEdit& edit : edits) {
    const FoundRecord* found = numbered(records, edit.number);
    if (found == nullptr) return usageError(streams, program, noSuchObject(edit.number, records));
    std::string reason;
    if (edit.field->kind == FieldKind::kRoom &&
        !checkGableGarden(edit.number, found->record, &reason))
      return usageError(streams, program, edit.source + ": " + reason);
  }
  return std::nullopt;
}

// Checks that each object named with a fingerprint still has it. Returns
// the exit status of a wrong call, or nothing to go on.
std::optional<int> checkFingerprints(std::string_view program,
                                     const std::vector<NamedFingerprint>& named,
                                     std::vector<FoundRecord>& records, ProgramStreams& streams) {
  for (const NamedFingerprint& object : named) {
    const FoundRecord* found = numbered(records, object.number);
    if (found == nullptr)
      return usageError(streams, program, noSuchObject(object.number, records));
    const std::string fingerprint = recordFingerprint(*found);
    if (fingerprint != object.fingerprint)
      return usageError(streams, program,
                        object.source + ": object " + std::to_string(object.number) +
                            " has the fingerprint " + fingerprint +
                            " now: the level changed since, or the number names another "
                            "object; nothing was written");
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> readChanges(std::string_view program, ChangeSource source,
                               std::vector<FoundRecord>& records,
                               ProgramStreams& streams, Changes* changes) {
  if (const std::optional<int> status =
          checkFingerprints(program, source.fingerprints, records, streams))
    return *status;
  changes->edits = std::move(source.edits);
  if (source.restore) return readRestores(program, source, records, streams, &changes->restores);
  if (source.csv || source.json)
    if (const std::optional<int> status =
            readEditRows(program, source, records, streams, &changes->edits))
      return *status;
  return checkEdits(program, changes->edits, records, streams);
}

}  // namespace plaxit
