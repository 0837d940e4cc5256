// Tests of writing plaxit-map's map as an SVG document, from plain data
// (map/svg_map.h).
#include "map/svg_map.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <utf8.h>

namespace plaxit {
namespace {

// Checks that `svg` is a well-formed tree of elements: every tag closed in
// order, every '&' an entity, no '<' or '>' loose in a text. Returns what
// is wrong, or an empty string.
std::string wellFormed(const std::string& svg) {
  std::vector<std::string> open;
  for (std::size_t at = 0; at < svg.size();) {
    const char c = svg[at];
    if (c == '>') return "a loose '>' at " + std::to_string(at);
    if (c == '&') {
      bool entity = false;
      for (const char* name : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
        entity = entity || svg.compare(at, std::string(name).size(), name) == 0;
      if (!entity) return "a bare '&' at " + std::to_string(at);
      ++at;
      continue;
    }
    if (c != '<') {
      ++at;
      continue;
    }
    const std::size_t end = svg.find('>', at);
    if (end == std::string::npos) return "an unclosed tag at " + std::to_string(at);
    const std::string tag = svg.substr(at + 1, end - at - 1);
    at = end + 1;
    if (tag.starts_with("?")) continue;
    if (tag.find('<') != std::string::npos) return "a '<' inside the tag " + tag;
    if (tag.starts_with("/")) {
      if (open.empty() || open.back() != tag.substr(1)) return "</" + tag + "> out of order";
      open.pop_back();
    } else if (!tag.ends_with("/")) {
      open.push_back(tag.substr(0, tag.find(' ')));
    }
  }
  return open.empty() ? std::string() : "<" + open.back() + "> is never closed";
}

TEST(SvgMapTest, HostileTextsStayText) {
  static const char kHostile[] = "<script>alert(1)</script>]]><!--\x1b[2J\r\n\xff\0&";
  const std::string hostile(kHostile, sizeof kHostile - 1);  // the zero byte too
  MapDocument map;
  map.title = map.subtitle = map.across_axis = map.up_axis = hostile;
  map.rooms = {hostile};
  map.other_rooms = map.strong_meaning = map.faint_meaning = map.ringed_meaning =
      map.moved_meaning = hostile;
  map.notes = {hostile, hostile};
  MapMark mark;
  mark.number = 1;
  mark.colour = 0;
  addHoverLine(&mark.hover, hostile);
  addHoverLine(&mark.hover, hostile);
  MapMark shared = mark;
  shared.number = 2;
  shared.colour = -1;
  shared.at = {1e9, 0};  // far off
  map.marks = {mark, shared};
  map.moves = {{1, {5, 5}, {0, 0}, hostile}};
  map.view = chooseView(std::vector<PlanePoint>{{0, 0}, {5, 5}});
  std::string svg;
  writeSvgMap(map, &svg);

  EXPECT_EQ("", wellFormed(svg));
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_TRUE(utf8::is_valid(svg.begin(), svg.end()));
  for (char c : svg)
    ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int{c};
  // Static and self-contained: nothing runs, nothing is fetched.
  for (const char* absent : {"<script", "]]>", "<!--", "href", "@import", "<foreignObject"})
    EXPECT_EQ(std::string::npos, svg.find(absent)) << absent;
  EXPECT_NE(std::string::npos, svg.find("http://www.w3.org/2000/svg"));
  EXPECT_EQ(svg.find("http"), svg.rfind("http"));  // the namespace's name only
  EXPECT_NE(std::string::npos, svg.find("&lt;script&gt;alert(1)&lt;/script&gt;]]&gt;"));
}

// The number in the attribute `name` of the element that has `id`.
double attributeOf(const std::string& svg, const std::string& id, const std::string& name) {
  const std::size_t element = svg.find("id=\"" + id + "\"");
  EXPECT_NE(std::string::npos, element) << id;
  const std::size_t at = svg.find(" " + name + "=\"", element) + name.size() + 3;
  double value = 0;
  std::from_chars(svg.data() + at, svg.data() + svg.size(), value);
  return value;
}

TEST(SvgMapTest, MarksStandWhereTheViewPutsThem) {
  MapDocument map;
  map.rooms = {"hangar", "tower"};
  map.other_rooms = "other rooms";
  const auto mark = [](int number, MarkShape shape, int colour, PlanePoint at) {
    MapMark m;
    m.number = number;
    m.shape = shape;
    m.colour = colour;
    m.at = at;
    m.hover.push_back('#');  // not = "#": MinGW-w64 g++ 12 warns there (-Wrestrict)
    m.hover += std::to_string(number);
    return m;
  };
  map.marks = {mark(1, MarkShape::kCircle, 0, {0, 0}), mark(2, MarkShape::kSquare, 1, {100, 50}),
               mark(3, MarkShape::kCircle, -1, {1e7, 0}), mark(4, MarkShape::kCircle, 0, {40, 20})};
  map.marks[1].ringed = true;
  map.marks[3].faint = true;
  map.moves = {{1, {60, 0}, {0, 0}, "moved"}};
  map.view = chooseView(std::vector<PlanePoint>{{0, 0}, {100, 50}, {40, 20}, {60, 0}});
  std::string svg;
  writeSvgMap(map, &svg);
  EXPECT_EQ("", wellFormed(svg));

  const double scale = map.view.scale;
  const double x1 = attributeOf(svg, "mark-1", "cx"), y1 = attributeOf(svg, "mark-1", "cy");
  // A square's corner stands 4.5 pixels above and left of its centre.
  const double x2 = attributeOf(svg, "mark-2", "x") + 4.5;
  const double y2 = attributeOf(svg, "mark-2", "y") + 4.5;
  EXPECT_NEAR(100 * scale, x2 - x1, 0.11);
  EXPECT_NEAR(50 * scale, y1 - y2, 0.11);  // up is up
  // The far-off one is marked on the border, not in the plot.
  EXPECT_EQ(std::string::npos, svg.find("id=\"mark-3\""));
  EXPECT_NE(std::string::npos, svg.find("id=\"outside-3\""));
  // The arrow ends at the mark, coming from where it stood.
  EXPECT_NEAR(x1 + 60 * scale, attributeOf(svg, "move-1", "x1"), 0.11);
  EXPECT_NEAR(y1, attributeOf(svg, "move-1", "y1"), 0.11);
  EXPECT_NEAR(x1 + 6, attributeOf(svg, "move-1", "x2"), 0.11);
  // Rings, and faint marks beneath the others.
  const std::string mark2 = svg.substr(svg.find("id=\"mark-2\""));
  EXPECT_LT(mark2.find("<circle class=\"ring\""), mark2.find("</g>"));
  EXPECT_LT(svg.find("id=\"mark-4\""), svg.find("id=\"mark-1\""));
  EXPECT_NE(std::string::npos, svg.find("class=\"m k0 f\" id=\"mark-4\""));
  // The far-off one's number stands outside the plot, beside its wedge.
  const double plot_right = attributeOf(svg, "plot-frame", "x") +
                            attributeOf(svg, "plot-frame", "width");
  EXPECT_GT(attributeOf(svg, "outside-3", "x"), plot_right);
  // Faint marks are lighter, not transparent: faint ones on one spot
  // would add up.
  EXPECT_EQ(std::string::npos, svg.find("opacity"));
  // The legend counts each room's marks, far-off ones too.
  for (const char* entry : {">hangar (2)<", ">tower (1)<", ">other rooms (1)<"})
    EXPECT_NE(std::string::npos, svg.find(entry)) << entry;
}

TEST(SvgMapTest, ArrowsTooShortToSeeAreHollowDiamonds) {
  MapDocument map;
  map.view = chooseView(std::vector<PlanePoint>{{0, 0}, {1000, 0}});
  map.moves = {{7, {500, 0}, {500.001, 0}, "moved"}, {8, {0, 0}, {100, 0}, "moved"}};
  ASSERT_TRUE(shortMove(map.view, map.moves[0]));
  ASSERT_FALSE(shortMove(map.view, map.moves[1]));
  std::string svg;
  writeSvgMap(map, &svg);
  const std::string move = svg.substr(svg.find("id=\"move-7\""));
  // Not a ring, which means a move along the view, and never filled.
  EXPECT_LT(move.find("<path class=\"sm\""), move.find("</g>"));
  EXPECT_GT(move.find("<circle"), move.find("</g>"));
  EXPECT_GT(move.find("<line"), move.find("</g>"));
  const std::string arrow = svg.substr(svg.find("id=\"move-8\""));
  EXPECT_LT(arrow.find("<line"), arrow.find("</g>"));
}

// The hit spot of the mark with `id`: its centre and radius.
struct HitSpot {
  double x, y, r;
};
HitSpot hitSpotOf(const std::string& svg, const std::string& id) {
  const std::size_t element = svg.find("id=\"" + id + "\"");
  const std::size_t hit = svg.find("<circle class=\"h\"", element);
  EXPECT_LT(hit, svg.find("</g>", element)) << id;
  auto number = [&](const char* name) {
    const std::size_t at = svg.find(std::string(" ") + name + "=\"", hit) + std::strlen(name) + 3;
    double value = 0;
    std::from_chars(svg.data() + at, svg.data() + svg.size(), value);
    return value;
  };
  return {number("cx"), number("cy"), number("r")};
}

TEST(SvgMapTest, EachMarkTakesThePointerAtItsCentreAndNoOtherDoes) {
  MapDocument map;
  // 0.4 units apart at about 7.5 pixels a unit: marks that overlap.
  const std::vector<PlanePoint> points = {{0, 0},  {0.4, 0}, {0.8, 0.1}, {0.8, 0.3},
                                          {50, 0}, {100, 0}, {1e7, 0},   {-1e7, 5}};
  for (std::size_t i = 0; i < points.size(); ++i) {
    MapMark mark;
    mark.number = static_cast<int>(i + 1);
    mark.at = points[i];
    map.marks.push_back(mark);
  }
  map.view = chooseView(std::vector<PlanePoint>{{0, 0}, {100, 0}, {0, 50}, {100, 50}, {50, 25}});
  for (std::size_t i = 0; i < points.size(); ++i) ASSERT_EQ(i < 6, inView(map.view, points[i]));
  std::string svg;
  writeSvgMap(map, &svg);
  std::vector<HitSpot> spots;
  for (std::size_t i = 0; i < points.size(); ++i)
    spots.push_back(hitSpotOf(svg, (i < 6 ? "mark-" : "outside-") + std::to_string(i + 1)));
  for (std::size_t i = 0; i < spots.size(); ++i) {
    EXPECT_GT(spots[i].r, 0) << i + 1;
    EXPECT_LE(spots[i].r, 6) << i + 1;
    for (std::size_t j = 0; j < spots.size(); ++j) {
      if (j == i) continue;
      EXPECT_GT(std::hypot(spots[j].x - spots[i].x, spots[j].y - spots[i].y),
                spots[i].r + spots[j].r - 1e-9)
          << i + 1 << " and " << j + 1;
    }
  }
  EXPECT_LT(spots[0].r, 2);  // crowded
  EXPECT_EQ(6, spots[4].r);  // alone
}


}  // namespace
}  // namespace plaxit
