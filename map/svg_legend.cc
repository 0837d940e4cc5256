// The legend beside the map's plot; more in svg_legend.h.
#include "map/svg_legend.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "map/map_colours.h"
#include "map/svg_elements.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

// How long a legend's line may grow, in columns.
constexpr std::size_t kLegendColumns = 32;

}  // namespace

// The helpers below share `y`, the middle of the current line, and `right`, the furthest edge so
// far. row() and heading() move `y` down a line but key() does not, so a key must be drawn before
// its row.
Pixel appendLegend(std::string& svg, const MapDocument& map, Pixel corner) {
  // One slot more than there are colours: the last gathers the marks whose colour is -1 or
  // otherwise out of range.
  std::vector<int> counts(kRoomColours + 1, 0);
  for (const MapMark& mark : map.marks) {
    // A mark stands for itself and the records sharing its spot, so one with two others counts as
    // 3.
    const int records = static_cast<int>(mark.others.size() + 1);
    counts[mark.colour >= 0 && mark.colour < kRoomColours
               ? static_cast<std::size_t>(mark.colour)
               : kRoomColours] += records;
  }
  double y = corner.y;
  double right = corner.x;
  const double key_x = corner.x + 8;
  const double text_x = corner.x + 22;
  // Draws nothing, only widens `right`. The suffix is measured apart from the text because
  // appendText() writes it after the cut.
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
  // `cls` may hold several classes: "s kx" shows a strong mark in the shared colour.
  auto key = [&](const char* cls, MarkShape shape) {
    svg += "<g class=\"";
    svg += cls;
    svg += "\">";
    appendShape(svg, shape, {key_x, y}, " class=\"key\"");
    svg += "</g>";
  };

  svg += "<g id=\"legend\">\n";
  heading("Rooms");
  // Relies on map.rooms being in colour order: the third room takes class k2 and counts[2].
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
  // No group surrounds the wedge, so it carries its colour class itself.
  appendWedge(svg, {key_x, y}, 0, " class=\"key kx\"");
  row("far off: on the border, its way");
  // This row and those below it up to the scale bar appear only when the map has something for
  // them to explain.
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
  // The length of one grid step in pixels: a step of 1000 at a scale of 0.05 gives a bar of 50.
  const double bar = map.view.grid.value * map.view.scale;
  appendLine(svg, "bar", {corner.x, y}, {corner.x + bar, y});
  appendLine(svg, "bar", {corner.x, y - 4}, {corner.x, y + 4});
  appendLine(svg, "bar", {corner.x + bar, y - 4}, {corner.x + bar, y + 4});
  // The bar is not a text that place() measures, so it widens `right` here; a long bar could
  // otherwise run past the width returned.
  right = std::max(right, corner.x + bar);
  y += kLineHeight;
  const std::string scale =
      gridLabel(map.view.grid.value, map.view.grid) + " units: one grid square";
  // The limit is raised by kAxisColumns to leave room for the grid label before the words.
  appendText(svg, {corner.x, y + 4}, "", scale, kLegendColumns + kAxisColumns);
  place(corner.x, scale, kLegendColumns + kAxisColumns, {});
  y += kLineHeight;
  svg += "</g>\n";
  // A size, not a corner: writeSvgMap() adds it to the corner to set the canvas's width and to
  // keep the notes below the legend.
  return {right - corner.x, y - corner.y};
}

}  // namespace plaxit
