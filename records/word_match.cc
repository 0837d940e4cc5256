#include "records/word_match.h"

namespace plaxit {

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

WordMatcher::WordMatcher(std::string_view word) : word_(word), fallback_(word.size() + 1, 0) {
  for (char& c : word_) c = asciiLower(c);
  for (std::size_t i = 1, k = 0; i < word_.size(); ++i) {
    while (k > 0 && word_[i] != word_[k]) k = fallback_[k];
    if (word_[i] == word_[k]) ++k;
    fallback_[i + 1] = k;
  }
}

bool WordMatcher::foundIn(std::string_view text) const {
  if (word_.empty()) return true;
  std::size_t matched = 0;
  for (char c : text) {
    const char lower = asciiLower(c);
    while (matched > 0 && lower != word_[matched]) matched = fallback_[matched];
    if (lower == word_[matched]) ++matched;
    if (matched == word_.size()) return true;
  }
  return false;
}

bool recordMentions(const FoundRecord& found, const WordMatcher& word) {
  const ObjectRecord& record = found.record;
  return word.foundIn(record.label()) || word.foundIn(record.room()) ||
         word.foundIn(record.typeField()) ||
         (record.kind() == RecordKind::kModel && word.foundIn(record.name()));
}

}  // namespace plaxit
