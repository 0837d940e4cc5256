// Where the pointer finds each mark of the map's SVG; more in hit_spots.h.
#include "map/hit_spots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace plaxit {

std::vector<double> hitRadii(const std::vector<Pixel>& spots) {
  // Only neighbours within two radii matter: a grid of cells that wide.
  constexpr double kCell = 2 * kHitRadius;
  auto key = [](double x, double y) {
    return (static_cast<std::int64_t>(std::floor(x / kCell)) << 32) ^
           (static_cast<std::int64_t>(std::floor(y / kCell)) & 0xFFFFFFFF);
  };
  std::unordered_map<std::int64_t, std::vector<std::size_t>> cells;
  for (std::size_t i = 0; i < spots.size(); ++i)
    cells[key(spots[i].x, spots[i].y)].push_back(i);
  std::vector<double> radii(spots.size(), kHitRadius);
  for (std::size_t i = 0; i < spots.size(); ++i) {
    double nearest = 2 * kHitRadius;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const auto cell = cells.find(key(spots[i].x + dx * kCell, spots[i].y + dy * kCell));
        if (cell == cells.end()) continue;
        for (std::size_t j : cell->second)
          if (j != i)
            nearest = std::min(nearest, std::hypot(spots[j].x - spots[i].x,
                                                   spots[j].y - spots[i].y));
      }
    radii[i] = std::floor(nearest / 2 * 100) / 100;
  }
  return radii;
}

}  // namespace plaxit
