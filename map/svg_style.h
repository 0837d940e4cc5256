// How the map's SVG looks: its style sheet (fonts, strokes, the colours of
// rooms, faint marks, moves and the grid) and the arrow head of a move.
#ifndef PLAXIT_MAP_SVG_STYLE_H_
#define PLAXIT_MAP_SVG_STYLE_H_

#include <string>

namespace plaxit {

// Appends the <style> element and the <defs> with the arrow head. A mark's
// group takes its colour from the class "k0" to "k9" (kRoomColours), or
// "kx" for the shared colour; "s" draws it bold, "f" faint. Only a mark's
// hit spot (class "h") takes the pointer.
void appendSvgStyle(std::string& svg);

}  // namespace plaxit

#endif  // PLAXIT_MAP_SVG_STYLE_H_
