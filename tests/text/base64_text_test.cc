// Tests of bytes as base64 text (text/base64_text.h).
#include "text/base64_text.h"

#include <string>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

// RFC 4648's own vectors, each length of the last group, and bytes of
// every high bit.
TEST(Base64Text, WritesTheStandardForm) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xff\xfe\x80", 4), "AP/+gA=="},
  };
  for (const auto& c : cases) {
    std::string out = "[";
    appendBase64(c.bytes, &out);
    EXPECT_EQ(out, "[" + c.text) << c.text;
  }
}

}  // namespace
}  // namespace plaxit
