#include "map/room_colours.h"

#include <algorithm>
#include <unordered_map>

#include "map/hover_text.h"

namespace plaxit {

std::vector<int> roomColours(const std::vector<std::string_view>& rooms,
                             std::vector<std::string>* named) {
  std::unordered_map<std::string_view, int> counts;
  std::vector<std::string_view> order;  // as first seen
  for (std::string_view room : rooms)
    if (counts[room]++ == 0) order.push_back(room);
  std::stable_sort(order.begin(), order.end(), [&](std::string_view a, std::string_view b) {
    return counts[a] > counts[b];
  });
  std::unordered_map<std::string_view, int> colour;
  for (std::size_t i = 0; i < order.size() && i < kRoomColours; ++i) {
    colour[order[i]] = static_cast<int>(i);
    named->emplace_back(order[i].empty() ? "(no name)" : hoverHead(order[i]));
  }
  std::vector<int> colours;
  colours.reserve(rooms.size());
  for (std::string_view room : rooms) {
    const auto found = colour.find(room);
    colours.push_back(found == colour.end() ? -1 : found->second);
  }
  return colours;
}

}  // namespace plaxit
