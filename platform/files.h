// Files through the operating system: reading a level whole, and writing an
// output file so that it appears only when it is complete and on the disk.
//
// Paths are std::filesystem::path throughout: on POSIX the bytes of the
// command line exactly as given, on Windows UTF-16, so that no code-page
// conversion ever changes a name. On Windows every call makes a path whole
// (GetFullPathNameW) and gives a long one the \\?\ prefix, so paths of any
// length work.
//
// Every function that returns bool sets `*err` on failure.
#ifndef PLAXIT_PLATFORM_FILES_H_
#define PLAXIT_PLATFORM_FILES_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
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
bool openForReading(const std::filesystem::path& path, File* file,
                    FileFacts* facts, SystemError* err);

// Reads up to `count` bytes; `*got` is 0 only at the end of the file.
bool readSome(File& file, unsigned char* into, std::size_t count,
              std::size_t* got, SystemError* err);

// Reads the whole regular file at `path` into `*bytes`.
bool readWholeFile(const std::filesystem::path& path, std::string* bytes, SystemError* err);

// Creates a new file for writing, exclusively: it fails when anything, also
// a link, stands at `path`, and never follows a link. The file gets
// `permissions` within the process's umask (ignored on Windows).
bool createNew(const std::filesystem::path& path,
               std::filesystem::perms permissions, File* file,
               SystemError* err);

// Writes all `count` bytes.
bool writeAll(File& file, const unsigned char* bytes, std::size_t count,
              SystemError* err);

// Closes the file, reporting a failure that the close reveals.
bool closeFile(File& file, SystemError* err);

// Renames `from` over `to`, replacing a file there in one step.
bool replaceFile(const std::filesystem::path& from,
                 const std::filesystem::path& to, SystemError* err);

// Removes a file; quiet when nothing is there.
void removeFile(const std::filesystem::path& path);

// `path` as the system will open it: on Windows without the dots and spaces
// that end its last name, which Windows drops when it opens a file (so the
// name of a file derived from it is the name Windows means); on POSIX
// unchanged.
std::filesystem::path pathAsOpened(const std::filesystem::path& path);

// `path` made absolute against the working folder, as a command run
// elsewhere later must name it; `path` itself when that cannot be learnt.
std::filesystem::path fullPath(const std::filesystem::path& path);

// Checks before any work is done what would make a later save of `size`
// bytes to `output` fail and can be known now: a directory at `output`, or
// anything else that is not a regular file, or a link to one (a device
// would be replaced by a plain file: as root, /dev/null itself); a name too
// long for the file system; a folder that takes no new file; an older file
// at `output` that cannot be replaced (a sticky folder keeps another
// user's file; the immutable or append-only flag; on Windows the read-only
// attribute, or another program that holds it open); and less free space
// in the folder than `size`. Creates nothing that outlives it.
bool checkCanReplace(const std::filesystem::path& output, std::int64_t size,
                     SystemError* err);

enum class CommitResult {
  kNotSaved,         // nothing changed at the output; an older file stays
  kSaved,            // the new file is in place, and its name on the disk
  kSavedNotDurable,  // the new file is in place, but the folder's sync
                     // failed: a crash may still bring back the older one
};

// A new file being written for an output path, invisible until commit()
// names it: on Linux an unnamed file (O_TMPFILE) in the output's folder, on
// Windows a temporary file whose delete disposition stays set until it is
// complete. So a process killed at any moment of the writing leaves nothing
// behind. Where the file system has neither, it is a temporary file beside
// the output, created exclusively under a short name, that an interruption
// (Ctrl-C, SIGTERM and the like) removes. Dropped without a commit, it
// leaves nothing either.
class OutputFile {
 public:
  OutputFile();
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the new file for `output` with `permissions` (within the umask;
  // ignored on Windows). REQUIRES: called once.
  bool create(const std::filesystem::path& output,
              std::filesystem::perms permissions, SystemError* err);

  // Writes all `count` bytes. REQUIRES: create() succeeded.
  bool write(const unsigned char* bytes, std::size_t count, SystemError* err);

  // Flushes the file to the disk and gives it the output's name, replacing
  // an older file there in one step; then makes the new name durable.
  // Between naming and replacing there are a few system calls in which a
  // killed process can leave a temporary name behind. Sets `*err` unless
  // it returns kSaved. REQUIRES: create() succeeded; called once.
  CommitResult commit(SystemError* err);

  struct State;  // the platform's own

 private:
  std::unique_ptr<State> state_;
};

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_FILES_H_
