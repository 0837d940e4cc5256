// Files on Windows. Every file name goes to the wide (UTF-16) calls, so no
// code page or best-fit conversion ever changes a name.
#include "platform/files.h"

#include <windows.h>

#include <optional>
#include <random>
#include <system_error>

#include "platform/interrupts.h"
#include "platform/shared_files.h"
#include "platform/windows/windows_text.h"

namespace plaxit {

namespace {

HANDLE handleOf(const File& file) { return reinterpret_cast<HANDLE>(file.native_); }

void adopt(HANDLE handle, File* file) {
  File opened;
  opened.native_ = reinterpret_cast<std::intptr_t>(handle);
  *file = std::move(opened);
}

// The largest piece one ReadFile or WriteFile call is given.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

bool nameTaken(const SystemError& err) {
  return err.code == ERROR_FILE_EXISTS || err.code == ERROR_ALREADY_EXISTS;
}

// Creates a temporary file beside `output`, exclusively, with the access
// and sharing a save needs: it can be marked for deletion, and removed by
// name while it is open. Sets `*temporary` to its path.
bool createTemporaryBeside(const std::filesystem::path& output, DWORD flags,
                           std::filesystem::path* temporary, File* file,
                           SystemError* err) {
  return createTemporaryBeside(
      output,
      [flags](const std::filesystem::path& path, File* created, SystemError* error) {
        const HANDLE handle = CreateFileW(systemPath(path).c_str(), GENERIC_WRITE | DELETE,
                                          FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                          flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return failed(error);
        adopt(handle, created);
        return true;
      },
      nameTaken, temporary, file, err);
}

void removeFile(const std::filesystem::path& path) { DeleteFileW(systemPath(path).c_str()); }

// The identity of the open file `handle`.
bool identityOf(HANDLE handle, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return false;
  identity->device = info.dwVolumeSerialNumber;
  identity->number = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  identity->size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) |
                                             info.nFileSizeLow);
  identity->modified = static_cast<std::int64_t>(
      (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
      info.ftLastWriteTime.dwLowDateTime);
  return true;
}


// The lock is taken on one byte far beyond any level's end: Windows locks
// are mandatory, and a lock on the level's own bytes would stop this run's
// own read of them through another handle.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

// Marks an open file for deletion when its last handle closes, or takes the
// mark back.
bool setDeleteOnClose(File& file, bool remove) {
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return SetFileInformationByHandle(handleOf(file), FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

// The longest name the file system of `folder` takes, or 0 when unknown.
// Asked through a handle of the folder: asking by the volume's name makes
// Wine read the device for its label.
DWORD longestName(const std::wstring& folder) {
  const HANDLE handle = CreateFileW(folder.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  DWORD longest = 0;
  if (!GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, &longest, nullptr, nullptr, 0))
    longest = 0;
  CloseHandle(handle);
  return longest;
}

}  // namespace

File::~File() {
  if (isOpen()) CloseHandle(handleOf(*this));
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (isOpen()) CloseHandle(handleOf(*this));
    native_ = other.native_;
    other.native_ = kNone;
  }
  return *this;
}

bool openForReading(const std::filesystem::path& path, File* file,
                    FileFacts* facts, SystemError* err) {
  const std::wstring name = systemPath(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *err = isDirectoryError(ERROR_DIRECTORY);
    return false;
  }
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed(err);
  File opened;
  adopt(handle, &opened);
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    *err = notRegularFileError();
    return false;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) return failed(err);
  facts->size = size.QuadPart;
  facts->permissions = std::filesystem::perms::unknown;
  *file = std::move(opened);
  return true;
}

bool identityOfOpen(const File& file, FileIdentity* identity, SystemError* err) {
  return identityOf(handleOf(file), identity) || failed(err);
}

bool readSome(File& file, unsigned char* into, std::size_t count,
              std::size_t* got, SystemError* err) {
  DWORD n = 0;
  if (!ReadFile(handleOf(file), into, static_cast<DWORD>(count < kMaxPiece ? count : kMaxPiece),
                &n, nullptr))
    return failed(err);
  *got = n;
  return true;
}

bool createNew(const std::filesystem::path& path, std::filesystem::perms, File* file,
               SystemError* err) {
  // CREATE_NEW fails when anything stands at the name, a link included.
  const HANDLE handle = CreateFileW(
      systemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed(err);
  adopt(handle, file);
  return true;
}

bool writeAll(File& file, const unsigned char* bytes, std::size_t count, SystemError* err) {
  while (count > 0) {
    DWORD n = 0;
    if (!WriteFile(handleOf(file), bytes,
                   static_cast<DWORD>(count < kMaxPiece ? count : kMaxPiece), &n, nullptr))
      return failed(err);
    bytes += n;
    count -= n;
  }
  return true;
}

bool closeFile(File& file, SystemError* err) {
  const HANDLE handle = handleOf(file);
  file.native_ = File::kNone;
  return CloseHandle(handle) != 0 || failed(err);
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 SystemError* err) {
  // Returns once the rename is on the disk.
  return MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
         failed(err);
}

// The identity of the file at `path`, asked without reading it and without
// stopping anyone else from using it.
bool identityAt(const std::filesystem::path& path, FileIdentity* identity) {
  const HANDLE handle = CreateFileW(systemPath(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = identityOf(handle, identity);
  CloseHandle(handle);
  return known;
}

LockTry tryExclusiveLock(File& file, SystemError* err) {
  OVERLAPPED at = {};
  at.OffsetHigh = kLockOffsetHigh;
  if (LockFileEx(handleOf(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &at))
    return LockTry::kTaken;
  const DWORD code = GetLastError();
  *err = windowsError(code);
  return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? LockTry::kHeld
                                                                  : LockTry::kFailed;
}

std::filesystem::path linkTarget(const std::filesystem::path& path) { return path; }

std::filesystem::path pathAsOpened(const std::filesystem::path& path) {
  std::wstring text = path.native();
  const std::size_t name_start = text.find_last_of(L"\\/:") + 1;  // npos + 1 == 0
  std::size_t end = text.size();
  while (end > name_start && (text[end - 1] == L'.' || text[end - 1] == L' ')) --end;
  const std::wstring_view name(text.data() + name_start, text.size() - name_start);
  // "." and ".." name folders, and a name of dots and spaces only is left
  // for the system to refuse.
  if (end == name_start || name == L"." || name == L"..") return path;
  text.resize(end);
  return text;
}

bool checkCanReplace(const std::filesystem::path& output, std::int64_t size,
                     const LockedFile* replacing, std::uint64_t* links, SystemError* err) {
  *links = 0;
  const std::wstring name = systemPath(output);
  const std::wstring folder = systemPath(folderOf(output));
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND &&
      GetLastError() != ERROR_PATH_NOT_FOUND)
    return failed(err);
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *err = isDirectoryError(ERROR_DIRECTORY);
    return false;
  }
  if (exists && (attributes & FILE_ATTRIBUTE_DEVICE)) {
    *err = notRegularFileError();
    return false;
  }
  const std::size_t name_size = output.filename().native().size();
  const DWORD longest = longestName(folder);
  if (longest > 0 && name_size > longest) {
    *err = nameTooLongError(ERROR_FILENAME_EXCED_RANGE, name_size, longest, "characters");
    return false;
  }
  // A test file that the system removes as it is closed.
  std::filesystem::path temporary;
  File probe;
  if (!createTemporaryBeside(output, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                             &temporary, &probe, err) ||
      !closeFile(probe, err))
    return false;
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
    *err = {ErrorKind::kReadOnlyFile, ERROR_ACCESS_DENIED,
            "the older output file is read-only"};
    return false;
  }
  // The locked file this run holds open itself; it lets go before the
  // rename.
  if (exists && replacing == nullptr) {
    // Replacing a file fails while any program holds it open, also one that
    // shares the right to delete it: so the test opens it sharing nothing,
    // with the right to delete it.
    const HANDLE older = CreateFileW(
        name.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (older == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      *err = windowsError(code);
      if (err->kind == ErrorKind::kInUse)
        err->reason = "the older output file is open in another program";
      else
        err->reason = "the older output file cannot be replaced: " + err->reason;
      return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(older, &info) && info.nNumberOfLinks > 1)
      *links = info.nNumberOfLinks - 1;
    CloseHandle(older);
  }
  ULARGE_INTEGER available;
  if (size > 0 && GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) &&
      available.QuadPart < static_cast<std::uint64_t>(size)) {
    *err = diskTooFullError(ERROR_DISK_FULL, size, available.QuadPart);
    return false;
  }
  return true;
}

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
    if (file.isOpen()) closeFile(file, &ignored);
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
  state_->facts.replaced_older = attributes != INVALID_FILE_ATTRIBUTES &&
                                 !(attributes & FILE_ATTRIBUTE_DIRECTORY);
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
  // From here to the rename an interruption waits: the save is then done,
  // or was never seen.
  HoldInterrupts hold;
  if (s.delete_on_close) {
    s.guard.emplace(s.temporary);
    if (!setDeleteOnClose(s.file, false)) {
      failed(err);
      return CommitResult::kNotSaved;
    }
    s.delete_on_close = false;
  }
  if (!closeFile(s.file, err)) return CommitResult::kNotSaved;
  if (replacing != nullptr) {
    FileIdentity now;
    if (!identityAt(s.output, &now) || !(now == replacing->identity)) {
      *err = {ErrorKind::kChanged, 0,
              "it was changed or replaced by another program while this one worked"};
      return CommitResult::kNotSaved;
    }
    // An open file cannot be replaced: the lock goes with the handle.
    SystemError ignored;
    closeFile(replacing->file, &ignored);
  }
  if (!replaceFile(s.temporary, s.output, err)) return CommitResult::kNotSaved;
  s.committed = true;
  s.guard.reset();
  s.facts.interruption = hold.taken();
  // MoveFileExW with MOVEFILE_WRITE_THROUGH returned once the new name was
  // on the disk: there is no folder to sync.
  return CommitResult::kSaved;
}

std::filesystem::path fullPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal();
}

}  // namespace plaxit
