// The lock that the saves of an output made from a level share, so that a
// run that compares the output with the level and then replaces it does
// both while no other such run writes it: the output's own lock where a
// file stands there, and otherwise the level's, which stands in for an
// output that does not exist yet.
#ifndef PLAXIT_PLATFORM_SAVE_OUTPUT_LOCK_H_
#define PLAXIT_PLATFORM_SAVE_OUTPUT_LOCK_H_

#include <chrono>
#include <filesystem>

#include "platform/save/file_lock.h"
#include "platform/system_error.h"

namespace plaxit {

// Takes the lock of `output`, a name of `name`'s kind, made from the level
// at `level`: where a file stands at `output` (through its links), that
// file's lock, as lockForReplacing() takes it (Replaces::kTheLockedFile).
// Where none does, the lock of `level`, with `path` set to `output` and
// Replaces::kNothing; once that is taken, `output` is looked at again, and
// a file that appeared there meanwhile is locked instead. The lock is taken through a
// descriptor opened for reading, so a level or an output that the user may
// read but not write is locked all the same. Waits up to `wait` in all.
// Fails as lockForReplacing() does.
[[nodiscard]] bool lockOutput(const std::filesystem::path& output, OutputName name,
                              const std::filesystem::path& level,
                              std::chrono::milliseconds wait, LockedFile* locked,
                              SystemError* err);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_OUTPUT_LOCK_H_
