// UTF-8 and UTF-16, the system's error texts and kinds, and paths as the
// wide calls take them, for the Windows half of the platform unit.
#include "platform/windows/windows_text.h"

namespace plaxit {

namespace {

// Stands between the program's UTF-8 texts and paths and the wide Windows calls. Error codes
// become a SystemError that carries a kind to branch on, the number itself and a readable reason,
// which passes through utf8Of(). Paths are made absolute, and prefixed only when long.
ErrorKind kindOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ErrorKind::kNotFound;
    case ERROR_ACCESS_DENIED:
      return ErrorKind::kNoPermission;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return ErrorKind::kInUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ErrorKind::kNoSpace;
    case ERROR_WRITE_PROTECT:
      return ErrorKind::kReadOnlyFileSystem;
    case ERROR_FILENAME_EXCED_RANGE:
      return ErrorKind::kNameTooLong;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return ErrorKind::kBrokenPipe;
    case ERROR_FILE_TOO_LARGE:
      return ErrorKind::kTooLarge;
    default:
      return ErrorKind::kOther;
  }
}

// The paths the wide calls take without a prefix: CreateDirectoryW's limit
// of 248 characters is the lowest of them.
constexpr std::size_t kShortPathLimit = 248;

}  // namespace

// The first call measures, the second fills. Empty text returns early because the system call
// refuses a length of zero. With no flags set, an unpaired surrogate becomes U+FFFD instead of
// failing.
std::string utf8Of(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                      size, nullptr, nullptr);
  return text;
}

// Measures and fills like utf8Of(): the two bytes of "é" give one unit, a four-byte emoji gives
// two. Malformed bytes become U+FFFD.
std::wstring wideOf(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                       nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                      size);
  return wide;
}

SystemError windowsError(DWORD code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in text, hence the cast and
  // the LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are
  // given for them.
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason = size > 0 && text != nullptr ? std::wstring(text, size)
                                                    : L"error " + std::to_wstring(code);
  if (text != nullptr) LocalFree(text);
  // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
  // is denied", fit to stand inside a longer line.
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                             reason.back() == L' ' || reason.back() == L'.'))
    reason.pop_back();
  return {kindOf(code), static_cast<long>(code), utf8Of(reason)};
}

// Call it straight after the call that failed, before another one changes the thread's last error.
bool failed(SystemError* err) {
  *err = windowsError(GetLastError());
  return false;
}

std::wstring systemPath(const std::filesystem::path& path) {
  const std::wstring& given = path.native();
  // Windows takes a path with this prefix literally, so it is passed on untouched.
  if (given.starts_with(L"\\\\?\\")) return given;
  const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return given;
  std::wstring full(needed, L'\0');
  const DWORD got = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
  // needed counts the closing zero and got does not, so success means got < needed. A larger
  // result means the full path grew between the calls, for instance through a new current folder;
  // the path is then used as given.
  if (got == 0 || got >= needed) return given;
  full.resize(got);
  if (full.size() < kShortPathLimit) return full;
  if (full.starts_with(L"\\\\.\\")) return full;  // a device
  // \\server\share\a becomes \\?\UNC\server\share\a: the two leading backslashes give way to the
  // prefix.
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace plaxit
