// Which room gets which colour on a map; more in room_colours.h.
#include "map/room_colours.h"

#include <algorithm>
#include <unordered_map>

#include "map/hover_text.h"
#include "records/same_texts.h"

namespace plaxit {

std::vector<int> roomColours(const std::vector<std::string_view>& rooms,
                             std::vector<std::string>* named) {
  // Rooms by the index of their first mark: comparing or hashing the
  // rooms themselves could take time with the square of the level's size.
  const std::vector<std::size_t> first = firstEqualTexts(rooms);
  std::unordered_map<std::size_t, int> counts;
  std::vector<std::size_t> order;  // as first seen
  for (std::size_t room : first)
    if (counts[room]++ == 0) order.push_back(room);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return counts[a] > counts[b];
  });
  std::unordered_map<std::size_t, int> colour;
  for (std::size_t i = 0; i < order.size() && i < kRoomColours; ++i) {
    colour[order[i]] = static_cast<int>(i);
    const std::string_view room = rooms[order[i]];
    named->emplace_back(room.empty() ? "(no name)" : hoverHead(room));
  }
  std::vector<int> colours;
  colours.reserve(rooms.size());
  for (std::size_t room : first) {
    const auto found = colour.find(room);
    colours.push_back(found == colour.end() ? -1 : found->second);
  }
  return colours;
}

}  // namespace plaxit
