// Where a call's changes come from: edits given as arguments, rows of a CSV
// or a JSON array (a file, or standard input), or objects restored from an
// original copy of the level. Each is read whole and checked against the
// level before anything changes, so a change that cannot apply stops the
// call with nothing written.
#ifndef PLAXIT_CHANGES_CHANGE_SOURCES_H_
#define PLAXIT_CHANGES_CHANGE_SOURCES_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "changes/change_list.h"
#include "cli/program_streams.h"
#include "edits/edit_rows.h"
#include "edits/record_edit.h"
#include "edits/restore_edits.h"
#include "level/record_scan.h"

namespace plaxit {

// An object named with the fingerprint it must have (N@FINGERPRINT): the
// call goes on only while the level still holds it as it was.
struct NamedFingerprint {
  int number = 0;
  std::string fingerprint;  // as recordFingerprint() writes it
  std::string source;       // the argument, quoted, for messages
};

struct ChangeSource {
  std::vector<RecordEdit> edits;  // given as arguments
  std::vector<NamedFingerprint> fingerprints;  // of objects given as N@FINGERPRINT
  // A file of rows ("-": standard input); at most one of the two.
  std::optional<std::filesystem::path> csv;
  std::optional<std::filesystem::path> json;
  // What a CSV's cells that may be display rounding become (EditReading).
  RoundedCells rounded = RoundedCells::kRefuse;
  // The original to restore objects from, and the objects with their
  // fields (number 0: every object).
  std::optional<std::filesystem::path> restore;
  std::vector<RestoreChoice> restored;
};

// Reads the changes of `source` into `*changes`, checked against `records`
// (every object of the level as loaded, in walk order): each change names
// an object of the level that can take it, and each object named with a
// fingerprint still has it. The reading's notes (cells not applied or left
// as the level has them) go to standard error, which -q does not silence.
// Errors name `program`. Returns the exit status to end with, or nothing to
// go on.
[[nodiscard]] std::optional<int> readChanges(std::string_view program, ChangeSource source,
                                             std::vector<FoundRecord>& records,
                                             ProgramStreams& streams, Changes* changes);

}  // namespace plaxit

#endif  // PLAXIT_CHANGES_CHANGE_SOURCES_H_
