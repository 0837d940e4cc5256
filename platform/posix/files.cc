// Files on POSIX systems (Linux first).
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <sys/file.h>
#include <time.h>

#include <optional>
#include <random>
#include <system_error>
#include <string>

#include "platform/interrupts.h"
#include "platform/posix/posix_error.h"
#include "platform/shared_files.h"

namespace plaxit {

namespace {

int fdOf(const File& file) { return static_cast<int>(file.native_); }

bool nameTaken(const SystemError& err) { return err.code == EEXIST; }

// A temporary file beside `output`, created exclusively. Sets `*temporary`
// to its path.
bool createTemporaryBeside(const std::filesystem::path& output,
                           std::filesystem::perms permissions,
                           std::filesystem::path* temporary, File* file,
                           SystemError* err) {
  return createTemporaryBeside(
      output,
      [permissions](const std::filesystem::path& path, File* created, SystemError* error) {
        return createNew(path, permissions, created, error);
      },
      nameTaken, temporary, file, err);
}

FileIdentity identityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Opens an unnamed file in `folder` that a link can name later, or returns
// false with `*supported` false where the system or the file system has no
// such files (or no /proc to link one through).
bool openUnnamed([[maybe_unused]] const std::filesystem::path& folder,
                 [[maybe_unused]] mode_t mode, File* file, bool* supported,
                 SystemError* err) {
  *supported = false;
#if defined(O_TMPFILE)
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    // Kernels without O_TMPFILE see O_DIRECTORY in it and say EISDIR; file
    // systems without it say EOPNOTSUPP.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    *supported = true;
    return failed(err);
  }
  file->native_ = fd;
  *supported = ::access("/proc/self/fd", X_OK) == 0;
  if (!*supported) *file = File();
  return *supported;
#else
  (void)file;
  (void)err;
  return false;
#endif
}

std::string procPathOf(const File& file) {
  return "/proc/self/fd/" + std::to_string(fdOf(file));
}

bool flushToDisk(File& file, SystemError* err) {
  return ::fsync(fdOf(file)) == 0 || failed(err);
}

// Makes the names in `folder` durable.
bool syncFolder(const std::filesystem::path& folder, SystemError* err) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failed(err);
  // Some file systems cannot sync a directory and say so with EINVAL; the
  // rename is then as durable as they make it.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  if (!synced) *err = errnoError(errno);
  ::close(fd);
  return synced;
}

// The checks of checkCanReplace() on an older file at `output`.
bool olderFileCanBeReplaced(const std::filesystem::path& output,
                            const std::filesystem::path& folder,
                            const struct stat& older, SystemError* err) {
  struct stat folder_info;
  const uid_t me = ::geteuid();
  if (::stat(folder.c_str(), &folder_info) == 0 && (folder_info.st_mode & S_ISVTX) &&
      me != 0 && older.st_uid != me && folder_info.st_uid != me) {
    *err = {ErrorKind::kOwnedByOther, EPERM,
            "the older output file belongs to another user, in a folder where "
            "only a file's owner may replace it"};
    return false;
  }
#if defined(__linux__) && defined(FS_IOC_GETFLAGS)
  if (S_ISREG(older.st_mode)) {
    const int fd = ::open(output.c_str(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    int flags = 0;
    // A file that cannot be opened or asked keeps its flags to itself; the
    // save then finds out.
    const bool asked = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    if (asked && (flags & FS_IMMUTABLE_FL)) {
      *err = {ErrorKind::kImmutable, EPERM,
              "the older output file is marked immutable (chattr +i)"};
      return false;
    }
    if (asked && (flags & FS_APPEND_FL)) {
      *err = {ErrorKind::kImmutable, EPERM,
              "the older output file is marked append-only (chattr +a)"};
      return false;
    }
  }
#else
  (void)output;
#endif
  return true;
}

// Whether a new file can be made in `folder`: an unnamed one, which leaves
// nothing behind, or one under a temporary name, removed again.
bool folderTakesANewFile(const std::filesystem::path& output,
                         const std::filesystem::path& folder, SystemError* err) {
  File probe;
  bool supported = false;
  if (openUnnamed(folder, 0600, &probe, &supported, err)) return closeFile(probe, err);
  if (supported) return false;
  std::filesystem::path temporary;
  if (!createTemporaryBeside(output, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write,
                             &temporary, &probe, err))
    return false;
  const bool closed = closeFile(probe, err);
  if (::unlink(temporary.c_str()) != 0) {
    *err = errnoError(errno);
    err->reason = "its folder keeps a test file: " + temporary.native() + ": " + err->reason;
    return false;
  }
  return closed;
}

}  // namespace

File::~File() {
  if (isOpen()) ::close(fdOf(*this));
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (isOpen()) ::close(fdOf(*this));
    native_ = other.native_;
    other.native_ = kNone;
  }
  return *this;
}

