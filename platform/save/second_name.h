// A second name for a file, as the system gives one: a hard link, which
// names the same file and costs no copy. For the platform's own code.
#ifndef PLAXIT_PLATFORM_SAVE_SECOND_NAME_H_
#define PLAXIT_PLATFORM_SAVE_SECOND_NAME_H_

#include <filesystem>

#include "platform/system_error.h"

namespace plaxit {

// What addSecondName() found.
enum class [[nodiscard]] NameTry {
  kNamed,        // `name` now names the file too
  kTaken,        // something stands at `name` already
  kUnsupported,  // the file system has no hard links (FAT), the file has
                 // as many as it takes, or it lies on another one
  kFailed,       // the call failed; `*err` says why
};

// Gives the file at `file` (its links followed) the second name `name`,
// never replacing anything at `name`: link() on POSIX, CreateHardLinkW() on
// Windows. Each half of the platform unit has its own.
NameTry addSecondName(const std::filesystem::path& file, const std::filesystem::path& name,
                      SystemError* err);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_SECOND_NAME_H_
