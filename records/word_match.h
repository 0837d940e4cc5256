// Finding a word in a record's texts, as plaxit-list and plaxit-map filter
// records: ASCII letters compare without case, every other byte as it is.
// The search (Knuth-Morris-Pratt) takes time in line with the text's length
// whatever the text and the word hold, so hostile levels with long texts
// and long words cannot slow it down.
#ifndef PLAXIT_RECORDS_WORD_MATCH_H_
#define PLAXIT_RECORDS_WORD_MATCH_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "level/record_scan.h"

namespace plaxit {

class WordMatcher {
 public:
  explicit WordMatcher(std::string_view word);

  // True when the word stands in `text`; the empty word stands everywhere.
  bool foundIn(std::string_view text) const;

 private:
  std::string word_;  // ASCII letters in lower case
  // For each length of a matched start of the word, the length of its
  // longest proper prefix that is also its suffix.
  std::vector<std::size_t> fallback_;
};

// True when the word stands in the record's label, room, type or name (for
// "MODL").
bool recordMentions(const FoundRecord& found, const WordMatcher& word);

}  // namespace plaxit

#endif  // PLAXIT_RECORDS_WORD_MATCH_H_
