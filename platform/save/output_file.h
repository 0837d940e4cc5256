// The life of a new output file: created where nothing of it shows, written,
// filled by a copy the system makes, patched, and committed under the
// output's name in one step, or dropped leaving nothing behind.
#ifndef PLAXIT_PLATFORM_SAVE_OUTPUT_FILE_H_
#define PLAXIT_PLATFORM_SAVE_OUTPUT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/files.h"
#include "platform/save/file_lock.h"
#include "platform/system_error.h"

namespace plaxit {

enum class [[nodiscard]] CommitResult {
  kNotSaved,         // nothing changed at the output; an older file stays
  kSaved,            // the new file is in place, and its name on the disk
  kSavedNotDurable,  // the new file is in place, but the folder's sync
                     // failed: a crash may still bring back the older one
};

// How OutputFile::copyFrom() gave the new file its bytes.
enum class CopyWay {
  kNone,        // it did not: the caller writes them
  kClone,       // a clone that shares the source's blocks (FICLONE)
  kKernelCopy,  // the system copied them (copy_file_range)
};

// The ways copyFrom() may take, for tests that try each.
struct CopyWays {
  bool clone = true;
  bool kernel_copy = true;
};

// What a save learnt about the file it replaced.
struct SaveFacts {
  bool replaced_older = false;  // an older file (or a link) stood at the output
  // A symbolic link stood at the output's name, and the new file replaced
  // it: the file it named was left alone.
  bool replaced_link = false;
  CopyWay copy_way = CopyWay::kNone;
  // The older file's owner and group, which the new file gets where the
  // system lets this process give them (its mode it always gets).
  bool owner_kept = true;
  bool group_kept = true;
};

// A new file being written for an output path, invisible until commit()
// names it: on Linux an unnamed file (O_TMPFILE) in the output's folder, on
// Windows a temporary file whose delete disposition stays set until it is
// complete. So a process killed at any moment of the writing leaves nothing
// behind. Where the file system has neither, it is a temporary file beside
// the output, created exclusively under a short name, that an interruption
// (Ctrl-C, SIGTERM and the like) removes. Dropped without a commit, it
// leaves nothing either.
class OutputFile {
 public:
  OutputFile();
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the new file for `output` with `permissions` (within the umask;
  // ignored on Windows). Where an older file stands at `output`, the new
  // file gets its mode exactly instead, and its owner and group where the
  // system allows (see facts()); where a symbolic link stands there, the
  // new file will replace the link, with `permissions`. An older file that
  // cannot be looked at (an I/O error) fails it: the new file would lose
  // that file's identity. REQUIRES: called once.
  [[nodiscard]] bool create(const std::filesystem::path& output,
                            std::filesystem::perms permissions, SystemError* err);

  // Writes all `count` bytes. REQUIRES: create() succeeded.
  [[nodiscard]] bool write(const unsigned char* bytes, std::size_t count, SystemError* err);

  // Gives the new file the first `size` bytes of the open file `source`
  // without passing them through this program: as a clone that shares the
  // source's blocks where the file system can (Linux: FICLONE on XFS with
  // reflink or btrfs; only the blocks written later are new), else by the
  // system's own copy (copy_file_range). Sets `*way` to the way taken, and
  // to CopyWay::kNone, with nothing written, where the system or the file
  // systems have neither (Windows: cloning on ReFS is not tried), or where
  // the system's copy copies nothing at all (some file systems say so for
  // some files, and cp then writes the bytes itself). A source that ends
  // later, before `size`, is ErrorKind::kTruncated. REQUIRES: create()
  // succeeded, and nothing was written yet.
  [[nodiscard]] bool copyFrom(const File& source, std::int64_t size, CopyWays ways,
                              CopyWay* way, SystemError* err);

  // Writes all `count` bytes at `offset`. REQUIRES: create() succeeded.
  [[nodiscard]] bool writeAt(std::int64_t offset, const unsigned char* bytes,
                             std::size_t count, SystemError* err);

  // Flushes the file to the disk and gives it the output's name, replacing
  // an older file there in one step; then makes the new name durable.
  // Naming, replacing and the folder's sync run with interruptions held
  // back; only a process killed outright between naming and replacing can
  // leave a temporary name behind. Once the new file is in place the run's
  // work is done, and the hold lasts to the end of the process: no
  // interruption can then end it as if nothing were written (see
  // HoldInterrupts::keepToTheEnd()). With `replacing`, what stands at the
  // output is what replacing->replaces allows, or nothing is saved
  // (ErrorKind::kChanged): that locked file, unchanged; no file at all, the
  // new one then named where none stands in one step that no file created
  // meanwhile slips into; or any file. On Windows its lock is let go just
  // before the rename, which an open file would stop. Sets `*err`
  // unless it returns kSaved. REQUIRES: create() succeeded; called once.
  CommitResult commit(LockedFile* replacing, SystemError* err);

  // What create() and commit() learnt.
  const SaveFacts& facts() const;

  struct State;  // the platform's own

 private:
  std::unique_ptr<State> state_;
};

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_OUTPUT_FILE_H_
