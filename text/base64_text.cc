// Bytes as base64 text; more in base64_text.h.
#include "text/base64_text.h"

#include <cstdint>

namespace plaxit {

void appendBase64(std::string_view bytes, std::string* out) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Reads zero past the end, so a short last group needs no branch of its own. The unsigned cast
  // keeps bytes from 0x80 up from spreading sign bits over the group.
  const auto byte = [&](std::size_t i) -> std::uint32_t {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
  };
  // Rounds up to whole groups: 4 bytes need 8 characters.
  out->reserve(out->size() + (bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // A lone "M" (0x4D) gives 0x4D0000, digits 19 and 16, hence "TQ==".
    const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    *out += kDigits[group >> 18];
    *out += kDigits[(group >> 12) & 63];
    *out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    *out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
}

}  // namespace plaxit
