// A level's text as it reaches the page: its bytes shown as text (valid
// UTF-8 as it is, any other byte as "\x" and two hexadecimal digits), cut
// to what the page shows, and written as a JSON string that is safe inside
// an HTML element. The script shows these texts through textContent only.
#ifndef PLAXIT_MAP_PAGE_TEXT_H_
#define PLAXIT_MAP_PAGE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace plaxit {

// The longest text the page shows, in columns.
inline constexpr std::size_t kPageTextColumns = 200;

// `text` as the page shows it: valid UTF-8 as it is (a backslash once),
// every other byte as "\x" and two hexadecimal digits; its start only, cut
// to `columns` at a character boundary (see cutToWidth()), with a mark
// when anything was left off. A text of megabytes is not copied whole to
// be cut later. REQUIRES: 1 <= columns <= kPageTextColumns.
std::string pageText(std::string_view text, std::size_t columns);

// `text` as a JSON string that is safe inside an HTML element: valid UTF-8
// as it is, every other byte as "\x" and two hexadecimal digits; quotes,
// backslashes, control characters, < > &, and U+2028 and U+2029 written as
// \u escapes.
std::string pageJsonText(std::string_view text);

}  // namespace plaxit

#endif  // PLAXIT_MAP_PAGE_TEXT_H_
