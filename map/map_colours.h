// The colours the map and the page draw with: each coloured room's colour
// and the one the other rooms share, the lighter forms of both for faint
// marks, the colour of what is pointed out, and the grid's lines. The SVG
// writes them into its style sheet; the page is given them in its data.
#ifndef PLAXIT_MAP_MAP_COLOURS_H_
#define PLAXIT_MAP_MAP_COLOURS_H_

namespace plaxit {

// How many rooms get a colour of their own; the rest share one.
inline constexpr int kRoomColours = 10;
// Their colours, ten that stay apart for most eyes, and grey for the rest.
inline constexpr const char* kRoomPalette[kRoomColours] = {
    "#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f",
    "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#17becf",
};
inline constexpr const char* kSharedRoomColour = "#a0a0a0";

// The same, each 65% of the way to white, for faint marks: lighter, not
// transparent, so that twenty faint marks on one spot stay faint.
inline constexpr const char* kFaintRoomPalette[kRoomColours] = {
    "#c1d0e0", "#fad7b5", "#f4c4c5", "#cfe6e4", "#c5dec1",
    "#f9ecbf", "#e3d0de", "#ffdde0", "#dccfc7", "#aee8ee",
};
inline constexpr const char* kFaintSharedRoomColour = "#dedede";

// What is pointed out: moves, rings, the count of records on one spot, and
// the page's selection.
inline constexpr const char* kHighlightColour = "#d62728";

// The grid's lines, and the two through zero.
inline constexpr const char* kGridColour = "#e6e6e6";
inline constexpr const char* kZeroLineColour = "#b0b0b0";

}  // namespace plaxit

#endif  // PLAXIT_MAP_MAP_COLOURS_H_
