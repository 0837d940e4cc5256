// The lock a save holds on the file it will replace, so that the runs of
// the companions that edit one file take turns: taken, waited for up to a
// limit, and taken again on the file that stands at the name once another
// run replaced it.
#ifndef PLAXIT_PLATFORM_SAVE_FILE_LOCK_H_
#define PLAXIT_PLATFORM_SAVE_FILE_LOCK_H_

#include <chrono>
#include <filesystem>

#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/save/output_name.h"
#include "platform/system_error.h"

namespace plaxit {

// What a save that holds a LockedFile may replace at its path.
enum class Replaces {
  // Only the file locked, unchanged since the lock was taken: otherwise
  // nothing is saved (ErrorKind::kChanged).
  kTheLockedFile,
  // Nothing: no file stood at the path when the lock was taken (on another
  // file, which stands in for it). The save creates the file, and nothing is
  // saved where a file appeared there meanwhile.
  kNothing,
  // Whatever stands there: the lock keeps out only the runs that take it.
  kAnyFile,
};

// A file that a save will replace by a new one under the same name while
// this program is its only writer: it holds an exclusive lock on the file
// (flock() on POSIX, LockFileEx() on Windows), which the other runs of the
// companions wait for. The lock goes with `file`.
struct LockedFile {
  File file;
  // The name the save puts the new file at: the path given, with a link
  // there followed where the user typed it (see savedPath()), so that a
  // link to a level stays a link and the file it names is edited.
  std::filesystem::path path;
  // The file as it was when the lock was taken.
  FileIdentity identity;
  Replaces replaces = Replaces::kTheLockedFile;
};

// Takes the lock on the file at `path`, a name of `name`'s kind, waiting up
// to `wait` for a run that holds it (0: not at all). A run that held it may
// have replaced the file, so once locked the name must still stand for the
// file locked, or it is opened and locked again, for as long as the wait
// lasts: many runs that replace the file in turn are waited for as one
// is (and once more, for a run that does not wait). Fails with
// ErrorKind::kLocked when the wait ran out, and as
// openForReading() does for a path that names no regular file.
[[nodiscard]] bool lockForReplacing(const std::filesystem::path& path, OutputName name,
                                    std::chrono::milliseconds wait, LockedFile* locked,
                                    SystemError* err);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_FILE_LOCK_H_
