// Where the pointer finds each mark of the map's SVG: a round spot around
// the mark's centre, as large as it may be without reaching another mark's
// centre, so that the pointer on a mark's centre always shows that mark's
// hover text.
#ifndef PLAXIT_MAP_HIT_SPOTS_H_
#define PLAXIT_MAP_HIT_SPOTS_H_

#include <vector>

#include "map/map_view.h"

namespace plaxit {

// The spot around a mark's centre that takes the pointer, at most.
inline constexpr double kHitRadius = 6;

// How far the hit spot around each of `spots` (the marks' centres as
// drawn) may reach: kHitRadius, or half the way to the nearest other spot,
// so that no hit spot covers another's centre. Rounded down to the
// hundredth the document writes.
std::vector<double> hitRadii(const std::vector<Pixel>& spots);

}  // namespace plaxit

#endif  // PLAXIT_MAP_HIT_SPOTS_H_
