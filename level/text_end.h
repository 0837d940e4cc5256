// Finding the zero bytes that end the texts of a level image.
//
// A record is only taken as one when its texts end inside the image, so the
// record search asks for zero bytes far ahead of the offset it tests. The
// finder remembers its last answer: a search that moves forward through the
// image reads each byte at most once, even when the image holds a long run
// of tags and no zero byte behind them.
#ifndef PLAXIT_LEVEL_TEXT_END_H_
#define PLAXIT_LEVEL_TEXT_END_H_

#include <cstdint>

#include "level/level_image.h"

namespace plaxit {

class TextEndFinder {
 public:
  // REQUIRES: `image` outlives the finder.
  explicit TextEndFinder(const LevelImage& image) : image_(image) {}

  // Returns the offset of the first zero byte at or after `start`, or -1
  // when there is none before the image's end (also when `start` lies at or
  // beyond the end).
  std::int64_t zeroAtOrAfter(std::int64_t start);

  // Drops the remembered answer. REQUIRES: called after any byte of the
  // image changed, before the next question.
  void forget() { searched_from_ = -1; }

 private:
  const LevelImage& image_;
  // The last search started at `searched_from_` (-1: nothing remembered)
  // and found its zero byte at `found_` (-1: none up to the end), so every
  // start in between has the same answer.
  std::int64_t searched_from_ = -1;
  std::int64_t found_ = -1;
};

}  // namespace plaxit

#endif  // PLAXIT_LEVEL_TEXT_END_H_
