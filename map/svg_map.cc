#include "map/svg_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_map>

#include <utf8.h>

#include "map/room_colours.h"
#include "text/terminal_text.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

// How long each kind of text may grow, in columns.
constexpr std::size_t kTitleColumns = 100;
constexpr std::size_t kLegendColumns = 32;
constexpr std::size_t kNoteColumns = 180;
constexpr std::size_t kAxisColumns = 12;

// The widest column of a monospace font, as a share of its size: most
// fonts draw 0.6, emoji a little more. Each text is given that much room.
constexpr double kColumnEm = 0.65;
constexpr double kFontSize = 12;
constexpr double kTitleSize = 18;
constexpr double kNumberSize = 10;  // a mark's number

// The canvas around the plot, in pixels.
constexpr double kMargin = 16;
// From the plot's left edge to the ends of the up axis's labels: room for
// the six-digit number of a far-off mark on the left border.
constexpr double kAxisLabelGap = 4 + 6 * kColumnEm * kNumberSize + 3;
constexpr double kPlotLeft = kMargin + kAxisColumns * kColumnEm * kFontSize + kAxisLabelGap;
constexpr double kPlotTop = 72;
constexpr double kLegendGap = 52;
constexpr double kLineHeight = 18;
// From the plot's bottom to the notes: far-off numbers, axis labels, name.
constexpr double kNotesGap = 84;
// Far-off marks stand this far inside the plot's border.
constexpr double kBorderInset = 14;
// The spot around a mark's centre that takes the pointer, at most.
constexpr double kHitRadius = 6;

// Ten colours that stay apart for most eyes, and grey for the rest; and
// the same mixed with white, for faint marks (lighter, not transparent:
// twenty faint marks on one spot stay faint).
constexpr const auto& kColours = kRoomPalette;
constexpr const char* kSharedColour = kSharedRoomColour;
constexpr const char* kLightColours[kRoomColours] = {
    "#c1d0e0", "#fad7b5", "#f4c4c5", "#cfe6e4", "#c5dec1",
    "#f9ecbf", "#e3d0de", "#ffdde0", "#dccfc7", "#aee8ee",
};
constexpr const char* kLightSharedColour = "#dedede";

// Only a mark's hit spot (.h) takes the pointer: numbers, arrows, rings
// and the shapes themselves let it through to the spot beneath.
constexpr const char kStyle[] =
    "<style>\n"
    "text{font-family:monospace;font-size:12px;fill:#222}\n"
    ".title{font-size:18px;font-weight:bold}\n"
    ".head{font-weight:bold}\n"
    ".grid{stroke:#e6e6e6;stroke-width:1}\n"
    ".zero{stroke:#b0b0b0;stroke-width:1}\n"
    ".frame{fill:none;stroke:#888;stroke-width:1}\n"
    ".m circle,.m rect,.o path,.key{stroke:#222;stroke-width:1}\n"
    ".m text,.o text{font-size:10px}\n"
    ".b{font-weight:bold;fill:#d62728}\n"
    ".s circle,.s rect,.s path{stroke-width:2.5}\n"
    ".s text{font-weight:bold}\n"
    ".f circle,.f rect,.f path{stroke:#b8b8b8}\n"
    ".f text{fill:#a0a0a0}\n"
    ".ring{fill:none;stroke:#d62728;stroke-width:2}\n"
    ".mv line{stroke:#d62728;stroke-width:2}\n"
    ".mv circle,.mv path,.sm{fill:none;stroke:#d62728;stroke-width:1.5}\n"
    ".sm{stroke-dasharray:3 2}\n"
    ".bar{stroke:#222;stroke-width:2}\n"
    ".m *,.o *,.mv *,.ring,.sm{pointer-events:none}\n"
    ".m .h,.o .h{fill:none;stroke:none;pointer-events:all}\n";

// The picture of a C0 control or DEL; U+FFFD for the other code points that
// act on a terminal (the C1 controls, and the bidirectional overrides and
// isolates, which would reorder what a hover text shows), which have no
// picture, and for what XML cannot hold.
char32_t visibleCodePoint(char32_t c) {
  if (c < 0x20) return 0x2400 + c;
  if (c == 0x7F) return 0x2421;
  if (actsOnTerminal(c) || c == 0xFFFE || c == 0xFFFF) return 0xFFFD;
  return c;
}

