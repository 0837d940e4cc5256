// Waiting for the lock on a file that a save will replace, the same on
// every system; each half of the platform unit gives tryExclusiveLock().
#include "platform/save/file_lock.h"

#include <string>
#include <thread>
#include <utility>

#include "platform/save/exclusive_lock.h"

namespace plaxit {

namespace {

SystemError lockedError(std::chrono::milliseconds wait, long code) {
  return {ErrorKind::kLocked, code,
          "another program is saving it, and did not finish within " +
              std::to_string(wait.count() / 1000) + "." +
              std::to_string(wait.count() % 1000 / 100) + " s (see --wait)"};
}

}  // namespace

bool lockForReplacing(const std::filesystem::path& path, OutputName name,
                      std::chrono::milliseconds wait, LockedFile* locked, SystemError* err) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // Each new try follows a rename by another run, which held the lock until
  // then: like the waits for the lock, the tries end with the wait, however
  // many runs take their turn before this one. One more is always allowed,
  // so that a run that does not wait still takes the file another run has
  // just put in place.
  for (int opening = 0;; ++opening) {
    LockedFile candidate;
    candidate.path = savedPath(path, name);
    FileFacts facts;
    // The lock is the file's, not the name's: taken by each run that opens
    // it. The file stays readable by others (on POSIX also writable and
    // replaceable), who wait for the lock where they take it.
    if (!openForLocking(candidate.path, &candidate.file, &facts, err)) return false;
    for (;;) {
      const LockTry tried = tryExclusiveLock(candidate.file, err);
      if (tried == LockTry::kTaken) break;
      if (tried == LockTry::kFailed) return false;
      if (std::chrono::steady_clock::now() >= deadline) {
        *err = lockedError(wait, err->code);
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FileIdentity opened, named;
    if (!identityOfOpen(candidate.file, &opened, err)) return false;
    // The run before may have put a new file in the place of this one.
    if (identityAt(candidate.path, &named) && named.device == opened.device &&
        named.number == opened.number) {
      candidate.identity = opened;
      *locked = std::move(candidate);
      return true;
    }
    if (opening > 0 && std::chrono::steady_clock::now() >= deadline) {
      *err = lockedError(wait, 0);
      return false;
    }
  }
}

}  // namespace plaxit
