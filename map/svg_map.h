// Writing plaxit-map's map as an SVG document, from plain data.
//
// The document is static and self-contained: no script, no link to
// anything outside it, no font from elsewhere. Hover texts are SVG <title>
// elements, which browsers show as tooltips. Every line ends in LF.
//
// Every text given here is taken as bytes, from a level or the command
// line, and goes into the document through svgText(): made valid UTF-8,
// control characters shown as visible stand-ins, cut to a fixed length,
// escaped for XML. So no text can break the document or act in a browser.
#ifndef PLAXIT_MAP_SVG_MAP_H_
#define PLAXIT_MAP_SVG_MAP_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_view.h"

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

enum class MarkShape { kCircle, kSquare };

// One record's mark.
struct MapMark {
  int number = 0;  // its label on the map
  MarkShape shape = MarkShape::kCircle;
  int colour = -1;  // 0 to kRoomColours - 1, or -1 for the shared colour
  PlanePoint at;    // outside the view: marked on the border, pointing its way
  bool strong = false;  // drawn bold
  bool faint = false;   // drawn weakly
  bool ringed = false;  // a ring around it: moved across the plane only
  // Its hover text, lines separated by zero bytes, which no level text
  // holds (a zero byte ends each), so that a line break in a text stays
  // in its line. One string, as a level may have many records.
  std::string hover;
};

// The widest line of a hover text, in terminal columns; longer lines are
// cut with a mark.
inline constexpr std::size_t kHoverColumns = 120;

// Appends `line` to `*hover` as a line of its own.
void addHoverLine(std::string* hover, std::string_view line);

// An arrow from where a record stood to where it stands.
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
  std::vector<std::string> notes;  // lines under the map
};

// Appends the document that draws `map` to `*svg`.
void writeSvgMap(const MapDocument& map, std::string* svg);

// `text` as it goes into the document: read as escapedText() reads it;
// control characters (U+0000 to U+001F, also tab and line breaks, which a
// tooltip line or a label cannot show, and U+007F) as the Unicode control
// pictures (U+2400 to U+241F, U+2421), which show which byte stood there;
// U+0080 to U+009F, which have no picture, and U+FFFE and U+FFFF, which XML
// cannot hold, as U+FFFD; cut to `columns` (see cutToWidth()); then & < > "
// and ' escaped. REQUIRES: columns >= 1.
std::string svgText(std::string_view text, std::size_t columns);

}  // namespace plaxit

#endif  // PLAXIT_MAP_SVG_MAP_H_
