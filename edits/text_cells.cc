// How a text cell of a file of edits stands to the level's text; more in
// text_cells.h.
#include "edits/text_cells.h"

#include <cstdint>

#include "records/record_csv.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

enum class CodePage { k1252, k1251 };

// The letters of bytes 0x80 to 0xFF; 0 where the code page has none.
constexpr char16_t kWindows1252[128] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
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

const char16_t* lettersOf(CodePage page) {
  return page == CodePage::k1252 ? kWindows1252 : kWindows1251;
}

void appendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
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
      const char16_t letter = lettersOf(page)[byte - 0x80];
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
    for (int i = 0; i < 128 && unit.valid; ++i)
      if (lettersOf(page)[i] == unit.code_point) byte = static_cast<char>(0x80 + i);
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
