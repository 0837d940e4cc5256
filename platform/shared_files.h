// What the POSIX and Windows halves of platform/files.h share: the
// temporary names a save uses beside its output, and the texts of the
// causes that the checks find without a failing call. For the platform's
// own code.
#ifndef PLAXIT_PLATFORM_SHARED_FILES_H_
#define PLAXIT_PLATFORM_SHARED_FILES_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/files.h"
#include "platform/system_error.h"

namespace plaxit {

// How often to draw a new temporary name when one is taken.
inline constexpr int kTemporaryNameAttempts = 16;

// A short name of fixed length for a temporary file beside `output`, so that
// any output name the file system accepts leaves room for it.
std::filesystem::path temporaryNameBeside(const std::filesystem::path& output);

// The folder that holds `path`: "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& path);

// Creates a file under a temporary name beside `output` with `create`,
// which must fail when the name is taken; `name_taken` tells that failure
// from the others, after which no further name is tried. Sets `*temporary`
// to the path of the file made.
bool createTemporaryBeside(
    const std::filesystem::path& output,
    const std::function<bool(const std::filesystem::path&, File*, SystemError*)>& create,
    const std::function<bool(const SystemError&)>& name_taken,
    std::filesystem::path* temporary, File* file, SystemError* err);

// What tryExclusiveLock() found.
enum class LockTry {
  kTaken,   // the lock is this process's now
  kHeld,    // another process holds it; `*err` has the system's code
  kFailed,  // the call failed; `*err` says why
};

// Tries once to take the exclusive lock that the saves of a file share
// (flock() on POSIX, LockFileEx() on one byte far past the end on Windows),
// without waiting. Each half of the platform unit has its own.
LockTry tryExclusiveLock(File& file, SystemError* err);

// The identity of the file at `path`, asked without reading it and
// without stopping anyone else from using it; false where it has none.
bool identityAt(const std::filesystem::path& path, FileIdentity* identity);

// The causes a check finds before any call fails. `code` is the system's
// own code for the same cause, where it has one.
SystemError isDirectoryError(long code);
SystemError notRegularFileError();
// `unit` is what the file system counts a name in ("bytes", "characters").
SystemError nameTooLongError(long code, std::size_t name_size, std::uint64_t longest,
                             std::string_view unit);
SystemError diskTooFullError(long code, std::int64_t needed, std::uint64_t free);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SHARED_FILES_H_
