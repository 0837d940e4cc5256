// The life of a new output file on Windows: a file under a temporary name
// beside the output, marked for deletion until it is complete, flushed, and
// renamed over the output with the rename written through to the disk.
#include "platform/save/output_file.h"

#include <windows.h>

#include <optional>

#include "platform/check_errors.h"
#include "platform/file_identity.h"
#include "platform/interrupts.h"
#include "platform/save/windows/temporary_file.h"
#include "platform/windows/file_handle.h"
#include "platform/windows/windows_text.h"

namespace plaxit {

namespace {

void removeFile(const std::filesystem::path& path) { DeleteFileW(systemPath(path).c_str()); }

// Whether a symbolic link stands at `path`, whose attributes are
// `attributes`: a reparse point of the symbolic link's tag, not another
// kind (a junction, a file of a cloud folder).
bool isSymbolicLink(const std::filesystem::path& path, DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(systemPath(path).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return found.dwReserved0 == IO_REPARSE_TAG_SYMLINK;
}

// Marks an open file for deletion when its last handle closes, or takes the
// mark back.
bool setDeleteOnClose(File& file, bool remove) {
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return SetFileInformationByHandle(handleOf(file), FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

}  // namespace

struct OutputFile::State {
  File file;
  std::filesystem::path output;
  std::filesystem::path temporary;
  // True while the system is to delete the file as it closes; without that
  // mark (a file system that does not take it), `guard` removes it on an
  // interruption.
  bool delete_on_close = false;
  std::optional<RemoveOnInterrupt> guard;
  bool committed = false;
  SaveFacts facts;

  ~State() {
    if (committed) return;
    SystemError ignored;
    // Dropped without a commit: the file goes, and no one is told of a
    // close that failed.
    if (file.isOpen()) (void)closeFile(file, &ignored);
    if (!delete_on_close && !temporary.empty()) removeFile(temporary);
  }
};

OutputFile::OutputFile() = default;
OutputFile::~OutputFile() = default;

const SaveFacts& OutputFile::facts() const { return state_->facts; }

bool OutputFile::create(const std::filesystem::path& output, std::filesystem::perms,
                        SystemError* err) {
  state_ = std::make_unique<State>();
  state_->output = output;
  // The rename keeps what Windows keeps of a file's identity; its access
  // list comes from the folder, as for any new file.
  const DWORD attributes = GetFileAttributesW(systemPath(output).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND &&
      GetLastError() != ERROR_PATH_NOT_FOUND)
    return failed(err);
  state_->facts.replaced_older = attributes != INVALID_FILE_ATTRIBUTES &&
                                 !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  state_->facts.replaced_link = isSymbolicLink(output, attributes);
  if (!createTemporaryBeside(output, FILE_ATTRIBUTE_NORMAL, &state_->temporary,
                             &state_->file, err)) {
    state_->temporary.clear();
    return false;
  }
  state_->delete_on_close = setDeleteOnClose(state_->file, true);
  if (!state_->delete_on_close) state_->guard.emplace(state_->temporary);
  return true;
}

bool OutputFile::write(const unsigned char* bytes, std::size_t count, SystemError* err) {
  return writeAll(state_->file, bytes, count, err);
}

// Cloning (FSCTL_DUPLICATE_EXTENTS_TO_FILE) works only on ReFS, which the
// players' machines do not have; CopyFileEx would make a new file, not
// fill this one. So the caller writes the bytes.
bool OutputFile::copyFrom(const File&, std::int64_t, CopyWays, CopyWay* way, SystemError*) {
  *way = CopyWay::kNone;
  return true;
}

bool OutputFile::writeAt(std::int64_t offset, const unsigned char* bytes, std::size_t count,
                         SystemError* err) {
  while (count > 0) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    const DWORD piece = static_cast<DWORD>(count < kMaxPiece ? count : kMaxPiece);
    DWORD n = 0;
    if (!WriteFile(handleOf(state_->file), bytes, piece, &n, &at)) return failed(err);
    bytes += n;
    offset += n;
    count -= n;
  }
  return true;
}

CommitResult OutputFile::commit(LockedFile* replacing, SystemError* err) {
  State& s = *state_;
  if (!FlushFileBuffers(handleOf(s.file))) {
    failed(err);
    return CommitResult::kNotSaved;
  }
  // Armed before the hold, so that the hold's handler comes first and an
  // interruption during it removes nothing.
  if (s.delete_on_close) s.guard.emplace(s.temporary);
  // From here to the rename an interruption waits: the save is then done,
  // or was never seen.
  HoldInterrupts hold;
  if (s.delete_on_close) {
    if (!setDeleteOnClose(s.file, false)) {
      failed(err);
      return CommitResult::kNotSaved;
    }
    s.delete_on_close = false;
  }
  if (!closeFile(s.file, err)) return CommitResult::kNotSaved;
  const Replaces replaces = replacing != nullptr ? replacing->replaces : Replaces::kAnyFile;
  if (replacing != nullptr) {
    FileIdentity now;
    if (replaces == Replaces::kTheLockedFile &&
        (!identityAt(s.output, &now) || !(now == replacing->identity))) {
      *err = changedMeanwhileError();
      return CommitResult::kNotSaved;
    }
    // An open file cannot be replaced: the lock goes with the handle. A
    // close that failed is no reason to stop: the rename below tells
    // whether the file can be replaced. (A lock that stands in for an
    // output not there yet is another file's; the runs that take it next
    // find the output, or refuse to replace what appeared.)
    SystemError ignored;
    (void)closeFile(replacing->file, &ignored);
  }
  if (replaces == Replaces::kNothing) {
    // Without MOVEFILE_REPLACE_EXISTING the rename fails where a file
    // appeared at the output meanwhile; it returns once it is on the disk.
    if (!MoveFileExW(systemPath(s.temporary).c_str(), systemPath(s.output).c_str(),
                     MOVEFILE_WRITE_THROUGH)) {
      const DWORD code = GetLastError();
      if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
        *err = createdMeanwhileError(static_cast<long>(code));
      else
        *err = windowsError(code);
      // Refused: the temporary file goes now, as the unnamed one on POSIX
      // never appeared, not only once this OutputFile is dropped.
      removeFile(s.temporary);
      s.temporary.clear();
      return CommitResult::kNotSaved;
    }
  } else if (!replaceFile(s.temporary, s.output, err)) {
    return CommitResult::kNotSaved;
  }
  s.committed = true;
  // The new file is in place: the run's work is done, and an interruption
  // from here on ends nothing.
  hold.keepToTheEnd();
  s.guard.reset();
  // MoveFileExW with MOVEFILE_WRITE_THROUGH returned once the new name was
  // on the disk: there is no folder to sync.
  return CommitResult::kSaved;
}

}  // namespace plaxit
