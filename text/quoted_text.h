// Quoting a text that a message echoes, so that the reader sees where it
// begins and ends: 'y=1,5'.
#ifndef PLAXIT_TEXT_QUOTED_TEXT_H_
#define PLAXIT_TEXT_QUOTED_TEXT_H_

#include <string>
#include <string_view>

namespace plaxit {

// `text` in single quotes, as messages echo an argument or a cell.
inline std::string inQuotes(std::string_view text) {
  // Built by appending: g++ 12 warns falsely (-Wrestrict) about a literal
  // added to a string.
  std::string shown = "'";
  shown += text;
  shown += '\'';
  return shown;
}

}  // namespace plaxit

#endif  // PLAXIT_TEXT_QUOTED_TEXT_H_
