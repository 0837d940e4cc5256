// errno as a SystemError, for the POSIX half of the platform unit.
#ifndef PLAXIT_PLATFORM_POSIX_POSIX_ERROR_H_
#define PLAXIT_PLATFORM_POSIX_POSIX_ERROR_H_

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/system_error.h"

namespace plaxit {

inline ErrorKind kindOfErrno(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      return ErrorKind::kNotFound;
    case EACCES:
    case EPERM:
      return ErrorKind::kNoPermission;
    case EISDIR:
      return ErrorKind::kIsDirectory;
    case ENAMETOOLONG:
      return ErrorKind::kNameTooLong;
    case ENOSPC:
    case EDQUOT:
      return ErrorKind::kNoSpace;
    case EROFS:
      return ErrorKind::kReadOnlyFileSystem;
    case EPIPE:
      return ErrorKind::kBrokenPipe;
    case EFBIG:
      return ErrorKind::kTooLarge;
    default:
      return ErrorKind::kOther;
  }
}

inline SystemError errnoError(int error_number) {
  return {kindOfErrno(error_number), error_number,
          std::generic_category().message(error_number)};
}

// Sets `*err` from errno and returns false, for `return failed(err);`.
inline bool failed(SystemError* err) {
  *err = errnoError(errno);
  return false;
}

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_POSIX_POSIX_ERROR_H_
