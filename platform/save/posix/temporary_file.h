// The new files a save makes in its output's folder on POSIX systems before
// one takes the output's name: an unnamed file (O_TMPFILE), or a file under
// a temporary name beside the output. For the POSIX half of the platform
// unit.
#ifndef PLAXIT_PLATFORM_SAVE_POSIX_TEMPORARY_FILE_H_
#define PLAXIT_PLATFORM_SAVE_POSIX_TEMPORARY_FILE_H_

#include <sys/types.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/system_error.h"

namespace plaxit {

// Opens an unnamed file in `folder` that a link can name later, or returns
// false with `*supported` false where the system or the file system has no
// such files (or no /proc to link one through).
[[nodiscard]] bool openUnnamed(const std::filesystem::path& folder, mode_t mode, File* file,
                               bool* supported, SystemError* err);

// A temporary file beside `output`, created exclusively. Sets `*temporary`
// to its path.
[[nodiscard]] bool createTemporaryBeside(const std::filesystem::path& output,
                                         std::filesystem::perms permissions,
                                         std::filesystem::path* temporary, File* file,
                                         SystemError* err);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_POSIX_TEMPORARY_FILE_H_
