// Files on Windows. Every file name goes to the wide (UTF-16) calls, so no
// code page or best-fit conversion ever changes a name.
#include "platform/files.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <random>
#include <system_error>

#include "platform/interrupts.h"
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

constexpr int kTemporaryNameAttempts = 16;

std::filesystem::path temporaryNameBeside(const std::filesystem::path& output) {
  static std::random_device random;
  wchar_t name[32];
  std::swprintf(name, 32, L".plaxit-%08x.tmp", static_cast<unsigned>(random()));
  return output.parent_path() / name;
}

// Creates a temporary file beside `output`, exclusively, with the access
// and sharing a save needs: it can be marked for deletion, and removed by
// name while it is open. Sets `*temporary` to its path.
bool createTemporaryBeside(const std::filesystem::path& output, DWORD flags,
                           std::filesystem::path* temporary, File* file,
                           SystemError* err) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    *temporary = temporaryNameBeside(output);
    const HANDLE handle = CreateFileW(systemPath(*temporary).c_str(), GENERIC_WRITE | DELETE,
                                      FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      adopt(handle, file);
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
      return failed(err);
  }
  *err = {ErrorKind::kOther, ERROR_FILE_EXISTS, "no free name for a temporary file beside it"};
  return false;
}

// Marks an open file for deletion when its last handle closes, or takes the
// mark back.
bool setDeleteOnClose(File& file, bool remove) {
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return SetFileInformationByHandle(handleOf(file), FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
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
    *err = {ErrorKind::kIsDirectory, ERROR_DIRECTORY, "it is a directory"};
    return false;
  }
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed(err);
  File opened;
  adopt(handle, &opened);
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    *err = {ErrorKind::kNotRegularFile, 0, "it is not a regular file"};
    return false;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) return failed(err);
  facts->size = size.QuadPart;
  facts->permissions = std::filesystem::perms::unknown;
  *file = std::move(opened);
  return true;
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

void removeFile(const std::filesystem::path& path) { DeleteFileW(systemPath(path).c_str()); }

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
                     SystemError* err) {
  const std::wstring name = systemPath(output);
  const std::wstring folder = systemPath(folderOf(output));
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND &&
      GetLastError() != ERROR_PATH_NOT_FOUND)
    return failed(err);
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *err = {ErrorKind::kIsDirectory, ERROR_DIRECTORY, "it is a directory"};
    return false;
  }
  if (exists && (attributes & FILE_ATTRIBUTE_DEVICE)) {
    *err = {ErrorKind::kNotRegularFile, 0, "it is not a regular file"};
    return false;
  }
  const std::size_t name_size = output.filename().native().size();
  const DWORD longest = longestName(folder);
  if (longest > 0 && name_size > longest) {
    *err = {ErrorKind::kNameTooLong, ERROR_FILENAME_EXCED_RANGE,
            "its name is too long for the file system (" + std::to_string(name_size) +
                " characters; at most " + std::to_string(longest) + ")"};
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
  if (exists) {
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
    CloseHandle(older);
  }
  ULARGE_INTEGER available;
  if (size > 0 && GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) &&
      available.QuadPart < static_cast<std::uint64_t>(size)) {
    *err = {ErrorKind::kNoSpace, ERROR_DISK_FULL,
            "the disk is too full: the copy needs " + std::to_string(size) +
                " bytes, and " + std::to_string(available.QuadPart) + " are free"};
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

  ~State() {
    if (committed) return;
    SystemError ignored;
    if (file.isOpen()) closeFile(file, &ignored);
    if (!delete_on_close && !temporary.empty()) removeFile(temporary);
  }
};

OutputFile::OutputFile() = default;
OutputFile::~OutputFile() = default;

bool OutputFile::create(const std::filesystem::path& output, std::filesystem::perms,
                        SystemError* err) {
  state_ = std::make_unique<State>();
  state_->output = output;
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

CommitResult OutputFile::commit(SystemError* err) {
  State& s = *state_;
  if (!FlushFileBuffers(handleOf(s.file))) {
    failed(err);
    return CommitResult::kNotSaved;
  }
  if (s.delete_on_close) {
    s.guard.emplace(s.temporary);
    if (!setDeleteOnClose(s.file, false)) {
      failed(err);
      return CommitResult::kNotSaved;
    }
    s.delete_on_close = false;
  }
  if (!closeFile(s.file, err) || !replaceFile(s.temporary, s.output, err))
    return CommitResult::kNotSaved;
  s.committed = true;
  s.guard.reset();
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
