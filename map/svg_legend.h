// The legend beside the map's plot: the coloured rooms and how many records
// each has, what the shapes, wedges, strong, faint and ringed marks, arrows
// and diamonds mean, and the scale bar.
#ifndef PLAXIT_MAP_SVG_LEGEND_H_
#define PLAXIT_MAP_SVG_LEGEND_H_

#include <string>

#include "map/map_view.h"
#include "map/svg_map.h"

namespace plaxit {

// Appends the legend of `map` to `svg`, from its top-left corner; returns
// its size: how far right its widest text reaches, and its height.
Pixel appendLegend(std::string& svg, const MapDocument& map, Pixel corner);

}  // namespace plaxit

#endif  // PLAXIT_MAP_SVG_LEGEND_H_
