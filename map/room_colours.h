// Which room gets which colour on a map: the rooms with the most marks get
// a colour of their own, the rest share one.
#ifndef PLAXIT_MAP_ROOM_COLOURS_H_
#define PLAXIT_MAP_ROOM_COLOURS_H_

#include <string>
#include <string_view>
#include <vector>

#include "map/map_colours.h"

namespace plaxit {

// Colours for the kRoomColours rooms of `rooms` (one entry a mark) with the
// most marks, the first seen first among equals. Returns each mark's colour
// (0 to kRoomColours - 1, or -1 for the shared one) and fills `*named`
// with the coloured rooms in colour order, as the legend names them ("(no
// name)" for an empty room), each cut to its start for a hover text.
std::vector<int> roomColours(const std::vector<std::string_view>& rooms,
                             std::vector<std::string>* named);

}  // namespace plaxit

#endif  // PLAXIT_MAP_ROOM_COLOURS_H_
