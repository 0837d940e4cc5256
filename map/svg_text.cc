// A text as the map's SVG shows it; more in svg_text.h.
#include "map/svg_text.h"

#include <cstdint>
#include <iterator>

#include <utf8.h>

#include "text/markup_text.h"
#include "text/terminal_text.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

// The picture of a C0 control or DEL; U+FFFD for the other code points that
// act on a terminal (the C1 controls, and the bidirectional overrides and
// isolates, which would reorder what a hover text shows), which have no
// picture, and for what XML cannot hold.
char32_t visibleCodePoint(char32_t c) {
  if (c < 0x20) return 0x2400 + c;
  if (c == 0x7F) return 0x2421;
  if (actsOnTerminal(c) || c == 0xFFFE || c == 0xFFFF) return 0xFFFD;
  return c;
}

// True when `text` needs none of svgText()'s changes.
bool plainAscii(std::string_view text, std::size_t columns) {
  if (text.size() > columns) return false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || isMarkupCharacter(c)) return false;
  }
  return true;
}

}  // namespace

std::string shownText(std::string_view text, std::size_t columns) {
  if (plainAscii(text, columns)) return std::string(text);
  // Only the start of a long text can show: it is cut before it is turned
  // into UTF-8, so a text of megabytes costs no more than a short one; at
  // a character's start, so that no byte of a character shows alone.
  const std::string_view head = headOfText(text, 4 * columns + 8);
  const std::string utf8 = escapedText(head, Backslash::kOnce);
  std::string shown;
  shown.reserve(utf8.size());
  for (auto it = utf8.begin(); it != utf8.end();) {
    const auto c = static_cast<char32_t>(utf8::unchecked::next(it));
    utf8::unchecked::append(static_cast<std::uint32_t>(visibleCodePoint(c)),
                            std::back_inserter(shown));
  }
  std::string cut = cutToWidth(shown, columns);
  if (head.size() < text.size() && cut.size() == shown.size()) {
    cut = cutToWidth(shown, columns - 1, "");
    cut += "\u2026";
  }
  return cut;
}

std::string svgText(std::string_view text, std::size_t columns) {
  std::string svg;
  appendSvgText(svg, text, columns);
  return svg;
}

void appendSvgText(std::string& svg, std::string_view text, std::size_t columns) {
  if (plainAscii(text, columns))
    svg += text;
  else
    appendMarkupText(shownText(text, columns), &svg);
}

std::size_t shownColumns(std::string_view text, std::size_t columns) {
  if (plainAscii(text, columns)) return text.size();
  return displayWidth(shownText(text, columns));
}

}  // namespace plaxit
