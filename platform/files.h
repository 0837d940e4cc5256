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

#include <chrono>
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

// Which file a name stands for, and whether it changed: the same device and
// file number are the same file; its size and modification time change
// with its content.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t number = 0;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // in the system's own unit
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Learns the identity of the open file `file`.
bool identityOfOpen(const File& file, FileIdentity* identity, SystemError* err);

// A file that a save will replace by a new one under the same name while
// this program is its only writer: it holds an exclusive lock on the file
// (flock() on POSIX, LockFileEx() on Windows), which the other runs of the
// companions wait for. The lock goes with `file`.
struct LockedFile {
  File file;
  // The file's own name: the path given, with its links followed, so that
  // a link to a level stays a link and the file it names is edited.
  std::filesystem::path path;
  // The file as it was when the lock was taken.
  FileIdentity identity;
};

// Takes the lock on the file at `path`, waiting up to `wait` for a run that
// holds it (0: not at all). A run that held it may have replaced the file,
// so once locked the name must still stand for the file locked, or it is
// opened and locked again (a few times). Fails with ErrorKind::kLocked when
// the wait ran out, and as openForReading() does for a path that names no
// regular file.
bool lockForReplacing(const std::filesystem::path& path, std::chrono::milliseconds wait,
                      LockedFile* locked, SystemError* err);

// The path that `path` stands for once its symbolic links are followed
// (also the links in its folders), when it names an existing file through
// one; otherwise `path` unchanged. Windows: `path` unchanged.
std::filesystem::path linkTarget(const std::filesystem::path& path);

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
// attribute, or another program that holds it open, unless it is
// `replacing`); a name in /proc/PID/fd or /dev/fd, which stands for an
// open file of this process rather than a file a new one can replace; and
// less free space in the folder than `size`. Creates nothing that outlives
// it. Sets `*links` to the number of other names (hard links) an older file
// at `output` has, which the new file will not have.
bool checkCanReplace(const std::filesystem::path& output, std::int64_t size,
                     const LockedFile* replacing, std::uint64_t* links, SystemError* err);

enum class CommitResult {
  kNotSaved,         // nothing changed at the output; an older file stays
  kSaved,            // the new file is in place, and its name on the disk
  kSavedNotDurable,  // the new file is in place, but the folder's sync
                     // failed: a crash may still bring back the older one
};

// What a save learnt about the file it replaced and the moments it could
// not be interrupted.
// How OutputFile::copyFrom() gave the new file its bytes.
enum class CopyWay {
  kNone,        // it did not: the caller writes them
  kClone,       // a clone that shares the source's blocks (FICLONE)
  kKernelCopy,  // the system copied them (copy_file_range)
};

// The ways copyFrom() may take, for tests that try each.
struct CopyWays {
  bool clone = true;
  bool kernel_copy = true;
};

struct SaveFacts {
  bool replaced_older = false;  // an older file stood at the output
  CopyWay copy_way = CopyWay::kNone;
  // The older file's owner and group, which the new file gets where the
  // system lets this process give them (its mode it always gets).
  bool owner_kept = true;
  bool group_kept = true;
  // The interruption (a signal, Ctrl-C) that came while the new file was
  // being put in place: it was held back until the save was done. Empty
  // when none came.
  std::string interruption;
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
  // ignored on Windows). Where an older file stands at `output`, the new
  // file gets its mode exactly instead, and its owner and group where the
  // system allows (see facts()). REQUIRES: called once.
  bool create(const std::filesystem::path& output,
              std::filesystem::perms permissions, SystemError* err);

  // Writes all `count` bytes. REQUIRES: create() succeeded.
  bool write(const unsigned char* bytes, std::size_t count, SystemError* err);

  // Gives the new file the first `size` bytes of the open file `source`
  // without passing them through this program: as a clone that shares the
  // source's blocks where the file system can (Linux: FICLONE on XFS with
  // reflink or btrfs; only the blocks written later are new), else by the
  // system's own copy (copy_file_range). Sets `*way` to the way taken, and
  // to CopyWay::kNone, with nothing written, where the system or the file
  // systems have neither (Windows: cloning on ReFS is not tried). A source
  // that ends before `size` is ErrorKind::kTruncated. REQUIRES: create()
  // succeeded, and nothing was written yet.
  bool copyFrom(const File& source, std::int64_t size, CopyWays ways, CopyWay* way,
                SystemError* err);

  // Writes all `count` bytes at `offset`. REQUIRES: create() succeeded.
  bool writeAt(std::int64_t offset, const unsigned char* bytes, std::size_t count,
               SystemError* err);

  // Flushes the file to the disk and gives it the output's name, replacing
  // an older file there in one step; then makes the new name durable.
  // Naming, replacing and the folder's sync run with interruptions held
  // back (see facts()); only a process killed outright between naming and
  // replacing can leave a temporary name behind. With `replacing`, the
  // file at the output must still be that locked file, unchanged, or
  // nothing is saved (ErrorKind::kChanged); on Windows its lock is let go
  // just before the rename, which an open file would stop. Sets `*err`
  // unless it returns kSaved. REQUIRES: create() succeeded; called once.
  CommitResult commit(LockedFile* replacing, SystemError* err);

  // What create() and commit() learnt.
  const SaveFacts& facts() const;

  struct State;  // the platform's own

 private:
  std::unique_ptr<State> state_;
};

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_FILES_H_
