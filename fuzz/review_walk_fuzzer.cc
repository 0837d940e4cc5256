// Runs the whole review walk on a level image with an answer script, both
// taken from the fuzzer's input:
//
//   byte 0            the length n of the answer script (0 to 255)
//   bytes 1 .. n      the answer script, as typed on standard input (cut
//                     short when the input ends first)
//   the rest          the level image
//
// Checks that the image keeps its length, and that without answers the walk
// leaves every byte as it was. The display is thrown away.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "programs/review_walk.h"
#include "level/level_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t script_size = std::min<std::size_t>(data[0], size - 1);
  const std::string script(reinterpret_cast<const char*>(data + 1), script_size);
  const std::uint8_t* level = data + 1 + script_size;
  const std::size_t level_size = size - 1 - script_size;

  plaxit::LevelImage image = plaxit::allocateImage(static_cast<std::int32_t>(level_size));
  if (level_size > 0) std::memcpy(image.bytes.get(), level, level_size);

  std::istringstream in(script);
  std::ostream out(nullptr);  // discards everything
  // Terminal output runs every text through the filter for control bytes.
  plaxit::reviewWalk(image, in, out, plaxit::TerminalKind::kUtf8);

  if (image.length != static_cast<std::int32_t>(level_size)) std::abort();
  if (script.empty() && level_size > 0 &&
      std::memcmp(image.bytes.get(), level, level_size) != 0)
    std::abort();
  return 0;
}
