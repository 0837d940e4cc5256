// How the platform unit reports a failure: a kind that callers decide by,
// the system's own code beside it, and a text for the user. Callers never
// read the text to decide what happened.
#ifndef PLAXIT_PLATFORM_SYSTEM_ERROR_H_
#define PLAXIT_PLATFORM_SYSTEM_ERROR_H_

#include <string>

namespace plaxit {

enum class ErrorKind {
  kNone,
  kNotFound,            // no such file or folder
  kNoPermission,        // not allowed by permissions or the system
  kIsDirectory,         // a folder stands where a file is wanted
  kNotRegularFile,      // a pipe, a device, a socket
  kNameTooLong,         // a name or path too long for the file system
  kNoSpace,             // the disk (or the user's quota) is full
  kReadOnlyFileSystem,  // the whole file system takes no writes
  kReadOnlyFile,        // Windows: the file's read-only attribute
  kImmutable,           // Linux: the file's immutable or append-only flag
  kOwnedByOther,        // a sticky folder keeps another user's file
  kInUse,               // Windows: another program holds the file open
  kBrokenPipe,          // the reader of a pipe has gone
  kTooLarge,            // larger than the program or the system handles
  kNoMemory,            // the program's memory cannot hold it
  kTruncated,           // a file that ended before the size it had
  kLocked,              // another run held the file's lock past the wait
  kChanged,             // the file at a name changed while the program worked
  kFileDescriptor,      // a name of an open file (/proc/self/fd/N, /dev/fd/N)
  kOther,
};

struct [[nodiscard]] SystemError {
  ErrorKind kind = ErrorKind::kNone;
  // errno on POSIX, GetLastError() on Windows; 0 for a cause that a check
  // found without a failing call.
  long code = 0;
  // UTF-8, for the user: the system's text ("Permission denied"), or what
  // the check found ("it is a directory").
  std::string reason;
};

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SYSTEM_ERROR_H_
