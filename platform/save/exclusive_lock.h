// The exclusive lock that the saves of a file share, tried once with the
// system's own call; platform/save/file_lock.h waits for it. For the
// platform's own code.
#ifndef PLAXIT_PLATFORM_SAVE_EXCLUSIVE_LOCK_H_
#define PLAXIT_PLATFORM_SAVE_EXCLUSIVE_LOCK_H_

#include "platform/files.h"
#include "platform/system_error.h"

namespace plaxit {

// What tryExclusiveLock() found.
enum class [[nodiscard]] LockTry {
  kTaken,   // the lock is this process's now
  kHeld,    // another process holds it; `*err` has the system's code
  kFailed,  // the call failed; `*err` says why
};

// Tries once to take the exclusive lock on `file` (flock() on POSIX,
// LockFileEx() on one byte far past the end on Windows), without waiting.
// Each half of the platform unit has its own.
LockTry tryExclusiveLock(File& file, SystemError* err);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_EXCLUSIVE_LOCK_H_
