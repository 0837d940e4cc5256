// Finding a word in a record's texts, as plaxit-list and plaxit-map filter
// records: ASCII letters compare without case, every other byte as it is.
// The search (Knuth-Morris-Pratt) takes time in line with the text's length
// whatever the text and the word hold, so hostile levels with long texts
// and long words cannot slow it down.
#ifndef PLAXIT_RECORDS_WORD_MATCH_H_
#define PLAXIT_RECORDS_WORD_MATCH_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_image.h"
#include "level/record_scan.h"

namespace plaxit {

class WordMatcher {
 public:
  explicit WordMatcher(std::string_view word);

  // True when the word stands in `text`; the empty word stands everywhere.
  bool foundIn(std::string_view text) const;

  std::size_t size() const { return word_.size(); }
  // Feeds one byte to a search that has matched the first `*matched`
  // bytes of the word; returns true when the word ends with it (`*matched`
  // then goes on with the longest start of the word that the match ends
  // with, so overlapping places are found too).
  bool step(char c, std::size_t* matched) const;

 private:
  std::string word_;  // ASCII letters in lower case
  // For each length of a matched start of the word, the length of its
  // longest proper prefix that is also its suffix.
  std::vector<std::size_t> fallback_;
};

// True when the word stands in the record's label, room, type or name (for
// "MODL"), as the scan found them. Reads the texts whole: for one record.
bool recordMentions(const FoundRecord& found, const WordMatcher& word);

// recordMentions() for the records of one scan, in the order the scan finds
// them, in time in line with the image's size however the records overlap:
// a level of "OBJE" repeated holds as many texts as bytes, nearly all of
// them running on to one far zero byte, and searching each text on its own
// would take time with the square of the size.
//
// A word never stands across a zero byte, which ends every text (a word
// with a zero byte stands in no text). So the word stands in a text
// [start, end) exactly when the last place it starts at, among those
// where it ends at or before `end`, is `start` or later. Each kind of text
// (type, room, label, name) ends at offsets that only grow from one record
// to the next, so one search per kind, running forward over the image and
// remembering where the word last started, answers every record: each
// byte of the image is read at most four times, once per kind of text.
class RecordWordScan {
 public:
  // REQUIRES: `word` and `image` outlive the scan; the image is not
  // edited while it is used.
  RecordWordScan(const WordMatcher& word, const LevelImage& image);

  // REQUIRES: `found` comes from a RecordScan of the image, behind every
  // record asked before.
  bool mentions(const FoundRecord& found);

 private:
  // One forward search of the image, for texts that end at growing offsets.
  struct Cursor {
    std::int64_t at = 0;       // the bytes before this offset have been read
    std::size_t matched = 0;   // how much of the word the bytes before `at` end with
    std::int64_t last_start = -1;  // where the word last started, or -1
  };
  bool standsIn(Cursor& cursor, std::string_view text);

  const WordMatcher& word_;
  const LevelImage& image_;
  Cursor room_, label_, name_;
};

}  // namespace plaxit

#endif  // PLAXIT_RECORDS_WORD_MATCH_H_
