// How a text cell of a file of edits stands to the level's text; more in
// text_cells.h.
#include "edits/text_cells.h"

#include <cstdint>

#include "records/record_csv.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

enum class CodePage { k1252, k1251 };

// The letters of bytes 0x80 to 0xFF in Windows-1251; 0 where it has none.
// (Windows-1252 is text/utf8_text's.)
constexpr char16_t kWindows1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The letter of `byte` (0x80 to 0xFF) in `page`; 0 where it has none.
char32_t letterOf(CodePage page, unsigned char byte) {
  return page == CodePage::k1252 ? windows1252Letter(byte) : kWindows1251[byte - 0x80];
}

// `text` (UTF-8) opened as `page` and saved as UTF-8: each byte beyond
// ASCII one letter of the page (U+FFFD where it has none).
std::string misread(std::string_view text, CodePage page) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      const char32_t letter = letterOf(page, byte);
      appendUtf8(letter != 0 ? letter : 0xFFFD, &out);
    }
  }
  return out;
}

// `text` (UTF-8) saved in `page`, each letter as its byte there or "?",
// then read back as plaxit-set reads a file that is not UTF-8.
std::string savedIn(std::string_view text, CodePage page) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size();) {
    const TextUnit unit = textUnitAt(text, at);
    at += unit.size;
    if (unit.valid && unit.code_point < 0x80) {
      bytes.push_back(static_cast<char>(unit.code_point));
      continue;
    }
    char byte = '?';
    for (int i = 0x80; i <= 0xFF && unit.valid; ++i)
      if (letterOf(page, static_cast<unsigned char>(i)) == unit.code_point)
        byte = static_cast<char>(i);
    bytes.push_back(byte);
  }
  return windows1252Text(bytes);
}

bool isReencoding(std::string_view cell, std::string_view written) {
  for (CodePage page : {CodePage::k1252, CodePage::k1251})
    if (cell == misread(written, page) || cell == savedIn(written, page)) return true;
  return false;
}

}  // namespace

TextCell compareTextCell(std::string_view cell, std::string_view text, bool guarded) {
  // Escaping never shortens a text, nor any encoding above by more than a
  // letter of 4 bytes to one "?", nor the guard by more than its quote: a
  // text this much longer than the cell differs, and is not read.
  if (text.size() > 4 * cell.size() + 4) return TextCell::kDiffers;
  const std::string escaped = escapedText(text);
  if (guarded) {
    const std::string written = csvText(text);
    if (cell == written || unguardedText(cell) == escaped) return TextCell::kSame;
    if (isReencoding(cell, written) || isReencoding(unguardedText(cell), escaped))
      return TextCell::kReencoded;
    return TextCell::kDiffers;
  }
  if (cell == escaped) return TextCell::kSame;
  return isReencoding(cell, escaped) ? TextCell::kReencoded : TextCell::kDiffers;
}

}  // namespace plaxit
