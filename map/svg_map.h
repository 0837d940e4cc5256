// Writing plaxit-map's map as an SVG document, from plain data: the plot
// with its grid, its marks and their hover texts, the arrows of moves, the
// title and the notes; the legend (svg_legend.h), the style (svg_style.h)
// and each text (svg_text.h) are written by their own parts.
//
// The document is static and self-contained: no script, no link to
// anything outside it, no font from elsewhere. Hover texts are SVG <title>
// elements, which browsers show as tooltips. Every line ends in LF.
//
// Every text given here goes into the document through svgText(), so no
// text can break the document or act in a browser. Texts are set in a
// monospace font and the picture is made wide enough for each at the
// widest such fonts draw a column, so none runs off it.
#ifndef PLAXIT_MAP_SVG_MAP_H_
#define PLAXIT_MAP_SVG_MAP_H_

#include <string>
#include <vector>

#include "map/hover_text.h"
#include "map/map_colours.h"
#include "map/map_view.h"

namespace plaxit {

enum class MarkShape { kCircle, kSquare };

// Marks closer than this many pixels to each other share one: the pointer
// could not tell them apart.
inline constexpr double kSharedSpot = 3;

// One mark: a record, or the records that land on one spot of the map
// (within kSharedSpot pixels of the first), as records with the same
// coordinates in the plane drawn do.
struct MapMark {
  int number = 0;  // its label on the map: the first record's number
  std::vector<int> others;  // the numbers of the other records on its spot
  MarkShape shape = MarkShape::kCircle;
  int colour = -1;  // 0 to kRoomColours - 1, or -1 for the shared colour
  PlanePoint at;    // outside the view: marked on the border, pointing its way
  bool strong = false;  // drawn bold
  bool faint = false;   // drawn in lighter colours
  bool ringed = false;  // a ring around it: moved across the plane only
  // Its hover text (see hover_text.h). One string, as a level may have
  // many records.
  std::string hover;
};

// An arrow from where a record stood to where it stands; one too short to
// see is a hollow diamond around the mark (see shortMove()).
struct MapMove {
  int number = 0;
  PlanePoint from;
  PlanePoint to;
  std::string hover;  // as a mark's
};

struct MapDocument {
  std::string title;     // the level's name and its record count
  std::string subtitle;  // what the map shows
  std::string across_axis;  // the names of the axes: "x", "z"
  std::string up_axis;
  MapView view;
  std::vector<MapMark> marks;
  std::vector<MapMove> moves;
  // The legend: the rooms of colours 0, 1, ... and of the shared colour,
  // and what strong, faint, ringed marks and arrows mean (empty: none).
  std::vector<std::string> rooms;
  std::string other_rooms;
  std::string strong_meaning;
  std::string faint_meaning;
  std::string ringed_meaning;
  std::string moved_meaning;
  std::string short_moved_meaning;
  std::vector<std::string> notes;  // lines under the map
};

// Appends the document that draws `map` to `*svg`. It scales to the
// window that shows it (a viewBox), every text inside it. Only the marks
// take the pointer, each over a round spot of its own around its centre
// (see hit_spots.h; marks that share no spot stand kSharedSpot apart, so
// each spot is at least half that wide); numbers, arrows and rings let it
// through.
void writeSvgMap(const MapDocument& map, std::string* svg);

// Where a point is drawn on the plot: where it lands, or its far-off mark
// on the border.
Pixel drawnSpot(const MapView& view, PlanePoint point);

// True when `move` is too short to draw as an arrow (under kShortestArrow
// pixels on the plot).
inline constexpr double kShortestArrow = 4;
bool shortMove(const MapView& view, const MapMove& move);

}  // namespace plaxit

#endif  // PLAXIT_MAP_SVG_MAP_H_
