// Writing plaxit-map's map as an SVG document, from plain data; more in
// svg_map.h.
#include "map/svg_map.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "map/hit_spots.h"
#include "map/hover_text.h"
#include "map/map_colours.h"
#include "map/svg_elements.h"
#include "map/svg_legend.h"
#include "map/svg_style.h"
#include "map/svg_text.h"

namespace plaxit {

namespace {

// How long each kind of text may grow, in columns.
constexpr std::size_t kTitleColumns = 100;
constexpr std::size_t kNoteColumns = 180;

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
// From the plot's bottom to the notes: far-off numbers, axis labels, name.
constexpr double kNotesGap = 84;
// Far-off marks stand this far inside the plot's border.
constexpr double kBorderInset = 14;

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

// The plot's place on the canvas.
Pixel onCanvas(Pixel at) { return offset(at, kPlotLeft, kPlotTop); }

// A place as the document writes it, to a tenth of a pixel: distances
// between marks are measured between the places drawn.
Pixel snapped(Pixel at) { return {std::round(at.x * 10) / 10, std::round(at.y * 10) / 10}; }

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

}  // namespace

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
  appendSvgText(svg, map.title, kTitleColumns);
  svg += "</title>\n";
  appendSvgStyle(svg);
  svg += "<rect";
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
