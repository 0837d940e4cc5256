// Finding the zero bytes that end the texts of a level image.
//
// A record is only taken as one when its texts end inside the image, so the
// record search asks for zero bytes far ahead of the offset it tests. A
// finder answers from what it has already read: the last stretch it found
// free of zero bytes up to a zero byte, and the point from which it found
// none up to the image's end. Asked with starts that never go back, as the
// record search asks each finder, it reads each byte at most once.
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
  // REQUIRES: no byte at or after `start` changed since an earlier question
  // whose answer covered it (the record search edits only bytes behind
  // every question it asks later).
  std::int64_t zeroAtOrAfter(std::int64_t start);

 private:
  const LevelImage& image_;
  // No zero byte in [searched_from_, found_), and one at found_
  // (searched_from_ == -1: nothing known).
  std::int64_t searched_from_ = -1;
  std::int64_t found_ = -1;
  // No zero byte from here to the image's end.
  std::int64_t none_from_ = INT64_MAX;
};

}  // namespace plaxit

#endif  // PLAXIT_LEVEL_TEXT_END_H_
