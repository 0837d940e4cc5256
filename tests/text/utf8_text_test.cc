// Tests of level texts as Unicode text (text/utf8_text.h).
#include "text/utf8_text.h"

#include <gtest/gtest.h>

namespace plaxit {
namespace {

// One to one means that no two inputs share an output: the byte E9 becomes a backslash and "xE9",
// so a backslash already in the text has to be doubled to stay distinct. A malformed sequence is
// escaped byte by byte, not as one unit.
TEST(Utf8TextTest, EscapesWhatIsNotUtf8OneToOne) {
  static const struct {
    const char* label;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"ASCII", "hangar_1", "hangar_1"},
      {"controls stay", "a\x1b[2J\t", "a\x1b[2J\t"},
      {"UTF-8 stays", "Caf\xc3\xa9 \xd0\x94", "Caf\xc3\xa9 \xd0\x94"},
      {"a Windows-1252 letter", "Caf\xe9", "Caf\\xE9"},
      {"the escape's own look stays apart", "Caf\\xE9", "Caf\\\\xE9"},
      {"a backslash", "a\\b", "a\\\\b"},
      {"a sequence cut off", "ab\xe2\x80", "ab\\xE2\\x80"},
      {"an overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
      {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, escapedText(c.bytes)) << c.label;
  // For people only: a backslash stays one; other bytes as above.
  EXPECT_EQ("a\\b Caf\\xE9", escapedText("a\\b Caf\xe9", Backslash::kOnce));
}

// Bytes that form no valid UTF-8 are read one at a time, each as its own Windows-1252 character.
// F4 90 80 80 would lie beyond the last code point, so it gives U+00F4, then U+FFFD for the
// unassigned 90, then two euro signs.
TEST(Utf8TextTest, ReadsLegacyBytesAsWindows1252) {
  static const struct {
    const char* label;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"ASCII", "hangar_1", "hangar_1"},
      {"controls stay", "a\x1b[2J\t", "a\x1b[2J\t"},
      {"UTF-8 stays", "Caf\xc3\xa9 \xd0\x94 \xe9\x96\xa2 \xf0\x9f\x9b\xa9",
       "Caf\xc3\xa9 \xd0\x94 \xe9\x96\xa2 \xf0\x9f\x9b\xa9"},
      {"Windows-1252 letter", "Caf\xe9", "Caf\xc3\xa9"},
      {"Windows-1252 euro and quotes", "\x80\x93\x94", "\xe2\x82\xac\xe2\x80\x9c\xe2\x80\x9d"},
      {"unassigned bytes", "\x81\x8d\x8f\x90\x9d",
       "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"Latin-1 range", "\xa0\xff", "\xc2\xa0\xc3\xbf"},
      {"sequence cut off at the end", "ab\xe2\x80", "ab\xc3\xa2\xe2\x82\xac"},
      {"sequence cut off before ASCII", "\xe2\x80" "a", "\xc3\xa2\xe2\x82\xac" "a"},
      {"overlong slash", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
      {"surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\xc3\xb4\xef\xbf\xbd\xe2\x82\xac\xe2\x82\xac"},
      {"a lone continuation byte", "\x9b", "\xe2\x80\xba"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, windows1252Text(c.bytes)) << c.label;
}

// Columns are neither bytes nor code points: the two CJK characters are six bytes and four
// columns, while a combining accent or a zero-width space adds none.
TEST(Utf8TextTest, WidthCountsTerminalColumns) {
  static const struct {
    std::string text;
    std::size_t width;
  } cases[] = {
      {"", 0},
      {"jeep_2", 6},
      {"Caf\xc3\xa9", 4},             // é in UTF-8
      {"Cafe\xcc\x81", 4},            // e and a combining acute accent
      {"Caf\xe9", 4},                 // é in Windows-1252: one replacement
      {"\xe9\x96\xa2\xe5\x8d\xa1", 4},  // two CJK characters
      {"\xef\xbc\xa1", 2},            // full-width A
      {"a\xe2\x80\x8b" "b", 2},       // a zero-width space
  };
  for (const auto& c : cases) EXPECT_EQ(c.width, displayWidth(c.text)) << c.text;
}

TEST(Utf8TextTest, CutsToAWidthWithAMark) {
  EXPECT_EQ("jeep_2", cutToWidth("jeep_2", 6));
  // The mark, U+2026, takes a column of its own out of the width, so 5 leaves four for the text.
  EXPECT_EQ("jeep\xe2\x80\xa6", cutToWidth("jeep_2", 5));
  // A wide character that would pass the width goes whole or not at all.
  EXPECT_EQ("a\xe2\x80\xa6", cutToWidth("a\xe9\x96\xa2\xe5\x8d\xa1", 3));
  // One column for the a, two for the first wide character and one for the mark fill the 4
  // exactly. At width 3 above, that character no longer fits beside the mark, and the result is
  // only two columns wide.
  EXPECT_EQ(4u, displayWidth(cutToWidth("a\xe9\x96\xa2\xe5\x8d\xa1", 4)));
  EXPECT_EQ("\xe2\x80\xa6", cutToWidth("abc", 1));
  // Combining marks go with the letter before them: kept with it, cut
  // with it.
  const std::string e_acute = "e\xcc\x81";  // e and U+0301
  // The accent adds no column, so a, the accented e and the mark make 3. In the next case only one
  // column is left for text, and the e goes together with its accent.
  EXPECT_EQ("a" + e_acute + "\xe2\x80\xa6", cutToWidth("a" + e_acute + "bc", 3));
  EXPECT_EQ("a\xe2\x80\xa6", cutToWidth("a" + e_acute + e_acute, 2));
}

TEST(Utf8TextTest, AHeadEndsWhereACharacterBegins) {
  const std::string acute = "\xcc\x81";  // U+0301, combining
  static const struct {
    const char* label;
    std::string text;
    // An upper limit in bytes, not columns, and no mark is added. With two accents on the b, a
    // limit of 5 falls inside the second one; the head then backs up past both accents and the b
    // itself, leaving "a". A limit that falls just before the c keeps the letter and its accent
    // whole.
    std::size_t bytes;
    std::string head;
  } cases[] = {
      {"short enough", "abc", 3, "abc"},
      {"plain", "abcdef", 4, "abcd"},
      {"not inside a sequence", "ab\xd0\x94\xd0\x94", 3, "ab"},
      {"a four-byte one", "a\U0001F6E9", 4, "a"},
      {"a byte that is not UTF-8 is one", "a\xe9" "bc", 2, "a\xe9"},
      {"marks stay with their letter", "ab" + acute + acute + "c", 5, "a"},
      {"whole, marks and all", "ab" + acute + "c", 4, "ab" + acute},
      {"marks alone", acute + acute + acute, 4, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.head, headOfText(c.text, c.bytes)) << c.label;
}

}  // namespace
}  // namespace plaxit
