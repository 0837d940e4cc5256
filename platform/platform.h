// The platform unit: every call into the operating system that differs
// between POSIX and Windows, behind one portable interface. The rest of the
// code never asks which system it runs on.
//
// Paths are std::filesystem::path throughout: on POSIX the bytes of the
// command line exactly as given, on Windows the UTF-16 text of the command
// line, so that no code-page conversion ever changes a name.
//
// platform_posix.cc and platform_windows.cc implement it; the build picks one.
#ifndef PLAXIT_PLATFORM_PLATFORM_H_
#define PLAXIT_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace plaxit {

// The arguments of the command line behind the program's name.
// On Windows they are taken from the wide command line, not from `argv`.
std::vector<std::filesystem::path> commandLineArguments(int argc, char** argv);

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

// Every function below that returns bool sets `*err` on failure to a short
// reason, such as "Permission denied" or "it is a directory".

// Opens an existing regular file for reading and learns its size and
// permission bits. A directory is refused.
bool openForReading(const std::filesystem::path& path, File* file,
                    FileFacts* facts, std::string* err);

// Reads up to `count` bytes; `*got` is 0 only at the end of the file.
bool readSome(File& file, unsigned char* into, std::size_t count,
              std::size_t* got, std::string* err);

// Creates a new file for writing, exclusively: it fails when anything,
// also a link, stands at `path`, and never follows a link. The file gets
// `permissions` within the process's umask (ignored on Windows).
bool createNew(const std::filesystem::path& path,
               std::filesystem::perms permissions, File* file,
               std::string* err);

// Writes all `count` bytes.
bool writeAll(File& file, const unsigned char* bytes, std::size_t count,
              std::string* err);

// Makes what was written durable: returns once it is on the disk.
bool flushToDisk(File& file, std::string* err);

// Closes the file, reporting a failure that the close reveals.
bool closeFile(File& file, std::string* err);

// Renames `from` over `to`, replacing a file there in one step; on Windows
// the rename is on the disk when this returns.
bool replaceFile(const std::filesystem::path& from,
                 const std::filesystem::path& to, std::string* err);

// Makes the renames in `folder` durable (POSIX); nothing to do on Windows,
// whose rename above already waited for the disk.
bool syncFolder(const std::filesystem::path& folder, std::string* err);

// Removes a file; quiet when nothing is there.
void removeFile(const std::filesystem::path& path);

// While armed, an interruption (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl-C,
// Ctrl-Break or closing the console window) first removes `path`, then ends
// the process as the interruption would have. Disarmed, interruptions do
// what they do by default. One path at a time.
void removeOnInterrupt(const std::filesystem::path& path);
void keepOnInterrupt();

// Advice that the `size` bytes at `bytes` will be written once, in order;
// the memory works the same when the system ignores it.
void adviseFreshBuffer(void* bytes, std::size_t size);

// The `size` bytes at `bytes` are not read again: their memory goes back to
// the system at once, so that the file system can take it for the file
// being written instead of memory the system has to find anew (on a
// virtual machine, memory fetched back from the host). Their contents are
// undefined afterwards. REQUIRES: the range is whole 2 MiB blocks of an
// allocation of its own.
void releaseMemory(void* bytes, std::size_t size);

// The standard streams of the process.
enum class StandardStream { kInput, kOutput, kError };

// True when the stream is a terminal (POSIX) or a console window (Windows),
// and not a file or a pipe.
bool isTerminal(StandardStream stream);

// Writes `path` to `stream`. On POSIX: its bytes as given. On Windows: to a
// console window as UTF-16, so every letter shows whatever the console's
// code page; to anything else (a file, a pipe, a string) as UTF-8.
void writePath(std::ostream& stream, const std::filesystem::path& path);

// From here on, `stream` writes its bytes as they are. On Windows the
// standard output in text mode writes "\n" as CR LF, which turns a CR LF
// written on purpose (CSV) into CR CR LF; on POSIX nothing changes.
void writeBinary(std::ostream& stream);

// What the platform knows about the console the process runs in.
struct ConsoleFacts {
  // How many processes share the console window; 0 without one (POSIX).
  int processes_on_console = 0;
  bool input_is_console = false;
  bool output_is_console = false;
};
ConsoleFacts consoleFacts();

// Waits until Enter is pressed on the console window, ignoring whatever was
// typed before the call (an answer's line end still waiting in a buffer
// must not close the window at once). Returns at once without a console.
void waitForEnterOnConsole();

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_PLATFORM_H_
