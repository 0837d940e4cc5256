// The exclusive lock on Windows: LockFileEx() on one byte far past the end,
// which a handle holds and which goes when that handle is closed.
#include "platform/save/exclusive_lock.h"

#include <windows.h>

#include "platform/windows/file_handle.h"
#include "platform/windows/windows_text.h"

namespace plaxit {

namespace {

// The lock is taken on one byte far beyond any level's end: Windows locks
// are mandatory, and a lock on the level's own bytes would stop this run's
// own read of them through another handle.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

}  // namespace

LockTry tryExclusiveLock(File& file, SystemError* err) {
  OVERLAPPED at = {};
  at.OffsetHigh = kLockOffsetHigh;
  if (LockFileEx(handleOf(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &at))
    return LockTry::kTaken;
  const DWORD code = GetLastError();
  *err = windowsError(code);
  return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? LockTry::kHeld
                                                                  : LockTry::kFailed;
}

}  // namespace plaxit
