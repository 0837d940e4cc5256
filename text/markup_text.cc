// Text escaped for markup; more in markup_text.h.
#include "text/markup_text.h"

namespace plaxit {

// Works in a single pass that looks at the input alone, so the ampersand of an entity just written
// is not escaped again, while a text that already holds &lt; becomes &amp;lt;.
void appendMarkupText(std::string_view text, std::string* out) {
  out->reserve(out->size() + text.size());
  for (const char c : text) {
    switch (c) {
      case '&': *out += "&amp;"; break;
      case '<': *out += "&lt;"; break;
      case '>': *out += "&gt;"; break;
      case '"': *out += "&quot;"; break;
      case '\'': *out += "&apos;"; break;
      default: *out += c;
    }
  }
}

std::string markupText(std::string_view text) {
  std::string escaped;
  appendMarkupText(text, &escaped);
  return escaped;
}

}  // namespace plaxit
