// A level's text as it reaches the page: its bytes shown as text (valid
// UTF-8 as it is, any other byte as "\x" and two hexadecimal digits, each
// control as a visible escape), cut to what the page shows, and written as
// a JSON string that is safe inside an HTML element. The script shows
// these texts through textContent only.
#ifndef PLAXIT_MAP_PAGE_TEXT_H_
#define PLAXIT_MAP_PAGE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace plaxit {

// The longest text the page shows, in columns.
inline constexpr std::size_t kPageTextColumns = 200;
// The bytes of a text that pageText() looks at: two texts that begin with
// the same kPageTextBytes bytes show the same.
inline constexpr std::size_t kPageTextBytes = 4 * kPageTextColumns + 12;

// True for a character that the page shows as an escape, "\u202E": what
// acts on a terminal (actsOnTerminal(): the C0 and C1 controls, DEL, the
// bidirectional overrides and isolates), the other bidirectional controls
// (U+061C, U+200E, U+200F), and the line and paragraph separators U+2028
// and U+2029: each would reorder or break what the page shows around it.
bool escapedOnPage(char32_t c);

// `text` as the page shows it: valid UTF-8 as it is (a backslash once),
// every character that escapedOnPage() as "\u" and four capital
// hexadecimal digits, every other byte as "\x" and two; its start only, cut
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
