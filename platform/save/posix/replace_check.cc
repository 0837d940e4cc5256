// The checks before a save on POSIX systems: the output's name and folder,
// an older file there, and the free space.
#include "platform/save/replace_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <string>
#include <system_error>
#include <vector>

#include "platform/check_errors.h"
#include "platform/interrupts.h"
#include "platform/paths.h"
#include "platform/posix/file_descriptor.h"
#include "platform/posix/posix_error.h"
#include "platform/save/posix/temporary_file.h"

namespace plaxit {

namespace {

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

// Whether the new file `file` can share the blocks of the open file
// `source` (Linux: XFS with reflink, btrfs), as a copy of it does when it
// clones it: tried on the source's first block.
bool clonesFrom(const File& file, const File& source) {
#if defined(__linux__) && defined(FICLONERANGE)
  struct stat info;
  if (::fstat(fdOf(file), &info) != 0) return false;
  // A range ends on a block's end or at the end of the source; 0 is to
  // its end, for a source of less than a block.
  struct stat source_info;
  if (::fstat(fdOf(source), &source_info) != 0) return false;
  file_clone_range range = {};
  range.src_fd = fdOf(source);
  range.src_length = source_info.st_size > info.st_blksize
                         ? static_cast<std::uint64_t>(info.st_blksize)
                         : 0;
  return ::ioctl(fdOf(file), FICLONERANGE, &range) == 0;
#else
  (void)file;
  (void)source;
  return false;
#endif
}

// Whether a new file can be made in `folder`: an unnamed one, which leaves
// nothing behind, or one under a temporary name, removed again. Sets
// `*clones` to whether such a file can share the blocks of `copied_from`,
// when given.
bool folderTakesANewFile(const std::filesystem::path& output,
                         const std::filesystem::path& folder, const File* copied_from,
                         bool* clones, SystemError* err) {
  *clones = false;
  File probe;
  bool supported = false;
  if (openUnnamed(folder, 0600, &probe, &supported, err)) {
    *clones = copied_from != nullptr && clonesFrom(probe, *copied_from);
    return closeFile(probe, err);
  }
  if (supported) return false;
  // An interruption waits until the test file is gone again, then ends the
  // process as it would have: it leaves nothing behind.
  HoldInterrupts hold;
  std::filesystem::path temporary;
  if (!createTemporaryBeside(output, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write,
                             &temporary, &probe, err))
    return false;
  *clones = copied_from != nullptr && clonesFrom(probe, *copied_from);
  const bool closed = closeFile(probe, err);
  if (::unlink(temporary.c_str()) != 0) {
    *err = errnoError(errno);
    err->reason = "its folder keeps a test file: " + temporary.native() + ": " + err->reason;
    return false;
  }
  return closed;
}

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

bool checkCanReplace(const std::filesystem::path& output, OutputName name, std::int64_t size,
                     const File* copied_from, const LockedFile* replacing,
                     std::uint64_t* links, SystemError* err) {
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
  const bool is_link = exists && S_ISLNK(older.st_mode);
  if (is_link && name == OutputName::kTyped) {
    // A device, a pipe or a socket would be replaced by a plain file; so
    // would the file a typed link names, were it one (/dev/stdout). A link
    // to a regular file, or to nothing, is replaced as a file is.
    struct stat target;
    if (::stat(output.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
      *err = notRegularFileError();
      err->reason = "it is a link to something that is not a regular file";
      return false;
    }
    // A link to a file: the save writes that file's name, in its folder.
    if (linkTarget(output) != output)
      return checkCanReplace(linkTarget(output), name, size, copied_from, replacing, links,
                             err);
  } else if (exists && !is_link && !S_ISREG(older.st_mode)) {
    // As root, /dev/null itself would be replaced.
    *err = notRegularFileError();
    return false;
  }
  // A link at a derived name is replaced as a file is; what it names is
  // never looked at.
  bool clones = false;
  if (!folderTakesANewFile(output, folder, copied_from, &clones, err)) return false;
  if (exists && !olderFileCanBeReplaced(output, folder, older, err)) return false;
  if (exists) *links = older.st_nlink - 1;
  struct statvfs space;
  // A clone takes no room for the bytes it shares; the few that the save
  // writes over it are left to the save itself.
  if (size > 0 && !clones && ::statvfs(folder.c_str(), &space) == 0) {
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

}  // namespace plaxit
