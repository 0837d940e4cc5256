// Telling which of many level texts are equal, in time in line with their
// bytes where they overlap: the rooms of a level of "OBJE" repeated are as
// many as its bytes, nearly all running on to one far zero byte, and
// hashing or comparing each whole would take time with the square of the
// level's size.
#ifndef PLAXIT_RECORDS_SAME_TEXTS_H_
#define PLAXIT_RECORDS_SAME_TEXTS_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace plaxit {

// For each of `texts`, the index of the first text equal to it (its own
// index for the first of its kind). Equal texts always get the same
// index; different texts get different ones all but surely: texts are told
// apart by their length and two polynomial hashes modulo 2^61 - 1, with
// bases drawn for each call, so two different texts of n bytes share an
// index with a chance of at most (n / 2^61)^2 (below 2^-80 for texts of a
// mebibyte), however the texts were made.
//
// Texts that end at the same byte are ends of one another, so one pass
// backwards from that byte hashes them all: the time is in line with the
// number of texts plus, for each place where texts end, the longest of
// them. For the texts of records, which end at a zero byte and hold none,
// that reads each byte of the level at most once.
std::vector<std::size_t> firstEqualTexts(const std::vector<std::string_view>& texts);

}  // namespace plaxit

#endif  // PLAXIT_RECORDS_SAME_TEXTS_H_