// True when `text` needs none of svgText()'s changes: the common case of
// a short ASCII text, kept fast for levels of many records.
bool plainAscii(std::string_view text, std::size_t columns) {
  if (text.size() > columns) return false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '&' || c == '<' || c == '>' || c == '"' ||
        c == '\'')
      return false;
  }
  return true;
}

// Appends svgText(text, columns), without a copy for a plain text.
void appendSvgText(std::string& svg, std::string_view text, std::size_t columns) {
  if (plainAscii(text, columns))
    svg += text;
  else
    svg += svgText(text, columns);
}

void appendNumber(std::string& svg, double value, int places = 1) {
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

// Appends ` name="value"` for each pair.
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

// The room a text of `columns` columns takes, in pixels.
double widthOf(std::size_t columns, double font_size) {
  return static_cast<double>(columns) * kColumnEm * font_size;
}

// The width of `text` as svgText() shows it, in pixels.
double shownWidth(std::string_view text, std::size_t columns, double font_size) {
  if (plainAscii(text, columns)) return widthOf(text.size(), font_size);
  return widthOf(displayWidth(shownText(text, columns)), font_size);
}

// <text x y [attributes]>text</text>, the text made safe; `safe_suffix`
// follows it as it is.
void appendText(std::string& svg, Pixel at, std::string_view attributes,
                std::string_view text, std::size_t columns,
                std::string_view safe_suffix = {}) {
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

void appendHover(std::string& svg, std::string_view hover) {
  svg += "<title>";
  bool first = true;
  for (std::string_view line : hoverLines(hover)) {
    if (!first) svg += '\n';
    first = false;
    appendSvgText(svg, line, kHoverColumns);
  }
  svg += "</title>";
}

void appendColourClass(std::string& svg, int colour) {
  if (colour >= 0 && colour < kRoomColours) {
    svg += 'k';
    appendInt(svg, colour);
  } else {
    svg += "kx";
  }
}

Pixel offset(Pixel at, double dx, double dy) { return {at.x + dx, at.y + dy}; }

// The plot's place on the canvas.
Pixel onCanvas(Pixel at) { return offset(at, kPlotLeft, kPlotTop); }

// A place as the document writes it, to a tenth of a pixel: distances
// between marks are measured between the places drawn.
Pixel snapped(Pixel at) { return {std::round(at.x * 10) / 10, std::round(at.y * 10) / 10}; }

void appendShape(std::string& svg, MarkShape shape, Pixel at, const char* attributes) {
  if (shape == MarkShape::kCircle) {
    svg += "<circle";
    appendPoint(svg, "cx", "cy", at);
    svg += " r=\"5\"";
  } else {
    svg += "<rect";
    appendPoint(svg, "x", "y", offset(at, -4.5, -4.5));
    svg += " width=\"9\" height=\"9\"";
  }
  svg += attributes;
  svg += "/>";
}

// A wedge at `at` pointing `degrees` (clockwise from pointing right).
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

// A hollow diamond around `at`: a move too short to see.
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

void appendMarkOpening(std::string& svg, const char* kind, const MapMark& mark,
                       const char* id_prefix) {
  svg += "<g class=\"";
  svg += kind;
  svg += ' ';
  appendColourClass(svg, mark.colour);
  if (mark.strong) svg += " s";
  if (mark.faint) svg += " f";
  svg += "\" id=\"";
  svg += id_prefix;
  appendInt(svg, mark.number);
  svg += "\">";
  appendHover(svg, mark.hover);
}

// The number of a mark, and "×N" for the records that share its spot.
void appendNumberText(std::string& svg, const MapMark& mark) {
  appendInt(svg, mark.number);
  if (!mark.others.empty()) {
    svg += "<tspan class=\"b\"> \u00d7";
    appendInt(svg, static_cast<int>(mark.others.size() + 1));
    svg += "</tspan>";
  }
}

// The spot that takes the pointer, as the last of a mark's drawings.
void appendHitSpot(std::string& svg, Pixel at, double radius) {
  svg += "<circle class=\"h\"";
  appendPoint(svg, "cx", "cy", at);
  svg += " r=\"";
  appendNumber(svg, radius, 2);
  svg += "\"/>";
}

void appendMark(std::string& svg, const MapView& view, const MapMark& mark, double hit) {
  const Pixel at = drawnSpot(view, mark.at);
  if (inView(view, mark.at)) {
    appendMarkOpening(svg, "m", mark, "mark-");
    if (mark.ringed) {
      svg += "<circle class=\"ring\"";
      appendPoint(svg, "cx", "cy", at);
      svg += " r=\"10\"/>";
    }
    appendShape(svg, mark.shape, at, "");
    svg += "<text";
    appendPoint(svg, "x", "y", offset(at, 7, -6));
    svg += '>';
    appendNumberText(svg, mark);
    svg += "</text>";
    appendHitSpot(svg, at, hit);
    svg += "</g>\n";
    return;
  }
  // Far off: a wedge on the border pointing its way, its number outside
  // the plot beside it, clear of the marks.
  const BorderMark border = borderMarkOf(view, mark.at, kBorderInset);
  appendMarkOpening(svg, "o", mark, "outside-");
  appendWedge(svg, at, border.degrees, "");
  const Pixel plot = border.at;
  const bool left = plot.x <= kBorderInset, right = plot.x >= view.width - kBorderInset;
  Pixel number;
  const char* anchor;
  if (left || right) {
    number = {right ? view.width + 4 : -4, plot.y + 4};
    anchor = right ? "start" : "end";
  } else {
    number = {plot.x, plot.y <= kBorderInset ? -4.0 : view.height + 12};
    anchor = "middle";
  }
  svg += "<text";
  appendPoint(svg, "x", "y", onCanvas(number));
  svg += " text-anchor=\"";
  svg += anchor;
  svg += "\">";
  appendNumberText(svg, mark);
  svg += "</text>";
  appendHitSpot(svg, at, hit);
  svg += "</g>\n";
}

// How far each spot's hit area may reach: kHitRadius, or half the way to
// the nearest other spot, so that no hit area covers another's centre.
// Rounded down to the hundredth the document writes.
std::vector<double> hitRadii(const std::vector<Pixel>& spots) {
  // Only neighbours within two radii matter: a grid of cells that wide.
  constexpr double kCell = 2 * kHitRadius;
  auto key = [](double x, double y) {
    return (static_cast<std::int64_t>(std::floor(x / kCell)) << 32) ^
           (static_cast<std::int64_t>(std::floor(y / kCell)) & 0xFFFFFFFF);
  };
  std::unordered_map<std::int64_t, std::vector<std::size_t>> cells;
  for (std::size_t i = 0; i < spots.size(); ++i)
    cells[key(spots[i].x, spots[i].y)].push_back(i);
  std::vector<double> radii(spots.size(), kHitRadius);
  for (std::size_t i = 0; i < spots.size(); ++i) {
    double nearest = 2 * kHitRadius;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const auto cell = cells.find(key(spots[i].x + dx * kCell, spots[i].y + dy * kCell));
        if (cell == cells.end()) continue;
        for (std::size_t j : cell->second)
          if (j != i)
            nearest = std::min(nearest, std::hypot(spots[j].x - spots[i].x,
                                                   spots[j].y - spots[i].y));
      }
    radii[i] = std::floor(nearest / 2 * 100) / 100;
  }
  return radii;
}

void appendMove(std::string& svg, const MapView& view, const MapMove& move) {
  const Pixel from = drawnSpot(view, move.from);
  const Pixel to = drawnSpot(view, move.to);
  svg += "<g class=\"mv\" id=\"move-";
  appendInt(svg, move.number);
  svg += "\">";
  appendHover(svg, move.hover);
  if (shortMove(view, move)) {
    appendDiamond(svg, to, 9);
    svg += "</g>\n";
    return;
  }
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  // The head stops at the mark's edge, not on its centre.
  const double stop = std::min(6.0, length / 2) / length;
  svg += "<line";
  appendPoint(svg, "x1", "y1", from);
  appendPoint(svg, "x2", "y2",
              {to.x - (to.x - from.x) * stop, to.y - (to.y - from.y) * stop});
  svg += " marker-end=\"url(#head)\"/>";
  // Where it stood: a hollow dot, or a wedge pointing to it when it stood
  // far off.
  if (inView(view, move.from)) {
    svg += "<circle";
    appendPoint(svg, "cx", "cy", from);
    svg += " r=\"3\"/>";
  } else {
    appendWedge(svg, from, borderMarkOf(view, move.from, kBorderInset).degrees, "");
  }
  svg += "</g>\n";
}

void appendLine(std::string& svg, const char* cls, Pixel from, Pixel to) {
  svg += "<line class=\"";
  svg += cls;
  svg += '"';
  appendPoint(svg, "x1", "y1", from);
  appendPoint(svg, "x2", "y2", to);
  svg += "/>\n";
}

void appendGrid(std::string& svg, const MapDocument& map) {
  const MapView& view = map.view;
  const GridStep& step = view.grid;
  svg += "<g id=\"grid\">\n";
  for (double value : gridValues(leftOf(view), rightOf(view), step)) {
    const double x = onCanvas(pixelOf(view, {value, view.centre.up})).x;
    appendLine(svg, value == 0 ? "zero" : "grid", {x, kPlotTop}, {x, kPlotTop + view.height});
    appendText(svg, {x, kPlotTop + view.height + 32}, "text-anchor=\"middle\"",
               gridLabel(value, step), kAxisColumns);
  }
  for (double value : gridValues(bottomOf(view), topOf(view), step)) {
    const double y = onCanvas(pixelOf(view, {view.centre.across, value})).y;
    appendLine(svg, value == 0 ? "zero" : "grid", {kPlotLeft, y}, {kPlotLeft + view.width, y});
    appendText(svg, {kPlotLeft - kAxisLabelGap, y + 4}, "text-anchor=\"end\"",
               gridLabel(value, step), kAxisColumns);
  }
  svg += "<rect class=\"frame\" id=\"plot-frame\"";
  appendPoint(svg, "x", "y", {kPlotLeft, kPlotTop});
  appendPoint(svg, "width", "height", {view.width, view.height});
  svg += "/>\n";
  appendText(svg, {kPlotLeft + view.width / 2, kPlotTop + view.height + 52},
             "class=\"head\" text-anchor=\"middle\"", map.across_axis + " \u2192", kAxisColumns);
  appendText(svg, {kPlotLeft - kAxisLabelGap, kPlotTop - 10},
             "class=\"head\" text-anchor=\"end\"", "\u2191 " + map.up_axis, kAxisColumns);
  svg += "</g>\n";
}

// The legend, from its top-left corner; returns its size: its height, and
// how far right its widest text reaches.
Pixel appendLegend(std::string& svg, const MapDocument& map, Pixel corner) {
  std::vector<int> counts(kRoomColours + 1, 0);
  for (const MapMark& mark : map.marks) {
    const int records = static_cast<int>(mark.others.size() + 1);
    counts[mark.colour >= 0 && mark.colour < kRoomColours
               ? static_cast<std::size_t>(mark.colour)
               : kRoomColours] += records;
  }
  double y = corner.y;
  double right = corner.x;
  const double key_x = corner.x + 8;
  const double text_x = corner.x + 22;
  auto place = [&](double x, std::string_view text, std::size_t columns,
                   std::string_view suffix) {
    right = std::max(right, x + shownWidth(text, columns, kFontSize) +
                                widthOf(displayWidth(suffix), kFontSize));
  };
  auto row = [&](std::string_view text, std::string_view safe_suffix = {}) {
    appendText(svg, {text_x, y + 4}, "", text, kLegendColumns, safe_suffix);
    place(text_x, text, kLegendColumns, safe_suffix);
    y += kLineHeight;
  };
  auto counted = [](int count) { return " (" + std::to_string(count) + ")"; };
  auto heading = [&](std::string_view text) {
    appendText(svg, {corner.x, y + 4}, "class=\"head\"", text, kLegendColumns);
    place(corner.x, text, kLegendColumns, {});
    y += kLineHeight;
  };
  auto key = [&](const char* cls, MarkShape shape) {
    svg += "<g class=\"";
    svg += cls;
    svg += "\">";
    appendShape(svg, shape, {key_x, y}, " class=\"key\"");
    svg += "</g>";
  };

  svg += "<g id=\"legend\">\n";
  heading("Rooms");
  for (std::size_t i = 0; i < map.rooms.size() && i < kRoomColours; ++i) {
    std::string cls = "k";
    cls += std::to_string(i);
    key(cls.c_str(), MarkShape::kCircle);
    // The count stays whole however long the name: only the name is cut.
    row(map.rooms[i], counted(counts[i]));
  }
  if (counts[kRoomColours] > 0) {
    key("kx", MarkShape::kCircle);
    row(map.other_rooms, counted(counts[kRoomColours]));
  }
  y += kLineHeight / 2;
  heading("Marks");
  key("kx", MarkShape::kCircle);
  row("MODL");
  key("kx", MarkShape::kSquare);
  row("OBJE");
  appendWedge(svg, {key_x, y}, 0, " class=\"key kx\"");
  row("far off: on the border, its way");
  if (std::any_of(map.marks.begin(), map.marks.end(),
                  [](const MapMark& mark) { return !mark.others.empty(); })) {
    svg += "<text";
    appendPoint(svg, "x", "y", {key_x - 8, y + 4});
    svg += " class=\"b\">\u00d7N</text>";
    row("N objects on one spot");
  }
  if (!map.strong_meaning.empty()) {
    key("s kx", MarkShape::kCircle);
    row(map.strong_meaning);
  }
  if (!map.faint_meaning.empty()) {
    key("f kx", MarkShape::kCircle);
    row(map.faint_meaning);
  }
  if (!map.ringed_meaning.empty()) {
    svg += "<circle class=\"ring\"";
    appendPoint(svg, "cx", "cy", {key_x, y});
    svg += " r=\"6\"/>";
    row(map.ringed_meaning);
  }
  if (!map.moved_meaning.empty()) {
    svg += "<g class=\"mv\"><line";
    appendPoint(svg, "x1", "y1", {key_x - 8, y});
    appendPoint(svg, "x2", "y2", {key_x + 4, y});
    svg += " marker-end=\"url(#head)\"/></g>";
    row(map.moved_meaning);
  }
  if (!map.short_moved_meaning.empty()) {
    appendDiamond(svg, {key_x, y}, 6);
    row(map.short_moved_meaning);
  }
  // The scale bar: one grid step.
  y += kLineHeight / 2;
  const double bar = map.view.grid.value * map.view.scale;
  appendLine(svg, "bar", {corner.x, y}, {corner.x + bar, y});
  appendLine(svg, "bar", {corner.x, y - 4}, {corner.x, y + 4});
  appendLine(svg, "bar", {corner.x + bar, y - 4}, {corner.x + bar, y + 4});
  right = std::max(right, corner.x + bar);
  y += kLineHeight;
  const std::string scale =
      gridLabel(map.view.grid.value, map.view.grid) + " units: one grid square";
  appendText(svg, {corner.x, y + 4}, "", scale, kLegendColumns + kAxisColumns);
  place(corner.x, scale, kLegendColumns + kAxisColumns, {});
  y += kLineHeight;
  svg += "</g>\n";
  return {right - corner.x, y - corner.y};
}

}  // namespace

