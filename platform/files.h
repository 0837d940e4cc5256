// Open files through the operating system: opening a file to read and
// reading it, and creating, writing, closing and renaming a new one.
//
// Paths are std::filesystem::path throughout the platform unit: on POSIX
// the bytes of the command line exactly as given, on Windows UTF-16, so
// that no code-page conversion ever changes a name. On Windows every call
// makes a path whole (GetFullPathNameW) and gives a long one the
// \\?\ prefix, so paths of any length work.
//
// Every function of the platform unit that returns bool with an `err`
// sets `*err` on failure.
#ifndef PLAXIT_PLATFORM_FILES_H_
#define PLAXIT_PLATFORM_FILES_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/system_error.h"

namespace plaxit {

// An open file. Closed when it goes out of scope, if not closed before.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept : native_(other.native_) { other.native_ = kNone; }
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool isOpen() const { return native_ != kNone; }

  // A file descriptor or a HANDLE; for the platform's own code.
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t native_ = kNone;
};

// What openForReading() learns of a file.
struct FileFacts {
  std::int64_t size = 0;
  std::filesystem::perms permissions = std::filesystem::perms::unknown;
};

// Opens an existing regular file for reading and learns its size and
// permission bits. Anything else (a directory, a pipe, a device) is refused
// without waiting for it: opening a pipe would wait for a writer.
[[nodiscard]] bool openForReading(const std::filesystem::path& path, File* file,
                                  FileFacts* facts, SystemError* err);

// openForReading(), for a file this program will lock and replace (see
// platform/save/file_lock.h): open for writing too where this process may
// write the file, as some file systems (NFS) grant an exclusive lock only
// to a file open for writing; for reading only where it may not (a level
// the user may read but not write, whose folder takes the new file), which
// a local file system locks all the same. Nothing is written through it.
// Windows: openForReading(), whose lock needs no more.
[[nodiscard]] bool openForLocking(const std::filesystem::path& path, File* file,
                                  FileFacts* facts, SystemError* err);

// Reads up to `count` bytes; `*got` is 0 only at the end of the file.
[[nodiscard]] bool readSome(File& file, unsigned char* into, std::size_t count,
                            std::size_t* got, SystemError* err);

// Reads the whole regular file at `path` into `*bytes`.
[[nodiscard]] bool readWholeFile(const std::filesystem::path& path, std::string* bytes,
                                 SystemError* err);

// Creates a new file for writing, exclusively: it fails when anything, also
// a link, stands at `path`, and never follows a link. The file gets
// `permissions` within the process's umask (ignored on Windows).
[[nodiscard]] bool createNew(const std::filesystem::path& path,
                             std::filesystem::perms permissions, File* file,
                             SystemError* err);

// Writes all `count` bytes.
[[nodiscard]] bool writeAll(File& file, const unsigned char* bytes, std::size_t count,
                            SystemError* err);

// Closes the file, reporting a failure that the close reveals.
[[nodiscard]] bool closeFile(File& file, SystemError* err);

// Renames `from` over `to`, replacing a file there in one step.
[[nodiscard]] bool replaceFile(const std::filesystem::path& from,
                               const std::filesystem::path& to, SystemError* err);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_FILES_H_
