// What a path names on Windows: the name as the system opens it, without
// the dots and spaces that end it; links are not followed here.
#include "platform/paths.h"

#include <string>
#include <string_view>

namespace plaxit {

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

}  // namespace plaxit
