// Open files on Windows: opening to read, reading, creating, writing,
// closing and renaming. Every file name goes to the wide (UTF-16) calls, so
// no code page or best-fit conversion ever changes a name.
#include "platform/files.h"

#include <windows.h>

#include <utility>

#include "platform/check_errors.h"
#include "platform/windows/file_handle.h"
#include "platform/windows/windows_text.h"

namespace plaxit {

// Opens, reads, creates, writes, closes and renames files, with a File as the owner of one HANDLE,
// closed when the File is destroyed or assigned over. The opening functions change the caller's
// File only once they have succeeded.
File::~File() {
  if (isOpen()) CloseHandle(handleOf(*this));
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (isOpen()) CloseHandle(handleOf(*this));
    native_ = other.native_;
    // The source gives the handle up, or its destructor would close it a second time.
    other.native_ = kNone;
  }
  return *this;
}

bool openForReading(const std::filesystem::path& path, File* file,
                    FileFacts* facts, SystemError* err) {
  const std::wstring name = systemPath(path);
  // Asked before the open, since CreateFileW refuses a folder with a plain "access denied", which
  // would hide the cause.
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *err = isDirectoryError(ERROR_DIRECTORY);
    return false;
  }
  // Sharing only reads, this fails while another program has the file open for writing, and keeps
  // writers, deletion and renaming out afterwards.
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed(err);
  // Owns the handle from here, so that the early returns below close it.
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

bool openForLocking(const std::filesystem::path& path, File* file, FileFacts* facts,
                    SystemError* err) {
  return openForReading(path, file, facts, err);
}

bool readSome(File& file, unsigned char* into, std::size_t count,
              std::size_t* got, SystemError* err) {
  DWORD n = 0;
  // One call takes at most 1 GiB, so `*got` can be less than `count`; 0 means the end of the file.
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
  // Goes on by what was written, not by what was asked: 2.5 GiB takes at least three calls.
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
  // Forgotten before the close, so that the destructor does not close it again, even when the
  // close fails.
  file.native_ = File::kNone;
  return CloseHandle(handle) != 0 || failed(err);
}

// Without MOVEFILE_COPY_ALLOWED, a move to another volume fails instead of becoming a copy.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 SystemError* err) {
  // Returns once the rename is on the disk.
  return MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
         failed(err);
}

}  // namespace plaxit
