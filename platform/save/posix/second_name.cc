// A second name for a file on POSIX systems: linkat(), following a link at
// the file's name to the file it names.
#include "platform/save/second_name.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/posix_error.h"

namespace plaxit {

NameTry addSecondName(const std::filesystem::path& file, const std::filesystem::path& name,
                      SystemError* err) {
  if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return NameTry::kNamed;
  const int error_number = errno;
  *err = errnoError(error_number);
  switch (error_number) {
    case EEXIST:
      return NameTry::kTaken;
    // FAT says EPERM; a kernel that keeps users from linking files of
    // others (protected_hardlinks) says it too, and a copy serves there as
    // well, as it does for a file behind a link to another file system.
    case EPERM:
    case EOPNOTSUPP:
    case EMLINK:
    case ENOSYS:
    case EXDEV:
      return NameTry::kUnsupported;
    default:
      return NameTry::kFailed;
  }
}

}  // namespace plaxit
