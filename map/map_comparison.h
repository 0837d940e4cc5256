// What changed between two versions of a level, as a map shows it: the
// records that moved, matched by number and offset, and the edits of
// records that the map does not draw.
#ifndef PLAXIT_MAP_MAP_COMPARISON_H_
#define PLAXIT_MAP_MAP_COMPARISON_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "level/record_scan.h"
#include "map/level_plane.h"
#include "map/svg_map.h"

namespace plaxit {

struct Comparison {
  std::size_t ringed = 0;  // moved across the plane only
  std::vector<std::string> moved;  // "#N" of each drawn record that moved
  std::vector<std::string> from_nowhere;  // moved from a position no number
  // "#N (inside #M)" or "#N (not drawn)" for each edited record that has
  // no mark of its own.
  std::vector<std::string> edited_not_drawn;
  std::size_t unmatched = 0;  // records of either level without a counterpart
};

// True when a number changed: by its bytes, as plaxit-set wrote it (-0 for
// 0 is an edit too).
bool numberChanged(float before, float now);

// Compares `records` with `original`, record by record where number and
// offset match. A drawn record (`map->marks[i]` is `records[drawn[i]]`,
// before marks share spots) that moved gets a hover line
// "moved since ORIGINAL_NAME: x 1 → 2, ..." and an arrow in `map->moves`
// when it moved in `plane`, a ring when only across it.
Comparison compareLevels(const std::vector<FoundRecord>& original,
                         const std::vector<FoundRecord>& records,
                         const std::vector<std::size_t>& drawn, const Plane& plane,
                         std::string_view original_name, MapDocument* map);

}  // namespace plaxit

#endif  // PLAXIT_MAP_MAP_COMPARISON_H_
