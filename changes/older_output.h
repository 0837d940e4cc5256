// What an older output holds that a new save from the same level would not
// carry: plaxit writes its output from the level whatever stands there, and
// keeps an older output that holds other changes as a numbered backup.
#ifndef PLAXIT_CHANGES_OLDER_OUTPUT_H_
#define PLAXIT_CHANGES_OLDER_OUTPUT_H_

#include <cstddef>
#include <filesystem>

namespace plaxit {

// Whether the file at `older` holds changes that the `size` bytes at
// `bytes`, a new output made from the level at `level`, do not carry: a
// byte where it differs both from the level and from the new bytes, or
// another length. False where no regular file stands at `older`, and
// where a symbolic link does: the save replaces the link and leaves the
// file it names as it is, so nothing is lost (and a link planted there
// gets no copy of what it names beside the level). An
// older output that cannot be read counts as holding such changes (kept,
// rather than lost unseen); where the level cannot be read any more, every
// byte that differs from the new bytes counts.
bool holdsChangesNotCarried(const std::filesystem::path& older,
                            const std::filesystem::path& level, const unsigned char* bytes,
                            std::size_t size);

}  // namespace plaxit

#endif  // PLAXIT_CHANGES_OLDER_OUTPUT_H_
