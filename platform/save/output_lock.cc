// The lock that the saves of an output made from a level share; more in
// output_lock.h.
#include "platform/save/output_lock.h"

#include <algorithm>
#include <utility>

#include "platform/file_identity.h"

namespace plaxit {

bool lockOutput(const std::filesystem::path& output, OutputName name,
                const std::filesystem::path& level, std::chrono::milliseconds wait,
                LockedFile* locked, SystemError* err) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + wait;
  const auto left = [deadline] {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
  };
  // Each new round follows a file that came or went at `output` while this
  // run waited; one more round is always allowed, later ones within the
  // wait.
  for (int round = 0;; ++round) {
    if (round > 1 && Clock::now() >= deadline) {
      *err = {ErrorKind::kLocked, 0, "other programs created and removed it again and again"};
      return false;
    }
    FileIdentity there;
    if (identityAt(output, &there)) {
      if (lockForReplacing(output, name, left(), locked, err)) return true;
      // Gone between the look and the lock: looked at again.
      if (err->kind != ErrorKind::kNotFound) return false;
      continue;
    }
    LockedFile stand_in;
    // The level's own lock, through its links, as a save in place takes it.
    if (!lockForReplacing(level, OutputName::kTyped, left(), &stand_in, err)) return false;
    // A run that held the level's lock may have created the output.
    if (identityAt(output, &there)) continue;
    stand_in.path = output;
    stand_in.identity = FileIdentity();
    stand_in.replaces = Replaces::kNothing;
    *locked = std::move(stand_in);
    return true;
  }
}

}  // namespace plaxit
