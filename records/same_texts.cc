// Telling which of many level texts are equal, in time in line with their bytes
// where they overlap; more in same_texts.h.
#include "records/same_texts.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <unordered_map>

namespace plaxit {

namespace {

constexpr std::uint64_t kModulus = (std::uint64_t{1} << 61) - 1;  // a prime

__extension__ typedef unsigned __int128 Wide;  // GCC and clang, also MinGW

// (h * base + byte + 1) mod kModulus, for h and base below kModulus.
std::uint64_t hashOn(std::uint64_t h, std::uint64_t base, unsigned char byte) {
  const Wide product = Wide{h} * base + byte + 1;
  // 2^61 = 1 modulo kModulus: fold the high bits onto the low ones.
  std::uint64_t folded = static_cast<std::uint64_t>(product & kModulus) +
                         static_cast<std::uint64_t>(product >> 61);
  if (folded >= kModulus) folded -= kModulus;
  return folded;
}

struct TextKey {
  std::size_t length;
  std::uint64_t hash1, hash2;
  bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
  std::size_t operator()(const TextKey& key) const {
    return std::hash<std::uint64_t>()(key.hash1 ^ key.hash2 << 3 ^ key.length);
  }
};

}  // namespace

std::vector<std::size_t> firstEqualTexts(const std::vector<std::string_view>& texts) {
  // Bases drawn anew, so that no level can be made to collide on purpose.
  std::random_device random;
  auto draw = [&random] {
    const std::uint64_t bits = std::uint64_t{random()} << 32 | random();
    return 257 + bits % (kModulus - 257);
  };
  const std::uint64_t base1 = draw(), base2 = draw();

  // By the byte they end at, and the shortest first among those.
  std::vector<std::size_t> order(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto end_of = [&](std::size_t i) { return texts[i].data() + texts[i].size(); };
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (end_of(a) != end_of(b)) return std::less<const char*>()(end_of(a), end_of(b));
    return texts[a].size() < texts[b].size();
  });

  // Each text hashed backwards from its end: a text of one end goes on
  // from the hash of the shorter one before it.
  std::vector<TextKey> keys(texts.size());
  std::size_t length = 0;
  std::uint64_t hash1 = 0, hash2 = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::string_view text = texts[order[k]];
    if (k == 0 || end_of(order[k - 1]) != end_of(order[k])) length = 0, hash1 = 0, hash2 = 0;
    for (; length < text.size(); ++length) {
      const auto byte = static_cast<unsigned char>(text[text.size() - 1 - length]);
      hash1 = hashOn(hash1, base1, byte);
      hash2 = hashOn(hash2, base2, byte);
    }
    keys[order[k]] = {length, hash1, hash2};
  }

  std::unordered_map<TextKey, std::size_t, TextKeyHash> first;
  std::vector<std::size_t> firsts(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    firsts[i] = first.try_emplace(keys[i], i).first->second;
  return firsts;
}

}  // namespace plaxit
