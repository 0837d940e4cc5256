// Letters A to Z in either case, as the programs compare words: level texts
// are bytes in no known encoding, so no other letter has a case here.
#ifndef PLAXIT_TEXT_ASCII_CASE_H_
#define PLAXIT_TEXT_ASCII_CASE_H_

#include <cstddef>
#include <string_view>

namespace plaxit {

constexpr char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `text` ends in `lower_end` (in lower case), either case counting.
constexpr bool endsInEitherCase(std::string_view text, std::string_view lower_end) {
  if (text.size() < lower_end.size()) return false;
  const std::string_view end = text.substr(text.size() - lower_end.size());
  for (std::size_t i = 0; i < end.size(); ++i)
    if (asciiLower(end[i]) != lower_end[i]) return false;
  return true;
}

}  // namespace plaxit

#endif  // PLAXIT_TEXT_ASCII_CASE_H_
