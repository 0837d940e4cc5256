// Tests of the colours the map and the page draw with (map/map_colours.h).
#include "map/map_colours.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

// The red, green and blue of "#rrggbb".
int channel(const char* colour, int which) {
  return static_cast<int>(std::strtol(std::string(colour + 1 + 2 * which, 2).c_str(), nullptr, 16));
}

// A faint mark is its room's colour 65% of the way to white: a palette
// changed without its faint forms would draw faint marks of another room.
TEST(MapColoursTest, EachFaintColourIsItsColourMadeLighter) {
  for (int i = 0; i <= kRoomColours; ++i) {
    const char* colour = i < kRoomColours ? kRoomPalette[i] : kSharedRoomColour;
    const char* faint = i < kRoomColours ? kFaintRoomPalette[i] : kFaintSharedRoomColour;
    for (int which = 0; which < 3; ++which) {
      const int c = channel(colour, which);
      EXPECT_LE(std::abs(channel(faint, which) - (c + (255 - c) * 0.65)), 0.5)
          << colour << " " << faint;
    }
  }
}

}  // namespace
}  // namespace plaxit
