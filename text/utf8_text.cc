// Level texts as Unicode text; more in utf8_text.h.
#include "text/utf8_text.h"

#include <algorithm>
#include <iterator>

#include <utf8.h>

namespace plaxit {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 from 0x80 to 0x9F; from 0xA0 on it is Latin-1, the code
// points themselves. 0 marks the five bytes it leaves unassigned.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t windows1252(unsigned char byte) {
  const char32_t letter = windows1252Letter(byte);
  return letter == 0 && byte != 0 ? kReplacement : letter;
}

struct Range {
  char32_t first, last;
};

bool inRanges(char32_t c, const Range* begin, const Range* end) {
  const Range* at = std::upper_bound(
      begin, end, c, [](char32_t v, const Range& r) { return v < r.first; });
  return at != begin && c <= std::prev(at)->last;
}

// East Asian wide and full-width characters, as terminals count them
// (the blocks of Unicode's EastAsianWidth W and F, and the emoji blocks).
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF},
    {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Combining marks and zero-width characters, which take no column of
// their own.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F}, {0x20D0, 0x20FF},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

std::size_t unitWidth(const TextUnit& unit) {
  if (!unit.valid) return 1;
  if (inRanges(unit.code_point, std::begin(kZeroWidth), std::end(kZeroWidth)))
    return 0;
  if (inRanges(unit.code_point, std::begin(kWide), std::end(kWide))) return 2;
  return 1;
}

// How many bytes a sequence that starts with `lead` has, or 0 when no
// sequence starts with it.
std::size_t sequenceSize(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

char32_t windows1252Letter(unsigned char byte) {
  return byte < 0x80 || byte >= 0xA0 ? byte : kWindows1252High[byte - 0x80];
}

void appendUtf8(char32_t c, std::string* out) { utf8::append(c, std::back_inserter(*out)); }

TextUnit textUnitAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t size = sequenceSize(lead);
  if (size == 0 || size > text.size() - at) return {lead, 1, false};
  // utfcpp checks the rest: continuation bytes, overlong forms, surrogates
  // and the highest code point.
  const char* begin = text.data() + at;
  if (!utf8::is_valid(begin, begin + size)) return {lead, 1, false};
  const char* it = begin;
  return {static_cast<char32_t>(utf8::unchecked::next(it)), size, true};
}

std::string escapedText(std::string_view text, Backslash backslash) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const TextUnit unit = textUnitAt(text, at);
    if (!unit.valid) {
      out += "\\x";
      out += kHex[unit.code_point >> 4];
      out += kHex[unit.code_point & 0xF];
    } else if (unit.code_point == '\\' && backslash == Backslash::kDoubled) {
      out += "\\\\";
    } else {
      out.append(text.substr(at, unit.size));
    }
    at += unit.size;
  }
  return out;
}

std::string windows1252Text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const TextUnit unit = textUnitAt(text, at);
    if (unit.valid)
      out.append(text.substr(at, unit.size));
    else
      utf8::append(windows1252(static_cast<unsigned char>(unit.code_point)),
                   std::back_inserter(out));
    at += unit.size;
  }
  return out;
}

std::size_t displayWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const TextUnit unit = textUnitAt(text, at);
    width += unitWidth(unit);
    at += unit.size;
  }
  return width;
}

std::string cutToWidth(std::string_view text, std::size_t columns, std::string_view mark) {
  if (displayWidth(text) <= columns) return std::string(text);
  // Room for the mark.
  const std::size_t room = columns - displayWidth(mark);
  std::size_t width = 0, at = 0;
  while (at < text.size()) {
    const TextUnit unit = textUnitAt(text, at);
    if (width + unitWidth(unit) > room) break;
    width += unitWidth(unit);
    at += unit.size;
  }
  std::string cut(text.substr(0, at));
  cut += mark;
  return cut;
}

std::string_view headOfText(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  // Whole units up to the limit, noting where the last character began
  // (a unit that takes a column, or a byte that is not UTF-8).
  std::size_t at = 0, character = 0;
  while (at < text.size()) {
    const TextUnit unit = textUnitAt(text, at);
    if (at + unit.size > bytes) break;
    if (!unit.valid || unitWidth(unit) > 0) character = at;
    at += unit.size;
  }
  // A combining mark left behind: its character goes with it.
  const TextUnit next = textUnitAt(text, at);
  if (next.valid && unitWidth(next) == 0) at = character;
  return text.substr(0, at);
}

}  // namespace plaxit
