// The elements the map's SVG is made of, as the drawing and its legend
// both write them: numbers to a tenth of a pixel, places, texts made safe
// and the room they take, the shapes of marks, wedges, diamonds and lines.
#ifndef PLAXIT_MAP_SVG_ELEMENTS_H_
#define PLAXIT_MAP_SVG_ELEMENTS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "map/map_view.h"
#include "map/svg_map.h"

namespace plaxit {

// The widest column of a monospace font, as a share of its size: most
// fonts draw 0.6, emoji a little more. Each text is given that much room.
inline constexpr double kColumnEm = 0.65;
inline constexpr double kFontSize = 12;
inline constexpr double kLineHeight = 18;
// How long an axis's name and a grid label may grow, in columns.
inline constexpr std::size_t kAxisColumns = 12;

// Appends `value` with `places` decimals.
void appendNumber(std::string& svg, double value, int places = 1);
void appendInt(std::string& svg, int value);

// Appends ` x_name="at.x" y_name="at.y"`.
void appendPoint(std::string& svg, const char* x_name, const char* y_name, Pixel at);

// The room a text of `columns` columns takes, in pixels.
double widthOf(std::size_t columns, double font_size);

// The width of `text` as svgText() shows it, in pixels.
double shownWidth(std::string_view text, std::size_t columns, double font_size);

// <text x y [attributes]>text</text>, the text made safe by svgText();
// `safe_suffix` follows it as it is.
void appendText(std::string& svg, Pixel at, std::string_view attributes,
                std::string_view text, std::size_t columns,
                std::string_view safe_suffix = {});

inline Pixel offset(Pixel at, double dx, double dy) { return {at.x + dx, at.y + dy}; }

// A mark's shape centred on `at`, `attributes` (each after a space) added.
void appendShape(std::string& svg, MarkShape shape, Pixel at, const char* attributes);

// A wedge at `at` pointing `degrees` (clockwise from pointing right).
void appendWedge(std::string& svg, Pixel at, double degrees, const char* attributes);

// A hollow diamond around `at`: a move too short to see.
void appendDiamond(std::string& svg, Pixel at, double size);

// A line of the class `cls`.
void appendLine(std::string& svg, const char* cls, Pixel from, Pixel to);

}  // namespace plaxit

#endif  // PLAXIT_MAP_SVG_ELEMENTS_H_
