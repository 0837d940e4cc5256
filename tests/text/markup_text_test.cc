// Tests of text escaped for markup (text/markup_text.h).
#include "text/markup_text.h"

#include <string>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

TEST(MarkupTextTest, EscapesWhatMarkupWouldRead) {
  static const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"jeep_2", "jeep_2"},
      {"", ""},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      // Both quotes: an attribute value in either quote stays one value.
      {"a&b\"c'd", "a&amp;b&quot;c&apos;d"},
      {"&amp;", "&amp;amp;"},  // an entity in the text is text
      {"]]>", "]]&gt;"},
      // Every other byte as it is: UTF-8, bytes that are not, controls.
      {"\u0414\u043e\u043a \u2192", "\u0414\u043e\u043a \u2192"},
      {std::string("\xff\0\x1b", 3), std::string("\xff\0\x1b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.escaped, markupText(c.text)) << c.text;

  std::string out = "kept ";
  appendMarkupText("<'>", &out);
  EXPECT_EQ("kept &lt;&apos;&gt;", out);
}

// A fast path that copies texts without these characters as they are
// relies on the list agreeing with the escape.
TEST(MarkupTextTest, TheMarkupCharactersAreExactlyTheOnesEscaped) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    EXPECT_EQ(isMarkupCharacter(text[0]), markupText(text) != text) << byte;
  }
}

}  // namespace
}  // namespace plaxit
