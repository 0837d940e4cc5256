// Tests of a text as the map's SVG shows it (map/svg_text.h).
#include "map/svg_text.h"

#include <string>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(SvgTextTest, TextsAreValidVisibleCutAndEscaped) {
  static const struct {
    std::string text;
    std::size_t columns;
    const char* shown;
  } cases[] = {
      {"crate", 40, "crate"},
      {"<script>alert(1)</script>", 40, "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"]]>", 40, "]]&gt;"},
      {"a&b\"c'd", 40, "a&amp;b&quot;c&apos;d"},
      {"&amp;", 40, "&amp;amp;"},
      // Control characters as their pictures; line breaks and tabs too,
      // which a label or a tooltip line cannot show.
      {"\x1b]0;owned\x07", 40, "\u241b]0;owned\u2407"},
      {"\t\n\r", 40, "\u2409\u240a\u240d"},
      {std::string("a\0b", 3), 40, "a\u2400b"},
      {"\x7f", 40, "\u2421"},
      // Bytes that are not UTF-8, in the CSV's escape, which keeps two
      // different texts apart.
      {"\xe9t\xe9", 40, "\\xE9t\\xE9"},
      {"\x80", 40, "\\x80"},
      // A backslash shows once: the map is read by people.
      {"\\x80", 40, "\\x80"},
      // Bidirectional overrides and isolates, which would reorder a hover.
      {"a\u202eb\u2066", 40, "a\ufffdb\ufffd"},
      // Valid UTF-8 that XML 1.0 cannot hold or that shows nothing.
      {"\xc2\x85", 40, "\ufffd"},                      // U+0085, a C1 control
      {"\xef\xbf\xbe\xef\xbf\xbf", 40, "\ufffd\ufffd"},  // U+FFFE, U+FFFF
      {"\u0414\u043e\u043a \U0001F6E9", 40, "\u0414\u043e\u043a \U0001F6E9"},
      // Cut before the escape: never inside an entity or a sequence.
      {"abcdefghij", 5, "abcd\u2026"},
      {"<<<<<<<<", 5, "&lt;&lt;&lt;&lt;\u2026"},
      {"\x1b\x1b\x1b\x1b", 3, "\u241b\u241b\u2026"},
      {"\u95a2\u5361\u95a2\u5361", 5, "\u95a2\u5361\u2026"},  // two columns each
      {"abcde", 5, "abcde"},
      // Combining marks stay with their letter, and a text too long to
      // read whole is cut where a character begins, never inside one.
      {"e\xcc\x81" "e\xcc\x81" "e\xcc\x81", 2, "e\xcc\x81\u2026"},
      {"a" + repeated("\xcc\x81", 100), 3, "\u2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, svgText(c.text, c.columns)) << c.text;
}

}  // namespace
}  // namespace plaxit
