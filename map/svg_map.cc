#include "map/svg_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

#include <utf8.h>

#include "text/utf8_text.h"

namespace plaxit {

namespace {

// How long each kind of text may grow, in columns.
constexpr std::size_t kTitleColumns = 100;
constexpr std::size_t kLegendColumns = 32;
constexpr std::size_t kNoteColumns = 180;
constexpr std::size_t kAxisColumns = 12;

// The canvas around the plot, in pixels.
constexpr double kPlotLeft = 96;
constexpr double kPlotTop = 72;
constexpr double kLegendGap = 36;
constexpr double kLegendWidth = 300;
constexpr double kLineHeight = 18;
constexpr double kNotesGap = 64;  // from the plot's bottom: axis labels and name
// Far-off marks stand this far inside the plot's border.
constexpr double kBorderInset = 14;
// An arrow shorter than this is drawn as a ring at its end.
constexpr double kShortestArrow = 4;

constexpr const auto& kColours = kRoomPalette;
constexpr const char* kSharedColour = kSharedRoomColour;

constexpr const char kStyle[] =
    "<style>\n"
    "text{font-family:sans-serif;font-size:12px;fill:#222}\n"
    ".title{font-size:18px;font-weight:bold}\n"
    ".head{font-weight:bold}\n"
    ".grid{stroke:#e6e6e6;stroke-width:1}\n"
    ".zero{stroke:#b0b0b0;stroke-width:1}\n"
    ".frame{fill:none;stroke:#888;stroke-width:1}\n"
    ".m circle,.m rect,.o path,.key{stroke:#222;stroke-width:1}\n"
    ".m text,.o text{font-size:10px}\n"
    ".s circle,.s rect,.s path{stroke-width:2.5}\n"
    ".s text{font-weight:bold}\n"
    ".f{opacity:.25}\n"
    ".m .ring,.ring{fill:none;stroke:#d62728;stroke-width:2}\n"
    ".mv line{stroke:#d62728;stroke-width:2}\n"
    ".mv circle,.mv path{fill:#fff;stroke:#d62728;stroke-width:1.5}\n"
    ".bar{stroke:#222;stroke-width:2}\n";

// The picture of a control character, or U+FFFD for what has none and
// what XML cannot hold.
// The bidirectional overrides and isolates, which would reorder what a
// hover text or a terminal shows, go the same way.
char32_t visibleCodePoint(char32_t c) {
  if (c < 0x20) return 0x2400 + c;
  if (c == 0x7F) return 0x2421;
  if ((c >= 0x80 && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF) return 0xFFFD;
  if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return 0xFFFD;
  return c;
}

// True when `text` needs none of svgText()'s changes: the common case of
// a short ASCII text, kept fast for levels of many records.
bool plainAscii(std::string_view text, std::size_t columns) {
  if (text.size() > columns) return false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '&' || c == '<' || c == '>' || c == '"' ||
        c == '\'' || c == '\\')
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

void appendNumber(std::string& svg, double value) {
  char text[328];  // room for any double with one decimal
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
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
  for (std::size_t start = 0; start <= hover.size();) {
    const std::size_t end = std::min(hover.find('\0', start), hover.size());
    if (start > 0) svg += '\n';
    appendSvgText(svg, hover.substr(start, end - start), kHoverColumns);
    start = end + 1;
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

void appendMark(std::string& svg, const MapView& view, const MapMark& mark) {
  if (inView(view, mark.at)) {
    const Pixel at = onCanvas(pixelOf(view, mark.at));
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
    appendInt(svg, mark.number);
    svg += "</text></g>\n";
    return;
  }
  // Far off: a wedge on the border pointing its way, its number inside.
  const BorderMark border = borderMarkOf(view, mark.at, kBorderInset);
  const Pixel at = onCanvas(border.at);
  const double radians = border.degrees * 3.14159265358979323846 / 180;
  appendMarkOpening(svg, "o", mark, "outside-");
  appendWedge(svg, at, border.degrees, "");
  svg += "<text";
  appendPoint(svg, "x", "y",
              offset(at, -22 * std::cos(radians), -22 * std::sin(radians) + 4));
  svg += " text-anchor=\"middle\">";
  appendInt(svg, mark.number);
  svg += "</text></g>\n";
}

// Where an end of an arrow is drawn: at the position, or at its far-off
// mark.
Pixel arrowEnd(const MapView& view, PlanePoint point) {
  return onCanvas(inView(view, point) ? pixelOf(view, point)
                                      : borderMarkOf(view, point, kBorderInset).at);
}

void appendMove(std::string& svg, const MapView& view, const MapMove& move) {
  const Pixel from = arrowEnd(view, move.from);
  const Pixel to = arrowEnd(view, move.to);
  svg += "<g class=\"mv\" id=\"move-";
  appendInt(svg, move.number);
  svg += "\">";
  appendHover(svg, move.hover);
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  if (length < kShortestArrow) {
    svg += "<circle class=\"ring\"";
    appendPoint(svg, "cx", "cy", to);
    svg += " r=\"10\"/></g>\n";
    return;
  }
  // The head stops at the mark's edge, not on its centre.
  const double stop = std::min(6.0, length / 2) / length;
  svg += "<line";
  appendPoint(svg, "x1", "y1", from);
  appendPoint(svg, "x2", "y2",
              {to.x - (to.x - from.x) * stop, to.y - (to.y - from.y) * stop});
  svg += " marker-end=\"url(#head)\"/>";
  // Where it stood: a dot, or a wedge pointing to it when it stood far off.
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
    appendText(svg, {x, kPlotTop + view.height + 16}, "text-anchor=\"middle\"",
               gridLabel(value, step), kAxisColumns);
  }
  for (double value : gridValues(bottomOf(view), topOf(view), step)) {
    const double y = onCanvas(pixelOf(view, {view.centre.across, value})).y;
    appendLine(svg, value == 0 ? "zero" : "grid", {kPlotLeft, y}, {kPlotLeft + view.width, y});
    appendText(svg, {kPlotLeft - 6, y + 4}, "text-anchor=\"end\"", gridLabel(value, step),
               kAxisColumns);
  }
  svg += "<rect class=\"frame\"";
  appendPoint(svg, "x", "y", {kPlotLeft, kPlotTop});
  appendPoint(svg, "width", "height", {view.width, view.height});
  svg += "/>\n";
  appendText(svg, {kPlotLeft + view.width / 2, kPlotTop + view.height + 36},
             "class=\"head\" text-anchor=\"middle\"", map.across_axis + " \u2192", kAxisColumns);
  appendText(svg, {kPlotLeft - 6, kPlotTop - 10}, "class=\"head\" text-anchor=\"end\"",
             "\u2191 " + map.up_axis, kAxisColumns);
  svg += "</g>\n";
}

// The legend, from its top-left corner; returns its height.
double appendLegend(std::string& svg, const MapDocument& map, Pixel corner) {
  std::vector<int> counts(kRoomColours + 1, 0);
  for (const MapMark& mark : map.marks)
    ++counts[mark.colour >= 0 && mark.colour < kRoomColours
                 ? static_cast<std::size_t>(mark.colour)
                 : kRoomColours];
  double y = corner.y;
  const double key_x = corner.x + 8;
  const double text_x = corner.x + 22;
  auto row = [&](std::string_view text, std::string_view safe_suffix = {}) {
    appendText(svg, {text_x, y + 4}, "", text, kLegendColumns, safe_suffix);
    y += kLineHeight;
  };
  auto counted = [](int count) { return " (" + std::to_string(count) + ")"; };
  auto heading = [&](std::string_view text) {
    appendText(svg, {corner.x, y + 4}, "class=\"head\"", text, kLegendColumns);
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
  // The scale bar: one grid step.
  y += kLineHeight / 2;
  const double bar = map.view.grid.value * map.view.scale;
  appendLine(svg, "bar", {corner.x, y}, {corner.x + bar, y});
  appendLine(svg, "bar", {corner.x, y - 4}, {corner.x, y + 4});
  appendLine(svg, "bar", {corner.x + bar, y - 4}, {corner.x + bar, y + 4});
  y += kLineHeight;
  appendText(svg, {corner.x, y + 4}, "",
             gridLabel(map.view.grid.value, map.view.grid) + " units: one grid square",
             kLegendColumns + kAxisColumns);
  y += kLineHeight;
  svg += "</g>\n";
  return y - corner.y;
}

}  // namespace

void addHoverLine(std::string* hover, std::string_view line) {
  if (!hover->empty()) *hover += '\0';
  *hover += line;
}

std::string svgText(std::string_view text, std::size_t columns) {
  if (plainAscii(text, columns)) return std::string(text);
  // Only the start of a long text can show: it is cut before it is turned
  // into UTF-8, so a text of megabytes costs no more than a short one.
  const std::string_view head = text.substr(0, 4 * columns + 8);
  const std::string utf8 = escapedText(head);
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

void writeSvgMap(const MapDocument& map, std::string* out) {
  std::string& svg = *out;
  const MapView& view = map.view;
  svg.reserve(svg.size() + 4096 + map.marks.size() * 320 + map.moves.size() * 240);

  // The legend's height decides the canvas's: draw it aside first.
  std::string legend;
  const Pixel legend_corner = {kPlotLeft + view.width + kLegendGap, kPlotTop};
  const double legend_height = appendLegend(legend, map, legend_corner);
  const double body_bottom = kPlotTop + std::max(view.height, legend_height);
  const double notes_top = body_bottom + kNotesGap;
  const double width = legend_corner.x + kLegendWidth;
  const double height = notes_top + static_cast<double>(map.notes.size()) * kLineHeight + 8;

  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  appendPoint(svg, "width", "height", {width, height});
  svg += " viewBox=\"0 0 ";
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
    svg += "}\n";
  }
  svg += ".kx{fill:";
  svg += kSharedColour;
  svg += "}\n</style>\n"
         "<defs><marker id=\"head\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" "
         "markerWidth=\"5\" markerHeight=\"5\" orient=\"auto\">"
         "<path d=\"M0,0L10,5L0,10Z\" fill=\"#d62728\"/></marker></defs>\n"
         "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  appendText(svg, {16, 28}, "class=\"title\"", map.title, kTitleColumns);
  appendText(svg, {16, 50}, "", map.subtitle, kNoteColumns);
  appendGrid(svg, map);

  // Faint marks under the rest; far-off marks and arrows on top.
  svg += "<g id=\"marks\">\n";
  for (bool faint : {true, false})
    for (const MapMark& mark : map.marks)
      if (mark.faint == faint && inView(view, mark.at)) appendMark(svg, view, mark);
  svg += "</g>\n<g id=\"moves\">\n";
  for (const MapMove& move : map.moves) appendMove(svg, view, move);
  svg += "</g>\n<g id=\"far-off\">\n";
  for (const MapMark& mark : map.marks)
    if (!inView(view, mark.at)) appendMark(svg, view, mark);
  svg += "</g>\n";
  svg += legend;
  svg += "<g id=\"notes\">\n";
  double y = notes_top;
  for (const std::string& note : map.notes) {
    appendText(svg, {16, y}, "", note, kNoteColumns);
    y += kLineHeight;
  }
  svg += "</g>\n</svg>\n";
}

}  // namespace plaxit
