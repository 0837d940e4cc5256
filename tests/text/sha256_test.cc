// Tests of the SHA-256 digest (text/sha256.h).
#include "text/sha256.h"

#include <string>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

std::string hex(const std::array<std::uint8_t, 32>& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

TEST(Sha256Test, PublishedTestVectors) {
  // FIPS 180-2's examples, and the empty message; the 56-byte message
  // needs a second block for its length, the million a's many blocks.
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    Sha256 sha;
    // In uneven pieces, so that blocks are filled across calls.
    for (std::size_t at = 0; at < c.message.size(); at += 37)
      sha.add(std::string_view(c.message).substr(at, 37));
    EXPECT_EQ(c.digest, hex(sha.finish())) << c.message.substr(0, 20);
  }
}

}  // namespace
}  // namespace plaxit
