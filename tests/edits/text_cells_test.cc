// Text cells against the level's texts: the same as plaxit-list wrote them,
// garbled by an encoding on the way through a spreadsheet, or different.
#include "edits/text_cells.h"

#include <string>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

TEST(TextCellsTest, ACellIsTheTextAnEncodingOfItOrAnotherText) {
  static const struct {
    const char* cell;
    const char* text;
    bool guarded;  // a CSV's cell; a JSON string is not
    TextCell expected;
  } cases[] = {
      {"hangar", "hangar", true, TextCell::kSame},
      {"'=x", "=x", true, TextCell::kSame},  // the guard plaxit-list wrote
      {"=x", "=x", true, TextCell::kSame},   // and a spreadsheet dropped
      {"'s-Hertogenbosch", "'s-Hertogenbosch", false, TextCell::kSame},
      {"s-Hertogenbosch", "'s-Hertogenbosch", false, TextCell::kDiffers},
      {"Caf\\xE9", "Caf\xe9", true, TextCell::kSame},  // a byte that is no UTF-8
      // Windows-1251 bytes, read as Windows-1252; "?" where a code page
      // lacks the letter, also for one of four bytes; UTF-8 opened in a
      // code page and saved as UTF-8.
      {"\xc3\xb1\xc3\xaa\xc3\xab\xc3\xa0\xc3\xa4", "\xd1\x81\xd0\xba\xd0\xbb\xd0\xb0\xd0\xb4", true,
       TextCell::kReencoded},
      {"?????", "\xd1\x81\xd0\xba\xd0\xbb\xd0\xb0\xd0\xb4", true, TextCell::kReencoded},
      {"a?", "a\xf0\x9f\x98\x80", true, TextCell::kReencoded},
      {"caf\xc3\x83\xc2\xa9", "caf\xc3\xa9", true, TextCell::kReencoded},
      {"\xd0\xa1\xd0\x83", "\xd1\x81", true, TextCell::kReencoded},  // "с" read as 1251
      {"?????", "hangar", true, TextCell::kDiffers},
      {"forest", "\xd1\x81\xd0\xba\xd0\xbb\xd0\xb0\xd0\xb4", true, TextCell::kDiffers},
      {"100000", "1e5", true, TextCell::kDiffers},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, compareTextCell(c.cell, c.text, c.guarded)) << c.cell;
  // A text far longer than the cell differs without being read whole.
  EXPECT_EQ(TextCell::kDiffers, compareTextCell("?", std::string(1 << 20, 'a'), true));
}

}  // namespace
}  // namespace plaxit
