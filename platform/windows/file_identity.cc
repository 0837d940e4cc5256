// The identity of a file on Windows: its volume serial number and file
// index, size and last write time, as GetFileInformationByHandle tells them,
// and its change time, as GetFileInformationByHandleEx tells it.
#include "platform/file_identity.h"

#include <windows.h>

#include "platform/windows/file_handle.h"
#include "platform/windows/windows_text.h"

namespace plaxit {

namespace {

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
  FILE_BASIC_INFO basic;
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) return false;
  identity->changed = basic.ChangeTime.QuadPart;
  return true;
}

}  // namespace

bool identityOfOpen(const File& file, FileIdentity* identity, SystemError* err) {
  return identityOf(handleOf(file), identity) || failed(err);
}

bool identityAt(const std::filesystem::path& path, FileIdentity* identity) {
  const HANDLE handle = CreateFileW(systemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = identityOf(handle, identity);
  CloseHandle(handle);
  return known;
}

}  // namespace plaxit
