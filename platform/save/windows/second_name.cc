// A second name for a file on Windows: CreateHardLinkW(), which NTFS gives
// and FAT does not.
#include "platform/save/second_name.h"

#include <windows.h>

#include "platform/windows/windows_text.h"

namespace plaxit {

NameTry addSecondName(const std::filesystem::path& file, const std::filesystem::path& name,
                      SystemError* err) {
  if (CreateHardLinkW(systemPath(name).c_str(), systemPath(file).c_str(), nullptr))
    return NameTry::kNamed;
  const DWORD code = GetLastError();
  *err = windowsError(code);
  switch (code) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return NameTry::kTaken;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
    case ERROR_TOO_MANY_LINKS:
    case ERROR_NOT_SAME_DEVICE:
      return NameTry::kUnsupported;
    default:
      return NameTry::kFailed;
  }
}

}  // namespace plaxit
