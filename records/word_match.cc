// Finding a word in a record's texts, as plaxit-list and plaxit-map filter
// records; more in word_match.h.
#include "records/word_match.h"

#include "text/ascii_case.h"

namespace plaxit {

WordMatcher::WordMatcher(std::string_view word) : word_(word), fallback_(word.size() + 1, 0) {
  for (char& c : word_) c = asciiLower(c);
  for (std::size_t i = 1, k = 0; i < word_.size(); ++i) {
    while (k > 0 && word_[i] != word_[k]) k = fallback_[k];
    if (word_[i] == word_[k]) ++k;
    fallback_[i + 1] = k;
  }
}

bool WordMatcher::step(char c, std::size_t* matched) const {
  const char lower = asciiLower(c);
  std::size_t m = *matched;
  while (m > 0 && lower != word_[m]) m = fallback_[m];
  if (lower == word_[m]) ++m;
  const bool whole = m == word_.size();
  *matched = whole ? fallback_[m] : m;
  return whole;
}

bool WordMatcher::foundIn(std::string_view text) const {
  if (word_.empty()) return true;
  std::size_t matched = 0;
  for (char c : text)
    if (step(c, &matched)) return true;
  return false;
}

bool recordMentions(const FoundRecord& found, const WordMatcher& word) {
  const RecordTexts& texts = found.texts;
  return word.foundIn(texts.label) || word.foundIn(texts.room) || word.foundIn(found.record.typeField()) ||
         word.foundIn(texts.name);
}

RecordWordScan::RecordWordScan(const WordMatcher& word, const LevelImage& image)
    : word_(word), image_(image) {}

bool RecordWordScan::standsIn(Cursor& cursor, std::string_view text) {
  if (word_.size() == 0) return true;
  if (text.size() < word_.size()) return false;
  const unsigned char* first = bytesAt(image_, 0, image_.length);
  const auto* text_bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::int64_t start = text_bytes - first;
  const std::int64_t end = start + static_cast<std::int64_t>(text.size());
  if (end < cursor.at) return word_.foundIn(text);  // not asked in order: read it alone
  for (; cursor.at < end; ++cursor.at)
    if (word_.step(static_cast<char>(first[cursor.at]), &cursor.matched))
      cursor.last_start = cursor.at + 1 - static_cast<std::int64_t>(word_.size());
  return cursor.last_start >= start;
}

bool RecordWordScan::mentions(const FoundRecord& found) {
  const RecordTexts& texts = found.texts;
  // The three searches are apart: one that is not asked now reads its
  // bytes once all the same, when a later record asks it. The type is the
  // field's four bytes at most, read alone.
  return standsIn(label_, texts.label) || standsIn(room_, texts.room) ||
         word_.foundIn(found.record.typeField()) || standsIn(name_, texts.name);
}

}  // namespace plaxit
