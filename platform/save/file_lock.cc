// Waiting for the lock on a file that a save will replace, the same on
// every system; each half of the platform unit gives tryExclusiveLock().
#include "platform/save/file_lock.h"

#include <string>
#include <thread>
#include <utility>

#include "platform/paths.h"
#include "platform/save/exclusive_lock.h"

namespace plaxit {

bool lockForReplacing(const std::filesystem::path& path, std::chrono::milliseconds wait,
                      LockedFile* locked, SystemError* err) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // Each new try follows a save by another run, which put a new file at the
  // name: with many runs at once, one may find a new file after each save
  // before its own. So the tries end with the wait, not after a count; one
  // more is always allowed, so that a run that does not wait still takes
  // the file another run has just put in place.
  for (int opening = 0;; ++opening) {
    if (opening > 1 && std::chrono::steady_clock::now() >= deadline) {
      *err = {ErrorKind::kLocked, 0, "other programs replaced it again and again"};
      return false;
    }
    LockedFile candidate;
    candidate.path = linkTarget(path);
    FileFacts facts;
    // Opened as a reader is: the file stays readable by others (on POSIX
    // also writable and replaceable), who wait for the lock where they
    // take it. The lock is the file's, not the name's: taken by each run
    // that opens it.
    if (!openForReading(candidate.path, &candidate.file, &facts, err)) return false;
    for (;;) {
      const LockTry tried = tryExclusiveLock(candidate.file, err);
      if (tried == LockTry::kTaken) break;
      if (tried == LockTry::kFailed) return false;
      if (std::chrono::steady_clock::now() >= deadline) {
        *err = {ErrorKind::kLocked, err->code,
                "another program is saving it, and did not finish within " +
                    std::to_string(wait.count() / 1000) + "." +
                    std::to_string(wait.count() % 1000 / 100) + " s (see --wait)"};
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FileIdentity opened, named;
    if (!identityOfOpen(candidate.file, &opened, err)) return false;
    // The run before may have put a new file in the place of this one.
    if (!identityAt(candidate.path, &named) || named.device != opened.device ||
        named.number != opened.number)
      continue;
    candidate.identity = opened;
    *locked = std::move(candidate);
    return true;
  }
}

}  // namespace plaxit
