// The level a call changes, from its opening to its save: locked first
// where it is its own output, mapped rather than read, its objects numbered
// as plaxit-list numbers them; the changes applied in order; and the edited
// copy saved as a copy of the level file with only the changed bytes
// written over it.
#ifndef PLAXIT_CHANGES_EDITED_LEVEL_H_
#define PLAXIT_CHANGES_EDITED_LEVEL_H_

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "changes/change_list.h"
#include "cli/program_streams.h"
#include "level/level_image.h"
#include "level/record_scan.h"
#include "platform/save/careful_save.h"
#include "platform/save/file_lock.h"

namespace plaxit {

// Which level a call changes, and where the edited copy goes.
struct LevelTarget {
  std::filesystem::path level;
  // The level's path joined from operands the shell split at its spaces
  // (see joinedLevelPath()), for the hint when the level cannot be read.
  std::optional<std::filesystem::path> joined_level;
  std::filesystem::path output;
  // Whether the user typed the output's name (-o OUTPUT) or the program
  // made it from the level's (LEVEL.plaxed, also for --again): what a save
  // does with a symbolic link there.
  OutputName output_name = OutputName::kDerived;
  // How long to wait for another program's save of a level that is its own
  // output.
  std::chrono::milliseconds wait{0};
};

struct EditedLevel {
  // The level's lock, where the level is its own output.
  std::optional<LockedFile> replacing;
  // The output's lock, where the chain guard compared an older output with
  // the level (see checkWhereItGoes()): held until the save.
  std::optional<LockedFile> output_lock;
  LevelImage image;
  // Every object of the level as it was loaded, numbered in walk order: an
  // edit may write a new tag, which must not move the numbers given.
  std::vector<FoundRecord> records;

  // The lock the save holds, if any.
  LockedFile* lock() {
    return replacing ? &*replacing : output_lock ? &*output_lock : nullptr;
  }
};

// The text that follows the path in the error line for a lock that could
// not be taken: "is locked: another program is saving it, ...; nothing was
// written", or why the file cannot be read.
std::string lockFailureText(const SystemError& error);

// Opens the level of `target` for changes: a level that is its own output
// is locked before it is read, so that two such saves at once cannot both
// start from the same file (the second waits for the first, then works on
// the first's file). The lock is taken through the output's name, where
// the save puts the new file: an output that is another name of the level
// (a hard link) gets the new file, and the level's own name keeps its
// bytes. Returns false after writing the error, naming `program`, to
// standard error.
[[nodiscard]] bool openEditedLevel(std::string_view program, const LevelTarget& target,
                                   ProgramStreams& streams, EditedLevel* level);

// Warns on standard error of each of the `changed` objects that lies
// inside another: changing it changes the other.
void warnOfInsides(std::string_view program, const std::vector<int>& changed,
                   std::vector<FoundRecord>& records, ProgramStreams& streams);

// Applies `changes` to the level in order, and reads the texts of the
// `changed` objects again (an edit may have moved a zero byte that ends
// one). Returns false after the error, naming `program`, when a change can
// no longer apply.
[[nodiscard]] bool applyChanges(std::string_view program, const Changes& changes,
                                const std::vector<int>& changed, EditedLevel& level,
                                ProgramStreams& streams);

// Saves `image`, changed only in the bytes `changed` from its level file,
// to `output`, a name of `name`'s kind; with `replacing`, in the place of
// that locked file. An image that maps its level file is saved as a copy of
// the file (a clone where the file system makes one, see saveCopy()) with
// only those bytes written over it; any other image whole. REQUIRES: the
// spans lie within the image.
[[nodiscard]] SaveResult saveChanges(LevelImage image, const std::vector<ByteSpan>& changed,
                                     const std::filesystem::path& output, OutputName name,
                                     LockedFile* replacing = nullptr, CopyWays ways = {});

}  // namespace plaxit

#endif  // PLAXIT_CHANGES_EDITED_LEVEL_H_
