// The identity of a file on POSIX systems: its device and inode, size,
// modification time and change time, as stat() tells them.
#include "platform/file_identity.h"

#include <sys/stat.h>
#include <time.h>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/posix_error.h"

namespace plaxit {

namespace {

std::int64_t nanoseconds(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileIdentity identityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size), nanoseconds(info.st_mtim),
          nanoseconds(info.st_ctim)};
}

}  // namespace

bool identityOfOpen(const File& file, FileIdentity* identity, SystemError* err) {
  struct stat info;
  if (::fstat(fdOf(file), &info) != 0) return failed(err);
  *identity = identityOf(info);
  return true;
}

bool identityAt(const std::filesystem::path& path, FileIdentity* identity) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return false;
  *identity = identityOf(info);
  return true;
}

}  // namespace plaxit
