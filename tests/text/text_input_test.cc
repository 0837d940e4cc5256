// Tests of reading text that people and their tools write (text/text_input.h).
#include "text/text_input.h"

#include <istream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

// Iterating over the stream buffer takes each byte as it comes, where >> would skip whitespace, so
// the CR LF pairs reach the comparison. The decoder reads from the buffer of `source`, which
// therefore has to be declared first and live longer.
std::string decoded(const std::string& bytes) {
  std::istringstream source(bytes);
  InputDecoder decoder(source.rdbuf());
  std::istream in(&decoder);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `text` (ASCII) as UTF-16 with a byte-order mark.
std::string utf16(const std::string& text, bool little_endian) {
  std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : text) {
    // Braces make a string of these two characters; with parentheses the first would be taken as a
    // count. The high byte is always zero, which is why only ASCII works: "3" becomes 33 00 in
    // little-endian order.
    bytes += little_endian ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return bytes;
}

TEST(InputDecoderTest, ReadsWhatWindowsToolsWriteAsTheSameAnswers) {
  const std::string answers = "3\r\n10.5\r\n1\r\n";
  static const struct {
    const char* label;
    // Inputs that hold a zero byte are built with an explicit length, since a plain literal would
    // end at that byte. In the pair D83D DEE9 the two surrogates join to U+1F6E9, four bytes in
    // UTF-8.
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain", answers, answers},
      {"UTF-8 with a byte-order mark (Notepad)", "\xEF\xBB\xBF" + answers, answers},
      {"UTF-16 little-endian (PowerShell 5's >)", utf16(answers, true), answers},
      {"UTF-16 big-endian", utf16(answers, false), answers},
      {"empty", "", ""},
      {"only a mark", "\xEF\xBB\xBF", ""},
      {"UTF-16 letters beyond ASCII", std::string("\xFF\xFE\x14\x04\x3D\xD8\xE9\xDE", 8),
       "\xD0\x94\xF0\x9F\x9B\xA9"},
      {"UTF-16 with a lone surrogate and a lone last byte",
       std::string("\xFF\xFE\x00\xD8" "3\x00" "\x31", 7), "\xEF\xBF\xBD" "3"},
      {"a mark that is not one", "\xEF\xBB" "3", "\xEF\xBB" "3"},
      {"0xFF alone", "\xFF" "3", "\xFF" "3"},
      {"a mark in the middle stays", "3\xEF\xBB\xBF", "3\xEF\xBB\xBF"},
      {"the byte 0x1A ends nothing", "3\x1A" "4", "3\x1A" "4"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, decoded(c.bytes)) << c.label;
}

TEST(InputDecoderTest, TellsWhenUtf16EndsInTheMiddleOfAUnit) {
  static const struct {
    const char* label;
    // "1,12" takes 2 bytes of mark and 8 of text; the first 9 hold three whole units and half of
    // the fourth, so "1,1" comes out and the half is dropped.
    std::string bytes;
    std::string text;
    bool cut;
  } cases[] = {
      {"little-endian, whole", utf16("1,12", true), "1,12", false},
      {"little-endian, a byte short", utf16("1,12", true).substr(0, 9), "1,1", true},
      {"big-endian, a byte short", utf16("12", false).substr(0, 5), "1", true},
      {"a mark and one byte", std::string("\xFF\xFE" "1", 3), "", true},
      {"only a mark", "\xFF\xFE", "", false},
      {"a lone high surrogate, then one byte", std::string("\xFF\xFE\x00\xD8" "1", 5),
       "\xEF\xBF\xBD", true},
      {"odd bytes without a mark are bytes", "123", "123", false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of what is expected, so that a call that never writes the flag fails
    // the test.
    bool cut = !c.cut;
    EXPECT_EQ(c.text, decodedText(c.bytes, &cut)) << c.label;
    EXPECT_EQ(c.cut, cut) << c.label;
    // The same through a stream, as programs read standard input.
    std::istringstream source(c.bytes);
    InputDecoder decoder(source.rdbuf());
    std::istream in(&decoder);
    EXPECT_EQ(c.text, std::string(std::istreambuf_iterator<char>(in), {})) << c.label;
    // Asked only after the read above has drained the stream, because the cut shows at the end of
    // the input.
    EXPECT_EQ(c.cut, endedInsideUnit(in.rdbuf())) << c.label;
  }
  std::istringstream plain("1");
  EXPECT_FALSE(endedInsideUnit(plain.rdbuf()));  // no decoder, nothing cut
}

TEST(AnswerBufferTest, LooksAheadWithoutTaking) {
  std::istringstream source("10,5 x");
  AnswerBuffer buffer(source.rdbuf());
  std::istream in(&buffer);
  EXPECT_EQ('1', in.get());
  // Offsets count from the next unread character: with '1' taken, 0 is '0', 2 is '5' and 5 lies
  // just past the 'x'.
  EXPECT_EQ('0', buffer.peekAhead(0));
  EXPECT_EQ('5', buffer.peekAhead(2));
  EXPECT_EQ(std::char_traits<char>::eof(), buffer.peekAhead(5));
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ("0,5 x", rest);
}

}  // namespace
}  // namespace plaxit
