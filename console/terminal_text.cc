/*
 * Tells whether standard output is a terminal and masks control characters for one, byte for byte,
 * so a text keeps its length.
 */
#include "console/level_text.h"

#include "platform/platform.h"

namespace plaxit {

OutputKind standardOutputKind() {
  return isTerminal(StandardStream::kOutput) ? OutputKind::kTerminal
                                             : OutputKind::kFileOrPipe;
}

std::string visibleText(std::string_view text, OutputKind kind) {
  std::string shown(text);
  if (kind == OutputKind::kTerminal) {
    for (char& c : shown) {
      const auto byte = static_cast<unsigned char>(c);
      // Bytes from 0x80 up pass unchanged, which keeps UTF-8 letters whole.
      if ((byte >= 0x01 && byte <= 0x1F) || byte == 0x7F) c = '?';
    }
  }
  return shown;
}

}  // namespace plaxit
