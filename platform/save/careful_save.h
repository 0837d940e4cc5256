// Saving an output file (the edited copy of a level, a map) the way careful
// tools save: checked before any work is done, written where a failure or a
// killed process leaves nothing behind, flushed to the disk, and put in
// place of an older file in one step.
#ifndef PLAXIT_PLATFORM_SAVE_CAREFUL_SAVE_H_
#define PLAXIT_PLATFORM_SAVE_CAREFUL_SAVE_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"
#include "platform/file_memory.h"
#include "platform/files.h"
#include "platform/save/file_lock.h"
#include "platform/save/output_file.h"
#include "platform/save/output_name.h"
#include "platform/system_error.h"

namespace plaxit {

// Read and write for all, within the umask: the permission bits of an
// output that copies no file's bits.
inline constexpr std::filesystem::perms kNewFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::group_write |
    std::filesystem::perms::others_read | std::filesystem::perms::others_write;

// Makes sure, before the user spends time on edits, that a save of `size`
// bytes to `path`, a name of `name`'s kind, will work as far as can be
// known now (see checkCanReplace() in platform/save/replace_check.h for
// what is checked, and for `copied_from`, `replacing` and `*links`).
// Creates nothing. Returns false and sets `*err` to the cause.
[[nodiscard]] bool checkCanSave(const std::filesystem::path& path, OutputName name,
                                std::int64_t size, const File* copied_from,
                                const LockedFile* replacing, std::uint64_t* links,
                                SystemError* err);

// How a save ended, as its callers decide by it: the outcome, the cause
// unless it is kSaved, and what the save learnt on its way.
struct [[nodiscard]] SaveResult {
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
// symbolic link at `path` is followed where `name` is typed (it stays, and
// the file it names is replaced), and replaced itself where `name` is
// derived, leaving what it names alone (see OutputName). A new file
// gets `permissions` (within the umask), one that replaces an older file
// that file's mode, owner and group (see OutputFile::create()). With
// `replacing`, the save goes to its path, and nothing is saved where the
// file there is not what replacing->replaces allows: another program
// changed the locked file, or created one where none stood (see
// OutputFile::commit()).
// With `written`, the memory of what has been written goes back to the
// system as the rest is written, for the file's own cache to take.
// REQUIRES: `written`, if given, holds the `size` bytes at `bytes`.
SaveResult saveFile(const unsigned char* bytes, std::size_t size,
                    std::filesystem::perms permissions, const std::filesystem::path& path,
                    OutputName name, FileMemory* written, LockedFile* replacing);

// A run of bytes of a file.
struct ByteSpan {
  std::int64_t offset;
  std::int64_t size;
};

// The file a new one is a copy of, with a few bytes changed: the source
// file, open for reading, and its bytes as this program holds them (a
// mapping of it, with the changes made in this program's own pages).
struct CopiedFile {
  File file;
  FileMemory bytes;
  std::size_t size = 0;
  // The source as it was before its bytes were taken, its size among them:
  // a copy made later of a file that changed meanwhile would mix two files,
  // or be cut short.
  FileIdentity identity;
};

// saveFile() for a file that is `source` with the bytes in `changed`
// changed (as `source.bytes` holds them): the new file is made by
// OutputFile::copyFrom(), by `ways`, and only the changed bytes are written
// over it; where the system copies nothing, every byte is written, as
// saveFile() writes them. A source that changed since it was read is
// ErrorKind::kChanged, and nothing is saved. The source is closed, and its
// mapping dropped, before the new file takes its name: Windows replaces no
// file that is open or mapped. REQUIRES: every span in `changed` lies within
// the source's size.
SaveResult saveCopy(CopiedFile source, const std::vector<ByteSpan>& changed,
                    std::filesystem::perms permissions, const std::filesystem::path& path,
                    OutputName name, LockedFile* replacing, CopyWays ways = {});

// saveFile() for text made in memory, with kNewFilePermissions.
SaveResult saveBytes(std::string_view bytes, const std::filesystem::path& path,
                     OutputName name);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_CAREFUL_SAVE_H_