std::string shownText(std::string_view text, std::size_t columns) {
  if (plainAscii(text, columns)) return std::string(text);
  // Only the start of a long text can show: it is cut before it is turned
  // into UTF-8, so a text of megabytes costs no more than a short one; at
  // a character's start, so that no byte of a character shows alone.
  const std::string_view head = headOfText(text, 4 * columns + 8);
  const std::string utf8 = escapedText(head, Backslash::kOnce);
  std::string shown;
  shown.reserve(utf8.size());
  for (auto it = utf8.begin(); it != utf8.end();) {
    const auto c = static_cast<char32_t>(utf8::unchecked::next(it));
    utf8::unchecked::append(static_cast<std::uint32_t>(visibleCodePoint(c)),
                            std::back_inserter(shown));
  }
  std::string cut = cutToWidth(shown, columns);
  if (head.size() < text.size() && cut.size() == shown.size()) {
    cut = cutToWidth(shown, columns - 1, "");
    cut += "\u2026";
  }
  return cut;
}

std::string svgText(std::string_view text, std::size_t columns) {
  if (plainAscii(text, columns)) return std::string(text);
  const std::string cut = shownText(text, columns);
  std::string escaped;
  escaped.reserve(cut.size());
  for (char c : cut) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

Pixel drawnSpot(const MapView& view, PlanePoint point) {
  return snapped(onCanvas(inView(view, point) ? pixelOf(view, point)
                                              : borderMarkOf(view, point, kBorderInset).at));
}

bool shortMove(const MapView& view, const MapMove& move) {
  const Pixel from = drawnSpot(view, move.from);
  const Pixel to = drawnSpot(view, move.to);
  return std::hypot(to.x - from.x, to.y - from.y) < kShortestArrow;
}

void writeSvgMap(const MapDocument& map, std::string* out) {
  std::string& svg = *out;
  const MapView& view = map.view;
  svg.reserve(svg.size() + 4096 + map.marks.size() * 360 + map.moves.size() * 240);

  // The legend's size decides the canvas's: draw it aside first.
  std::string legend;
  const Pixel legend_corner = {kPlotLeft + view.width + kLegendGap, kPlotTop};
  const Pixel legend_size = appendLegend(legend, map, legend_corner);
  const double body_bottom = kPlotTop + std::max(view.height, legend_size.y);
  const double notes_top = body_bottom + kNotesGap;
  double width = legend_corner.x + legend_size.x;
  width = std::max(width, kMargin + shownWidth(map.title, kTitleColumns, kTitleSize));
  width = std::max(width, kMargin + shownWidth(map.subtitle, kNoteColumns, kFontSize));
  for (const std::string& note : map.notes)
    width = std::max(width, kMargin + shownWidth(note, kNoteColumns, kFontSize));
  width = std::ceil(width + kMargin);
  const double height = notes_top + static_cast<double>(map.notes.size()) * kLineHeight + 8;

  // No fixed size: the picture scales to the window, whole.
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 ";
  appendNumber(svg, width);
  svg += ' ';
  appendNumber(svg, height);
  svg += "\">\n<title>";
  svg += svgText(map.title, kTitleColumns);
  svg += "</title>\n";
  svg += kStyle;
  for (int i = 0; i < kRoomColours; ++i) {
    svg += ".k";
    appendInt(svg, i);
    svg += "{fill:";
    svg += kColours[i];
    svg += "}.f.k";
    appendInt(svg, i);
    svg += "{fill:";
    svg += kLightColours[i];
    svg += "}\n";
  }
  svg += ".kx{fill:";
  svg += kSharedColour;
  svg += "}.f.kx{fill:";
  svg += kLightSharedColour;
  svg += "}\n</style>\n"
         "<defs><marker id=\"head\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" "
         "markerWidth=\"5\" markerHeight=\"5\" orient=\"auto\">"
         "<path d=\"M0,0L10,5L0,10Z\" fill=\"#d62728\"/></marker></defs>\n"
         "<rect";
  appendPoint(svg, "width", "height", {width, height});
  svg += " fill=\"#fff\"/>\n";
  appendText(svg, {kMargin, 28}, "class=\"title\"", map.title, kTitleColumns);
  appendText(svg, {kMargin, 50}, "", map.subtitle, kNoteColumns);
  appendGrid(svg, map);

  // Each mark's hit spot, from where all marks are drawn.
  std::vector<Pixel> spots;
  spots.reserve(map.marks.size());
  for (const MapMark& mark : map.marks) spots.push_back(drawnSpot(view, mark.at));
  const std::vector<double> hits = hitRadii(spots);

  // Faint marks under the rest; far-off marks and arrows on top.
  svg += "<g id=\"marks\">\n";
  for (bool faint : {true, false})
    for (std::size_t i = 0; i < map.marks.size(); ++i)
      if (map.marks[i].faint == faint && inView(view, map.marks[i].at))
        appendMark(svg, view, map.marks[i], hits[i]);
  svg += "</g>\n<g id=\"moves\">\n";
  for (const MapMove& move : map.moves) appendMove(svg, view, move);
  svg += "</g>\n<g id=\"far-off\">\n";
  for (std::size_t i = 0; i < map.marks.size(); ++i)
    if (!inView(view, map.marks[i].at)) appendMark(svg, view, map.marks[i], hits[i]);
  svg += "</g>\n";
  svg += legend;
  svg += "<g id=\"notes\">\n";
  double y = notes_top;
  for (const std::string& note : map.notes) {
    appendText(svg, {kMargin, y}, "", note, kNoteColumns);
    y += kLineHeight;
  }
  svg += "</g>\n</svg>\n";
}

}  // namespace plaxit
