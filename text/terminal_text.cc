// The rule for what may reach a terminal; more in terminal_text.h.
#include "text/terminal_text.h"

#include <algorithm>

#include "text/utf8_text.h"

namespace plaxit {

std::string visibleText(std::string_view text, TerminalKind kind) {
  if (kind == TerminalKind::kNone) return std::string(text);
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const TextUnit unit = textUnitAt(text, at);
    const char32_t c = unit.code_point;
    // A byte that is not UTF-8 stands as its own value: 0x80 to 0x9F, a C1
    // control to a terminal that reads UTF-8.
    if (actsOnTerminal(c) && (kind == TerminalKind::kUtf8 || !isC1Control(c)))
      shown += '?';
    else
      shown.append(text.substr(at, unit.size));
    at += unit.size;
  }
  return shown;
}

void writeVisible(std::ostream& out, std::string_view text, TerminalKind kind) {
  if (kind == TerminalKind::kNone) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return;
  }
  // In pieces that end between whole units.
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.size(), at + kPiece);
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 &&
           end > at + kPiece - 4)
      --end;
    out << visibleText(text.substr(at, end - at), kind);
    at = end;
  }
}

std::string visibleUnicode(std::string_view text, TerminalKind kind) {
  return visibleText(text, kind == TerminalKind::kNone ? kind : TerminalKind::kUtf8);
}

}  // namespace plaxit
