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
#include "platform/paths.h"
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

}  // namespace plaxit
