// Builds level files for the tests, byte for byte, in code.
#ifndef PLAXIT_TESTS_SUPPORT_LEVEL_FIXTURE_H_
#define PLAXIT_TESTS_SUPPORT_LEVEL_FIXTURE_H_

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "level/level_image.h"
#include "level/little_endian.h"

namespace plaxit::testing {

// One object record as it stands in a level file.
struct RecordBytes {
  std::string tag = "OBJE";
  // The 4 bytes at offsets 4 to 7; a shorter text is padded with zero bytes.
  std::string type = "box";
  std::array<float, 6> numbers = {1, 2, 3, 4, 5, 6};  // position, rotation
  std::string room = "hangar";
  std::string label = "crate";
  std::string name = "crate01";  // written for "MODL" records only

  std::string bytes() const {
    std::string out = tag;
    std::string four = type;
    four.resize(4, '\0');
    out += four;
    for (float number : numbers) {
      unsigned char raw[4];
      encodeFloat32(number, raw);
      out.append(reinterpret_cast<const char*>(raw), 4);
    }
    out += room;
    out += '\0';
    out += label;
    out += '\0';
    if (tag == "MODL") {
      out += name;
      out += '\0';
    }
    return out;
  }
};

// A "MODL" record with a name and numbers of every kind.
inline RecordBytes model() {
  RecordBytes r;
  r.tag = "MODL";
  r.type = "jet";
  r.numbers = {1.5f, -2.0f, 1000.0f, 0.0f, 90.0f, -0.25f};
  r.room = "hangar";
  r.label = "spitfire";
  r.name = "spit01";
  return r;
}

inline const std::string kHeader = "FHOU";

// A LevelImage holding exactly `bytes`.
inline LevelImage imageOf(std::string_view bytes) {
  LevelImage image = allocateImage(static_cast<std::int32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(image.bytes.get(), bytes.data(), bytes.size());
  return image;
}

inline std::string bytesOf(const LevelImage& image) {
  return std::string(reinterpret_cast<const char*>(image.bytes.get()),
                     static_cast<std::size_t>(image.length));
}

// The four bytes of a float as stored in a level file.
inline std::string floatBytes(float value) {
  unsigned char raw[4];
  encodeFloat32(value, raw);
  return std::string(reinterpret_cast<const char*>(raw), 4);
}

}  // namespace plaxit::testing

#endif  // PLAXIT_TESTS_SUPPORT_LEVEL_FIXTURE_H_
