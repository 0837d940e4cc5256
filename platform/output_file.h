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
#include "platform/files.h"
#include "platform/system_error.h"

namespace plaxit {

// Read and write for all, within the umask: the permission bits of an
// output that copies no file's bits.
inline constexpr std::filesystem::perms kNewFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::group_write |
    std::filesystem::perms::others_read | std::filesystem::perms::others_write;

// Makes sure, before the user spends time on edits, that a save of `size`
// bytes to `path` will work as far as can be known now (see
// checkCanReplace() in platform/files.h for what is checked, and for
// `replacing` and `*links`). Creates nothing. Returns false and sets `*err`
// to the cause.
bool checkCanSave(const std::filesystem::path& path, std::int64_t size,
                  const LockedFile* replacing, std::uint64_t* links, SystemError* err);

// How a save ended, as its callers decide by it: the outcome, the cause
// unless it is kSaved, and what the save learnt on its way.
struct SaveResult {
  CommitResult outcome = CommitResult::kNotSaved;
  SystemError error;
  SaveFacts facts;

  bool written() const { return outcome != CommitResult::kNotSaved; }
};

// The text that follows the path in the error line: for a failed check
// "cannot be written: REASON"; for a save that is not kSaved "cannot be
// written: REASON" when the output is as it was, or "was written, but ..."
// when the new file is in place but its name may not outlast a crash.
std::string checkFailureText(const SystemError& error);
std::string saveFailureText(const SaveResult& result);

// Writes the `size` bytes at `bytes` as the file at `path`, creating it or
// replacing an older one, and returns once the new file is on the disk
// under its name. The new file stays invisible until it is complete. A
// symbolic link at `path` stays: the file it names is replaced. A new file
// gets `permissions` (within the umask), one that replaces an older file
// that file's mode, owner and group (see OutputFile::create()). With
// `replacing`, the save replaces that locked file, and nothing is saved
// when another program changed it meanwhile (see OutputFile::commit()).
// With `written`, the memory of what has been written goes back to the
// system as the rest is written, for the file's own cache to take.
// REQUIRES: `written`, if given, holds the `size` bytes at `bytes`.
SaveResult saveFile(const unsigned char* bytes, std::size_t size,
                    std::filesystem::perms permissions, const std::filesystem::path& path,
                    FileMemory* written, LockedFile* replacing);

// saveFile() for text made in memory, with kNewFilePermissions.
SaveResult saveBytes(std::string_view bytes, const std::filesystem::path& path);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_OUTPUT_FILE_H_
