// How the map's SVG looks; more in svg_style.h.
#include "map/svg_style.h"

#include "map/map_colours.h"
#include "map/svg_elements.h"

namespace plaxit {

// Appends fixed CSS with colour constants spliced in, then the arrow-head marker. Fixed rules come
// first, then a pair of fill rules for each room colour and for the shared one. The text already
// in svg stays as it is.
void appendSvgStyle(std::string& svg) {
  const std::string highlight = kHighlightColour;
  svg += "<style>\n"
         "text{font-family:monospace;font-size:12px;fill:#222}\n"
         ".title{font-size:18px;font-weight:bold}\n"
         ".head{font-weight:bold}\n"
         ".grid{stroke:";
  svg += kGridColour;
  svg += ";stroke-width:1}\n"
         ".zero{stroke:";
  svg += kZeroLineColour;
  // Among rules of equal weight the later wins, so .f circle and .s circle must stay after .m
  // circle. .m .h has two classes and outweighs .m *, so hit spots still take the pointer.
  svg += ";stroke-width:1}\n"
         ".frame{fill:none;stroke:#888;stroke-width:1}\n"
         ".m circle,.m rect,.o path,.key{stroke:#222;stroke-width:1}\n"
         ".m text,.o text{font-size:10px}\n"
         ".b{font-weight:bold;fill:" + highlight + "}\n"
         ".s circle,.s rect,.s path{stroke-width:2.5}\n"
         ".s text{font-weight:bold}\n"
         ".f circle,.f rect,.f path{stroke:#b8b8b8}\n"
         ".f text{fill:#a0a0a0}\n"
         ".ring{fill:none;stroke:" + highlight + ";stroke-width:2}\n"
         ".mv line{stroke:" + highlight + ";stroke-width:2}\n"
         ".mv circle,.mv path,.sm{fill:none;stroke:" + highlight + ";stroke-width:1.5}\n"
         ".sm{stroke-dasharray:3 2}\n"
         ".bar{stroke:#222;stroke-width:2}\n"
         // Numbers, arrows, rings and the shapes themselves let the pointer
         // through to the spot beneath.
         ".m *,.o *,.mv *,.ring,.sm{pointer-events:none}\n"
         ".m .h,.o .h{fill:none;stroke:none;pointer-events:all}\n";
  for (int i = 0; i < kRoomColours; ++i) {
    svg += ".k";
    appendInt(svg, i);
    svg += "{fill:";
    svg += kRoomPalette[i];
    // Two classes outweigh one: in a group with f and k3, .f.k3 beats .k3.
    svg += "}.f.k";
    appendInt(svg, i);
    svg += "{fill:";
    svg += kFaintRoomPalette[i];
    svg += "}\n";
  }
  svg += ".kx{fill:";
  svg += kSharedRoomColour;
  svg += "}.f.kx{fill:";
  svg += kFaintSharedRoomColour;
  // At the 2 px stroke of .mv line, one viewBox unit is 5 * 2 / 10 = 1 px, so refX 8 puts the tip
  // 2 px past the line's end.
  svg += "}\n</style>\n"
         "<defs><marker id=\"head\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" "
         "markerWidth=\"5\" markerHeight=\"5\" orient=\"auto\">"
         "<path d=\"M0,0L10,5L0,10Z\" fill=\"";
  svg += highlight;
  svg += "\"/></marker></defs>\n";
}

}  // namespace plaxit
