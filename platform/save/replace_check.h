// The checks before a save: what would make a later save to an output path
// fail and can be known before any work is done.
#ifndef PLAXIT_PLATFORM_SAVE_REPLACE_CHECK_H_
#define PLAXIT_PLATFORM_SAVE_REPLACE_CHECK_H_

#include <cstdint>
#include <filesystem>

#include "platform/files.h"
#include "platform/save/file_lock.h"
#include "platform/save/output_name.h"
#include "platform/system_error.h"

namespace plaxit {

// Checks before any work is done what would make a later save of `size`
// bytes to `output`, a name of `name`'s kind, fail and can be known now: a
// directory at `output`, or anything else that is not a regular file (a
// device would be replaced by a plain file: as root, /dev/null itself), or
// at a typed name a link to one; a name too long for the file system; a
// folder that takes no new file; an older file at `output` that cannot be
// replaced (a sticky folder keeps another user's file; the immutable or
// append-only flag; on Windows the read-only attribute, or another program
// that holds it open, unless it is `replacing`); a name in /proc/PID/fd or
// /dev/fd, which stands for an open file of this process rather than a file
// a new one can replace; and less free space in the folder than `size`,
// unless the save is a copy of the open file `copied_from` that the folder
// can clone (its blocks are then shared, not copied). Creates nothing that
// outlives it. Sets `*links` to the number of other names (hard links) an
// older file at `output` has, which the new file will not have.
[[nodiscard]] bool checkCanReplace(const std::filesystem::path& output, OutputName name,
                                   std::int64_t size, const File* copied_from,
                                   const LockedFile* replacing, std::uint64_t* links,
                                   SystemError* err);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_REPLACE_CHECK_H_
