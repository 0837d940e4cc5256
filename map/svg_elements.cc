// The elements the map's SVG is made of, as the drawing and its legend both
// write them; more in svg_elements.h.
#include "map/svg_elements.h"

#include <charconv>

#include "map/svg_text.h"

namespace plaxit {

// The longest fixed form is a sign, 309 digits, a point and the decimals, so 328 bytes hold up to
// 17 decimals. std::to_chars ignores the locale: the decimal mark is a point, as SVG needs.
void appendNumber(std::string& svg, double value, int places) {
  char text[328];  // room for any double with one decimal
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, places);
  svg.append(text, result.ptr);
}

void appendInt(std::string& svg, int value) {
  char text[16];
  const auto result = std::to_chars(text, text + sizeof text, value);
  svg.append(text, result.ptr);
}

// Both names are written unescaped, so they must be plain attribute names. The pair need not be a
// place: "width" and "height" work too.
void appendPoint(std::string& svg, const char* x_name, const char* y_name, Pixel at) {
  svg += ' ';
  svg += x_name;
  svg += "=\"";
  appendNumber(svg, at.x);
  svg += "\" ";
  svg += y_name;
  svg += "=\"";
  appendNumber(svg, at.y);
  svg += '"';
}

// For example, 32 columns at size 12 take 32 * 0.65 * 12 = 249.6 pixels.
double widthOf(std::size_t columns, double font_size) {
  return static_cast<double>(columns) * kColumnEm * font_size;
}

// Pass the same column limit as to appendText(), or the room measured will not match the text
// drawn.
double shownWidth(std::string_view text, std::size_t columns, double font_size) {
  return widthOf(shownColumns(text, columns), font_size);
}

// `attributes` and `safe_suffix` go in unescaped, so neither may hold text from a level. The
// suffix does not count towards `columns`.
void appendText(std::string& svg, Pixel at, std::string_view attributes,
                std::string_view text, std::size_t columns, std::string_view safe_suffix) {
  svg += "<text";
  appendPoint(svg, "x", "y", at);
  if (!attributes.empty()) {
    svg += ' ';
    svg += attributes;
  }
  svg += '>';
  appendSvgText(svg, text, columns);
  svg += safe_suffix;
  svg += "</text>\n";
}

void appendShape(std::string& svg, MarkShape shape, Pixel at, const char* attributes) {
  if (shape == MarkShape::kCircle) {
    svg += "<circle";
    appendPoint(svg, "cx", "cy", at);
    svg += " r=\"5\"";
  } else {
    svg += "<rect";
    // A rect is placed by its corner: centred on (100, 50), it starts at (95.5, 45.5).
    appendPoint(svg, "x", "y", offset(at, -4.5, -4.5));
    svg += " width=\"9\" height=\"9\"";
  }
  svg += attributes;
  svg += "/>";
}

// The outline is drawn around the origin with its tip at (9, 0), turned there and then moved to
// `at`. As y grows downwards, 90 degrees points down.
void appendWedge(std::string& svg, Pixel at, double degrees, const char* attributes) {
  svg += "<path transform=\"translate(";
  appendNumber(svg, at.x);
  svg += ',';
  appendNumber(svg, at.y);
  svg += ") rotate(";
  appendNumber(svg, degrees);
  svg += ")\" d=\"M9,0L-6,-7L-6,7Z\"";
  svg += attributes;
  svg += "/>";
}

// Starts at the top corner and goes round by relative steps: size 6 at (10, 20) gives (10, 14),
// (16, 20), (10, 26) and (4, 20), then closes.
void appendDiamond(std::string& svg, Pixel at, double size) {
  svg += "<path class=\"sm\" d=\"M";
  appendNumber(svg, at.x);
  svg += ',';
  appendNumber(svg, at.y - size);
  svg += 'l';
  appendNumber(svg, size);
  svg += ',';
  appendNumber(svg, size);
  svg += 'l';
  appendNumber(svg, -size);
  svg += ',';
  appendNumber(svg, size);
  svg += 'l';
  appendNumber(svg, -size);
  svg += ',';
  appendNumber(svg, -size);
  svg += "Z\"/>";
}

void appendLine(std::string& svg, const char* cls, Pixel from, Pixel to) {
  svg += "<line class=\"";
  svg += cls;
  svg += '"';
  appendPoint(svg, "x1", "y1", from);
  appendPoint(svg, "x2", "y2", to);
  svg += "/>\n";
}

}  // namespace plaxit
