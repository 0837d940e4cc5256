// Text and paths for the Windows half of the platform unit: UTF-8 and
// UTF-16, the system's error texts, and paths as the wide calls take them.
#ifndef PLAXIT_PLATFORM_WINDOWS_WINDOWS_TEXT_H_
#define PLAXIT_PLATFORM_WINDOWS_WINDOWS_TEXT_H_

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace plaxit {

std::string utf8Of(std::wstring_view wide);
std::wstring wideOf(std::string_view utf8);

// GetLastError() codes as a SystemError, with the system's own text in the
// user's language (FormatMessageW), in UTF-8.
SystemError windowsError(DWORD code);

// Sets `*err` from GetLastError() and returns false, for `return failed(err);`.
bool failed(SystemError* err);

// `path` as the wide calls take it: made whole by GetFullPathNameW (which
// also drops the dots and spaces that end the last name, as Windows does
// when it opens a file) and, when long, given the \\?\ prefix, so that it
// works beyond 260 characters with or without the system's long-path
// setting.
std::wstring systemPath(const std::filesystem::path& path);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_WINDOWS_WINDOWS_TEXT_H_
