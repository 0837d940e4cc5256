// The one codec for the numbers of a level file: 32-bit IEEE 754
// single-precision values stored little-endian at any byte alignment.
// Works on the host's byte order, whatever it is, and never casts a type
// onto file bytes.
#ifndef PLAXIT_LEVEL_LITTLE_ENDIAN_H_
#define PLAXIT_LEVEL_LITTLE_ENDIAN_H_

#include <bit>
#include <cstdint>

namespace plaxit {

// REQUIRES: `bytes` points at 4 readable bytes.
inline float decodeFloat32(const unsigned char* bytes) {
  const std::uint32_t bits = std::uint32_t{bytes[0]} |
                             std::uint32_t{bytes[1]} << 8 |
                             std::uint32_t{bytes[2]} << 16 |
                             std::uint32_t{bytes[3]} << 24;
  return std::bit_cast<float>(bits);
}

// REQUIRES: `bytes` points at 4 writable bytes. Writes exactly those 4.
inline void encodeFloat32(float value, unsigned char* bytes) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  bytes[0] = static_cast<unsigned char>(bits);
  bytes[1] = static_cast<unsigned char>(bits >> 8);
  bytes[2] = static_cast<unsigned char>(bits >> 16);
  bytes[3] = static_cast<unsigned char>(bits >> 24);
}

}  // namespace plaxit

#endif  // PLAXIT_LEVEL_LITTLE_ENDIAN_H_
