// Saving an output file (the edited copy of a level, a map) the way careful
// tools save: checked before any work is done, written where a failure or a
// killed process leaves nothing behind, flushed to the disk, and put in
// place of an older file in one step.
#ifndef PLAXIT_PLATFORM_OUTPUT_FILE_H_
#define PLAXIT_PLATFORM_OUTPUT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_memory.h"

namespace plaxit {

// Read and write for all, within the umask: the permission bits of an
// output that copies no file's bits.
inline constexpr std::filesystem::perms kNewFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::group_write |
    std::filesystem::perms::others_read | std::filesystem::perms::others_write;

// Makes sure, before the user spends time on edits, that a save of `size`
// bytes to `path` will work as far as can be known now (see
// checkCanReplace() in platform/files.h for what is checked). Creates
// nothing. Returns false and sets `*err` to the reason, the text that
// follows the path in the error line ("cannot be written: it is a
// directory").
bool checkCanSave(const std::filesystem::path& path, std::int64_t size, std::string* err);

// Writes the `size` bytes at `bytes` as the file at `path`, creating it or
// replacing an older one, with `permissions` (within the umask), and
// returns once the new file is on the disk under its name. The new file
// stays invisible until it is complete; a link at `path` is replaced, not
// written through. With `written`, the memory of what has been written
// goes back to the system as the rest is written, for the file's own cache
// to take. REQUIRES: `written`, if given, holds the `size` bytes at `bytes`.
// On failure returns false and sets `*err` to the text that follows the
// path in the error line: "cannot be written: REASON" when the output is
// as it was (an older file stays), or "was written, but ..." when the new
// file is in place but its name may not outlast a crash.
bool saveFile(const unsigned char* bytes, std::size_t size,
              std::filesystem::perms permissions, const std::filesystem::path& path,
              FileMemory* written, std::string* err);

// saveFile() for text made in memory, with kNewFilePermissions.
bool saveBytes(std::string_view bytes, const std::filesystem::path& path, std::string* err);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_OUTPUT_FILE_H_
