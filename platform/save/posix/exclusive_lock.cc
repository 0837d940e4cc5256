// The exclusive lock on POSIX systems: flock(), which a process's open file
// holds and which goes when that file is closed.
#include "platform/save/exclusive_lock.h"

#include <sys/file.h>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/posix_error.h"

namespace plaxit {

LockTry tryExclusiveLock(File& file, SystemError* err) {
  for (;;) {
    if (::flock(fdOf(file), LOCK_EX | LOCK_NB) == 0) return LockTry::kTaken;
    if (errno == EINTR) continue;
    failed(err);
    return errno == EWOULDBLOCK ? LockTry::kHeld : LockTry::kFailed;
  }
}

}  // namespace plaxit
