// Bytes as base64 text (RFC 4648, with padding): how the page carries its
// columns of numbers, which a browser reads back with atob().
#ifndef PLAXIT_TEXT_BASE64_TEXT_H_
#define PLAXIT_TEXT_BASE64_TEXT_H_

#include <string>
#include <string_view>

namespace plaxit {

// Appends `bytes` as base64 to `*out`: four characters of A-Z a-z 0-9 + /
// for each three bytes, the last group padded with "=".
void appendBase64(std::string_view bytes, std::string* out);

}  // namespace plaxit

#endif  // PLAXIT_TEXT_BASE64_TEXT_H_
