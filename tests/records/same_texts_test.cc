// Tests of telling which of many level texts are equal, in time in line with
// their bytes where they overlap (records/same_texts.h).
#include "records/same_texts.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

TEST(SameTextsTest, EqualTextsShareTheIndexOfTheFirst) {
  // Views into one buffer, as a level's texts are: rooms that end at one
  // zero byte are ends of one another; equal texts stand at other places.
  const std::string level = std::string("hangarOBJEhangar\0" "garOBJEhangar\0" "r\0\0", 34);
  auto at = [&](std::size_t start, std::size_t size) {
    return std::string_view(level).substr(start, size);
  };
  static const struct {
    const char* label;
    std::vector<std::pair<std::size_t, std::size_t>> texts;  // start, size
    std::vector<std::size_t> firsts;
  } cases[] = {
      {"none", {}, {}},
      {"one", {{0, 6}}, {0}},
      // "hangar" at 0, at 10 and at 24; "gar" at 13, at 17 and at 27.
      {"equal at three places", {{0, 6}, {10, 6}, {24, 6}}, {0, 0, 0}},
      {"ends of one another", {{10, 6}, {13, 3}, {6, 10}, {12, 4}}, {0, 1, 2, 3}},
      {"equal ends of other texts", {{13, 3}, {17, 3}, {27, 3}, {10, 6}, {24, 6}},
       {0, 0, 0, 3, 3}},
      {"the same text twice", {{10, 6}, {10, 6}}, {0, 0}},
      {"empty texts", {{16, 0}, {30, 0}, {32, 0}, {31, 1}}, {0, 0, 0, 3}},
      {"other texts of one length", {{0, 6}, {20, 6}}, {0, 1}},  // "hangar", "OBJEha"
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> texts;
    for (const auto& [start, size] : c.texts) texts.push_back(at(start, size));
    EXPECT_EQ(c.firsts, firstEqualTexts(texts)) << c.label;
  }
}

TEST(SameTextsTest, LongOverlappingTextsAreToldApart) {
  // Every suffix of two long runs, as the rooms of a level of "OBJE"
  // repeated: the runs are equal, so each suffix of the second equals the
  // suffix of the first of its length, and no two lengths are equal.
  std::string runs;
  for (int i = 0; i < 2000; ++i) runs += "OBJE";
  const std::string level = runs + '\0' + runs + '\0';
  std::vector<std::string_view> texts;
  for (std::size_t start = 0; start < runs.size(); start += 4)
    texts.push_back(std::string_view(level).substr(start, runs.size() - start));
  const std::size_t half = texts.size();
  for (std::size_t start = 0; start < runs.size(); start += 4)
    texts.push_back(std::string_view(level).substr(runs.size() + 1 + start, runs.size() - start));
  const std::vector<std::size_t> firsts = firstEqualTexts(texts);
  for (std::size_t i = 0; i < half; ++i) {
    EXPECT_EQ(i, firsts[i]);
    EXPECT_EQ(i, firsts[half + i]);
  }
}

}  // namespace
}  // namespace plaxit
