// SHA-256 (FIPS 180-4), small and self-contained, for the records'
// fingerprints. A hash that cannot be matched on purpose: keeping a
// fingerprint of 48 bits while changing the record costs about 2^48 tries.
// Written here rather than taken from a library so that the Linux and the
// Windows builds hash the same way with no dependency; the unit tests check
// it against the published test vectors.
#ifndef PLAXIT_TEXT_SHA256_H_
#define PLAXIT_TEXT_SHA256_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plaxit {

class Sha256 {
 public:
  Sha256();
  void add(std::string_view bytes);
  // The digest of everything added. REQUIRES: called once; add() no more.
  std::array<std::uint8_t, 32> finish();

 private:
  void block(const std::uint8_t* bytes);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pending_size_ = 0;
  std::uint64_t length_ = 0;  // bytes added
};

}  // namespace plaxit

#endif  // PLAXIT_TEXT_SHA256_H_
