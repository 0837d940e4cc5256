// Which room gets which colour on a map: the rooms with the most marks get
// a colour of their own, the rest share one.
#ifndef PLAXIT_MAP_ROOM_COLOURS_H_
#define PLAXIT_MAP_ROOM_COLOURS_H_

#include <string>
#include <string_view>
#include <vector>

namespace plaxit {

// How many rooms get a colour of their own; the rest share one.
inline constexpr int kRoomColours = 10;
// Their colours, ten that stay apart for most eyes, and grey for the rest:
// the map and the page draw rooms alike.
inline constexpr const char* kRoomPalette[kRoomColours] = {
    "#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f",
    "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#17becf",
};
inline constexpr const char* kSharedRoomColour = "#a0a0a0";

// Colours for the kRoomColours rooms of `rooms` (one entry a mark) with the
// most marks, the first seen first among equals. Returns each mark's colour
// (0 to kRoomColours - 1, or -1 for the shared one) and fills `*named`
// with the coloured rooms in colour order, as the legend names them ("(no
// name)" for an empty room), each cut to its start for a hover text.
std::vector<int> roomColours(const std::vector<std::string_view>& rooms,
                             std::vector<std::string>* named);

}  // namespace plaxit

#endif  // PLAXIT_MAP_ROOM_COLOURS_H_
