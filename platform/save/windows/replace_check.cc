// The checks before a save on Windows: the output's name and folder, an
// older file there, and the free space.
#include "platform/save/replace_check.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/check_errors.h"
#include "platform/paths.h"
#include "platform/save/windows/temporary_file.h"
#include "platform/windows/file_handle.h"
#include "platform/windows/windows_text.h"

namespace plaxit {

namespace {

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

// The number of names (hard links) the open file `handle` has besides the
// one it was opened by, or 0 when unknown.
std::uint64_t otherNames(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info) || info.nNumberOfLinks < 2) return 0;
  return info.nNumberOfLinks - 1;
}

}  // namespace

// A link at the output is replaced as a file is, typed or not: the file a
// link names is not looked for (linkTarget()). No file system the players
// have clones files, so `copied_from` plays no part.
bool checkCanReplace(const std::filesystem::path& output, OutputName, std::int64_t size,
                     const File*, const LockedFile* replacing, std::uint64_t* links,
                     SystemError* err) {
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
    *links = otherNames(older);
    CloseHandle(older);
  }
  // The file saved in place is asked through the handle that holds its lock.
  if (exists && replacing != nullptr) *links = otherNames(handleOf(replacing->file));
  ULARGE_INTEGER available;
  if (size > 0 && GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) &&
      available.QuadPart < static_cast<std::uint64_t>(size)) {
    *err = diskTooFullError(ERROR_DISK_FULL, size, available.QuadPart);
    return false;
  }
  return true;
}

}  // namespace plaxit