bool openForReading(const std::filesystem::path& path, File* file,
                    FileFacts* facts, SystemError* err) {
  // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
  File opened;
  opened.native_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (!opened.isOpen()) return failed(err);
  struct stat info;
  if (::fstat(fdOf(opened), &info) != 0) return failed(err);
  if (S_ISDIR(info.st_mode)) {
    *err = isDirectoryError(EISDIR);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *err = notRegularFileError();
    return false;
  }
  const int flags = ::fcntl(fdOf(opened), F_GETFL);
  if (flags < 0 || ::fcntl(fdOf(opened), F_SETFL, flags & ~O_NONBLOCK) != 0)
    return failed(err);
#if defined(POSIX_FADV_SEQUENTIAL)
  ::posix_fadvise(fdOf(opened), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  facts->size = info.st_size;
  facts->permissions = static_cast<std::filesystem::perms>(info.st_mode & 07777);
  *file = std::move(opened);
  return true;
}

bool readSome(File& file, unsigned char* into, std::size_t count,
              std::size_t* got, SystemError* err) {
  for (;;) {
    const ssize_t n = ::read(fdOf(file), into, count);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return true;
    }
    if (errno != EINTR) return failed(err);
  }
}

bool createNew(const std::filesystem::path& path,
               std::filesystem::perms permissions, File* file,
               SystemError* err) {
  const auto mode = static_cast<mode_t>(permissions & std::filesystem::perms::all);
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return failed(err);
  File created;
  created.native_ = fd;
  *file = std::move(created);
  return true;
}

