// A level's text as it reaches the page; more in page_text.h.
#include "map/page_text.h"

#include "text/terminal_text.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

// The longest start of a text that is shown; a unit that begins within
// it is read whole, which takes at most 4 bytes more (kPageTextBytes).
constexpr std::size_t kTextBytes = kPageTextBytes - 4;

// Which characters shownBytes() writes as escapes.
enum class Controls { kKept, kEscaped };

// `text` as valid UTF-8, whole: every byte that is not UTF-8 as "\xE9";
// with kEscaped, every character that escapedOnPage() as "\u202E".
std::string shownBytes(std::string_view text, Controls controls) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const TextUnit unit = textUnitAt(text, at);
    if (unit.valid && controls == Controls::kEscaped && escapedOnPage(unit.code_point)) {
      shown += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) shown += kHex[(unit.code_point >> shift) & 15];
    } else if (unit.valid) {
      shown += text.substr(at, unit.size);
    } else {
      const auto byte = static_cast<unsigned char>(text[at]);
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
    at += unit.size;
  }
  return shown;
}

// The start of `text`, whole units only, at most kTextBytes long; with a
// mark when anything was left off.
std::string headOf(std::string_view text) {
  if (text.size() <= kTextBytes) return shownBytes(text, Controls::kEscaped);
  std::size_t end = 0;
  while (end < text.size()) {
    const TextUnit unit = textUnitAt(text, end);
    if (end + unit.size > kTextBytes) break;
    end += unit.size;
  }
  return shownBytes(text.substr(0, end), Controls::kEscaped) + "\u2026";
}

}  // namespace

bool escapedOnPage(char32_t c) {
  return actsOnTerminal(c) || c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028 ||
         c == 0x2029;
}

std::string pageText(std::string_view text, std::size_t columns) {
  return cutToWidth(headOf(text), columns);
}

std::string pageJsonText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string utf8 = shownBytes(text, Controls::kKept);
  std::string json = "\"";
  json.reserve(utf8.size() + 2);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // U+2028 and U+2029 (E2 80 A8, E2 80 A9) end a line in older scripts.
    const bool line_separator = c == 0xE2 && i + 2 < utf8.size() &&
                                static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
                                (utf8[i + 2] == '\xA8' || utf8[i + 2] == '\xA9');
    if (line_separator) {
      json += utf8[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7F) {
      json += "\\u00";
      json += kHex[c >> 4];
      json += kHex[c & 15];
    } else if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else {
      json += static_cast<char>(c);
    }
  }
  json += '"';
  return json;
}

}  // namespace plaxit
