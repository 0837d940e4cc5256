// What a path names on POSIX systems: the file behind its symbolic links;
// the name opened is the name given.
#include "platform/paths.h"

#include <sys/stat.h>

#include <system_error>

namespace plaxit {

std::filesystem::path linkTarget(const std::filesystem::path& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::canonical(path, ec);
  return ec ? path : target;
}

std::filesystem::path pathAsOpened(const std::filesystem::path& path) { return path; }

}  // namespace plaxit