bool writeAll(File& file, const unsigned char* bytes, std::size_t count,
              SystemError* err) {
  while (count > 0) {
    const ssize_t n = ::write(fdOf(file), bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(err);
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool identityOfOpen(const File& file, FileIdentity* identity, SystemError* err) {
  struct stat info;
  if (::fstat(fdOf(file), &info) != 0) return failed(err);
  *identity = identityOf(info);
  return true;
}

bool closeFile(File& file, SystemError* err) {
  const int fd = fdOf(file);
  file.native_ = File::kNone;
  // After EINTR the descriptor is closed all the same on Linux.
  return ::close(fd) == 0 || errno == EINTR || failed(err);
}

bool replaceFile(const std::filesystem::path& from,
                 const std::filesystem::path& to, SystemError* err) {
  return ::rename(from.c_str(), to.c_str()) == 0 || failed(err);
}


std::filesystem::path pathAsOpened(const std::filesystem::path& path) { return path; }

LockTry tryExclusiveLock(File& file, SystemError* err) {
  for (;;) {
    if (::flock(fdOf(file), LOCK_EX | LOCK_NB) == 0) return LockTry::kTaken;
    if (errno == EINTR) continue;
    failed(err);
    return errno == EWOULDBLOCK ? LockTry::kHeld : LockTry::kFailed;
  }
}

bool identityAt(const std::filesystem::path& path, FileIdentity* identity) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return false;
  *identity = identityOf(info);
  return true;
}

std::filesystem::path linkTarget(const std::filesystem::path& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::canonical(path, ec);
  return ec ? path : target;
}

namespace {

// Whether `folder` is where the system lists the open files of a process:
// /proc/PID/fd (also as /proc/self/fd, or /dev/fd that links to it) or a
// thread's.
bool listsOpenFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(folder, ec);
  if (ec) return false;
  auto part = real.begin();
  if (part == real.end() || *part != "/" || ++part == real.end() || *part != "proc")
    return false;
  std::vector<std::filesystem::path> rest(++part, real.end());
  return (rest.size() == 2 && rest[1] == "fd") ||
         (rest.size() == 4 && rest[1] == "task" && rest[3] == "fd");
}

}  // namespace

bool checkCanReplace(const std::filesystem::path& output, std::int64_t size,
                     const LockedFile* replacing, std::uint64_t* links, SystemError* err) {
  (void)replacing;  // replaced as any older file is
  *links = 0;
  const std::filesystem::path folder = folderOf(output);
  if (listsOpenFiles(folder)) {
    *err = {ErrorKind::kFileDescriptor, 0,
            "it names an open file of this program, which a new file cannot replace; "
            "give the file's own name"};
    return false;
  }
  const long name_max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::size_t name_size = output.filename().native().size();
  if (name_max > 0 && name_size > static_cast<std::size_t>(name_max)) {
    *err = nameTooLongError(ENAMETOOLONG, name_size, static_cast<std::uint64_t>(name_max),
                            "bytes");
    return false;
  }
  struct stat older;
  const bool exists = ::lstat(output.c_str(), &older) == 0;
  if (!exists && errno != ENOENT) return failed(err);
  if (exists && S_ISDIR(older.st_mode)) {
    *err = isDirectoryError(EISDIR);
    return false;
  }
  // A device, a pipe or a socket would be replaced by a plain file (as
  // root, /dev/null itself); so would a link to one (/dev/stdout). A link
  // to a regular file, or to nothing, is replaced as a file is.
  struct stat target;
  const bool is_link = exists && S_ISLNK(older.st_mode);
  if (exists && !S_ISREG(older.st_mode) &&
      !(is_link && (::stat(output.c_str(), &target) != 0 || S_ISREG(target.st_mode)))) {
    *err = notRegularFileError();
    if (is_link) err->reason = "it is a link to something that is not a regular file";
    return false;
  }
  // A link to a file: the save writes that file's name, in its folder.
  if (is_link && linkTarget(output) != output)
    return checkCanReplace(linkTarget(output), size, replacing, links, err);
  if (!folderTakesANewFile(output, folder, err)) return false;
  if (exists && !olderFileCanBeReplaced(output, folder, older, err)) return false;
  if (exists) *links = older.st_nlink - 1;
  struct statvfs space;
  if (size > 0 && ::statvfs(folder.c_str(), &space) == 0) {
    // Root may also use the blocks the file system keeps for it.
    const auto blocks = ::geteuid() == 0 ? space.f_bfree : space.f_bavail;
    const auto free = static_cast<std::uint64_t>(blocks) * space.f_frsize;
    if (free < static_cast<std::uint64_t>(size)) {
      *err = diskTooFullError(ENOSPC, size, free);
      return false;
    }
  }
  return true;
}

struct OutputFile::State {
  File file;
  std::filesystem::path output;
  std::filesystem::path folder;
  // The temporary name the file has; empty while it has none. An
  // interruption removes it while `guard` holds it.
  std::filesystem::path temporary;
  std::optional<RemoveOnInterrupt> guard;
  bool unnamed = false;
  bool committed = false;
  SaveFacts facts;

  ~State() {
    if (!committed && !temporary.empty()) ::unlink(temporary.c_str());
  }
};

OutputFile::OutputFile() = default;
OutputFile::~OutputFile() = default;

const SaveFacts& OutputFile::facts() const { return state_->facts; }

namespace {

// Gives the new file the identity of the older file `older`: its mode
// exactly (the umask applied only to a file of no older one), and its owner
// and group where this process may give them: root any, another user a
// group of their own.
bool takeIdentity(File& file, const struct stat& older, SaveFacts* facts, SystemError* err) {
  const int fd = fdOf(file);
  struct stat made;
  if (::fstat(fd, &made) != 0) return failed(err);
  if (made.st_uid != older.st_uid || made.st_gid != older.st_gid) {
    if (::fchown(fd, older.st_uid, older.st_gid) != 0) {
      facts->owner_kept = made.st_uid == older.st_uid;
      facts->group_kept = ::fchown(fd, static_cast<uid_t>(-1), older.st_gid) == 0;
    }
  }
  // After the owner: a change of owner takes away the set-user-ID bits.
  return ::fchmod(fd, older.st_mode & 07777) == 0 || failed(err);
}

}  // namespace

bool OutputFile::create(const std::filesystem::path& output,
                        std::filesystem::perms permissions, SystemError* err) {
  state_ = std::make_unique<State>();
  state_->output = output;
  state_->folder = folderOf(output);
  const auto mode = static_cast<mode_t>(permissions & std::filesystem::perms::all);
  struct stat older;
  state_->facts.replaced_older = ::lstat(output.c_str(), &older) == 0 && S_ISREG(older.st_mode);
  bool supported = false;
  if (openUnnamed(state_->folder, mode, &state_->file, &supported, err)) {
    state_->unnamed = true;
  } else {
    if (supported) return false;
    // The name is the guard's only once the exclusive create made it this
    // run's: a name that was taken belongs to another process.
    HoldInterrupts hold;
    if (!createTemporaryBeside(output, permissions, &state_->temporary, &state_->file, err)) {
      state_->temporary.clear();
      return false;
    }
    state_->guard.emplace(state_->temporary);
  }
  return !state_->facts.replaced_older ||
         takeIdentity(state_->file, older, &state_->facts, err);
}

bool OutputFile::write(const unsigned char* bytes, std::size_t count, SystemError* err) {
  return writeAll(state_->file, bytes, count, err);
}

bool OutputFile::copyFrom(const File& source, std::int64_t size, CopyWays ways, CopyWay* way,
                          SystemError* err) {
  *way = CopyWay::kNone;
  [[maybe_unused]] const int in = fdOf(source), out = fdOf(state_->file);
#if defined(__linux__) && defined(FICLONE)
  // A clone is of the whole file; a source of another size is caught by
  // the caller, who compares it with the file it read.
  if (ways.clone && ::ioctl(out, FICLONE, in) == 0) {
    *way = CopyWay::kClone;
    return true;
  }
#endif
#if defined(__linux__)
  if (!ways.kernel_copy) return true;
  loff_t from = 0, to = 0;
  while (from < size) {
    const ssize_t n = ::copy_file_range(in, &from, out, &to,
                                        static_cast<std::size_t>(size - from), 0);
    if (n > 0) continue;
    if (n == 0) {
      *err = {ErrorKind::kTruncated, 0, "it ended before the size it had when it was read"};
      return false;
    }
    if (errno == EINTR) continue;
    // Kernels and file systems without the call, or without it between
    // these two files, say so before they copy anything.
    if (from == 0 && (errno == ENOSYS || errno == EXDEV || errno == EOPNOTSUPP ||
                      errno == EINVAL || errno == EBADF))
      return true;
    return failed(err);
  }
  *way = CopyWay::kKernelCopy;
#else
  (void)size;
  (void)ways;
#endif
  return true;
}

bool OutputFile::writeAt(std::int64_t offset, const unsigned char* bytes, std::size_t count,
                         SystemError* err) {
  while (count > 0) {
    const ssize_t n = ::pwrite(fdOf(state_->file), bytes, count, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(err);
    }
    bytes += n;
    offset += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

namespace {

// Whether the file at `path` is still `expected`, unchanged.
bool stillTheFile(const std::filesystem::path& path, const FileIdentity& expected,
                  SystemError* err) {
  struct stat now;
  if (::stat(path.c_str(), &now) == 0 && identityOf(now) == expected) return true;
  *err = {ErrorKind::kChanged, 0,
          "it was changed or replaced by another program while this one worked"};
  return false;
}

}  // namespace

CommitResult OutputFile::commit(LockedFile* replacing, SystemError* err) {
  State& s = *state_;
  if (!flushToDisk(s.file, err)) return CommitResult::kNotSaved;
  // From the naming to the folder's sync an interruption waits: the save is
  // then done, or was never seen.
  HoldInterrupts hold;
  if (s.unnamed) {
    // Named at once where nothing stands at the output: no moment with a
    // stray name. Otherwise under a temporary name, renamed over the older
    // file right away.
    const std::string linked_from = procPathOf(s.file);
    if (replacing == nullptr &&
        ::linkat(AT_FDCWD, linked_from.c_str(), AT_FDCWD, s.output.c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
      s.committed = true;
      s.facts.replaced_older = false;
    } else if (replacing == nullptr && errno != EEXIST) {
      failed(err);
      return CommitResult::kNotSaved;
    } else {
      bool linked = false;
      for (int attempt = 0; !linked && attempt < kTemporaryNameAttempts; ++attempt) {
        const std::filesystem::path temporary = temporaryNameBeside(s.output);
        linked = ::linkat(AT_FDCWD, linked_from.c_str(), AT_FDCWD, temporary.c_str(),
                          AT_SYMLINK_FOLLOW) == 0;
        // Only a name this run made is its own to remove.
        if (linked) s.temporary = temporary;
        else if (errno != EEXIST) break;
      }
      if (!linked) {
        failed(err);
        return CommitResult::kNotSaved;
      }
    }
  }
  if (!closeFile(s.file, err)) {
    // What was linked straight to the output is a new file: removed, the
    // output is as it was.
    if (s.committed) ::unlink(s.output.c_str());
    s.committed = false;
    return CommitResult::kNotSaved;
  }
  if (!s.committed) {
    if (replacing != nullptr && !stillTheFile(s.output, replacing->identity, err))
      return CommitResult::kNotSaved;
    if (!replaceFile(s.temporary, s.output, err)) return CommitResult::kNotSaved;
    s.committed = true;
  }
  s.guard.reset();
  s.temporary.clear();
  const bool durable = syncFolder(s.folder, err);
  s.facts.interruption = hold.taken();
  return durable ? CommitResult::kSaved : CommitResult::kSavedNotDurable;
}

std::filesystem::path fullPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal();
}

}  // namespace plaxit
