// The new files a save makes beside its output on Windows before one takes
// the output's name: a file under a temporary name, with the access and
// sharing a save needs. For the Windows half of the platform unit.
#ifndef PLAXIT_PLATFORM_SAVE_WINDOWS_TEMPORARY_FILE_H_
#define PLAXIT_PLATFORM_SAVE_WINDOWS_TEMPORARY_FILE_H_

#include <windows.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/system_error.h"

namespace plaxit {

// Creates a temporary file beside `output`, exclusively, with the access
// and sharing a save needs: it can be marked for deletion, and removed by
// name while it is open. `flags` are CreateFileW's attributes and flags.
// Sets `*temporary` to its path.
[[nodiscard]] bool createTemporaryBeside(const std::filesystem::path& output, DWORD flags,
                                         std::filesystem::path* temporary, File* file,
                                         SystemError* err);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_WINDOWS_TEMPORARY_FILE_H_
