// Tests of the rule for what may reach a terminal (text/terminal_text.h).
#include "text/terminal_text.h"

#include <gtest/gtest.h>

namespace plaxit {
namespace {

TEST(TerminalTextTest, KnowsTheCodePointsThatActOnATerminal) {
  // Each range by its ends and the code points just outside.
  static const struct {
    char32_t code_point;
    bool acts;
  } cases[] = {
      {0x00, true},    {0x1F, true},    {0x20, false},   {0x7E, false},   {0x7F, true},
      {0x80, true},    {0x9F, true},    {0xA0, false},   {0x2029, false}, {0x202A, true},
      {0x202E, true},  {0x202F, false}, {0x2065, false}, {0x2066, true},  {0x2069, true},
      {0x206A, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.acts, actsOnTerminal(c.code_point))
        << std::hex << static_cast<unsigned>(c.code_point);
}

TEST(TerminalTextTest, ShowsWhatCouldActOnATerminalAsQuestionMarks) {
  static const struct {
    const char* label;
    std::string text;
    std::string on_utf8;       // a Linux terminal, a console in code page 65001
    std::string on_code_page;  // a Windows console in another code page
  } cases[] = {
      {"plain", "jeep_2 Caf\xc3\xa9", "jeep_2 Caf\xc3\xa9", "jeep_2 Caf\xc3\xa9"},
      {"C0 and DEL", "a\x1b[2J\r\n\t\x7f", "a?[2J????", "a?[2J????"},
      {"C1 as a byte (CSI)", "a\x9b" "2J", "a?2J", "a\x9b" "2J"},
      {"C1 as a code point", "a\xc2\x9b" "2J", "a?2J", "a\xc2\x9b" "2J"},
      {"Windows-1252 letters stay", "Caf\xe9 \x8a", "Caf\xe9 ?", "Caf\xe9 \x8a"},
      {"bidirectional override", "abc\xe2\x80\xaegpj.exe", "abc?gpj.exe", "abc?gpj.exe"},
      {"bidirectional isolates", "\xe2\x81\xa6x\xe2\x81\xa9", "?x?", "?x?"},
      {"other format characters stay", "a\xe2\x80\x8b" "b", "a\xe2\x80\x8b" "b",
       "a\xe2\x80\x8b" "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, visibleText(c.text, TerminalKind::kNone)) << c.label;
    EXPECT_EQ(c.on_utf8, visibleText(c.text, TerminalKind::kUtf8)) << c.label;
    EXPECT_EQ(c.on_code_page, visibleText(c.text, TerminalKind::kCodePage)) << c.label;
  }
  // UTF-8 text for a console's UTF-16 output counts by its code points.
  EXPECT_EQ("a?", visibleUnicode("a\xc2\x9b", TerminalKind::kCodePage));
  EXPECT_EQ("a\xc2\x9b", visibleUnicode("a\xc2\x9b", TerminalKind::kNone));
}

}  // namespace
}  // namespace plaxit
