// Tests of the part of a level's plane that plaxit-map shows, and where a
// position lands on the map (map/map_view.h).
#include "map/map_view.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

TEST(MapViewTest, RoundStepsAreOneTwoOrFiveTimesAPowerOfTen) {
  static const struct {
    double at_least;
    int mantissa;
    int exponent;
  } cases[] = {
      {1, 1, 0},         {1.0000001, 2, 0}, {2, 2, 0},     {2.1, 5, 0},
      {5, 5, 0},         {5.5, 1, 1},       {10, 1, 1},    {999, 1, 3},
      {0.03, 5, -2},     {0.1, 1, -1},      {1e-7, 1, -7}, {0.00021, 5, -4},
      {3e37, 5, 37},     {1e6, 1, 6},       {1000, 1, 3},  {0.001, 1, -3},
  };
  for (const auto& c : cases) {
    const GridStep step = roundStep(c.at_least);
    EXPECT_EQ(c.mantissa, step.mantissa) << c.at_least;
    EXPECT_EQ(c.exponent, step.exponent) << c.at_least;
    EXPECT_GE(step.value, c.at_least) << c.at_least;
    EXPECT_DOUBLE_EQ(c.mantissa * std::pow(10.0, c.exponent), step.value) << c.at_least;
  }
}

TEST(MapViewTest, GridLinesAndTheirLabels) {
  EXPECT_EQ((std::vector<double>{-20, -10, 0, 10, 20, 30}),
            gridValues(-25.5, 30, roundStep(10)));
  EXPECT_EQ((std::vector<double>{}), gridValues(0.1, 0.9, roundStep(1)));

  static const struct {
    double value;
    double step;
    const char* label;
  } cases[] = {
      {0, 1, "0"},
      {-0.0, 1, "0"},
      {1e-17, 0.1, "0"},  // a multiple of the step that rounding moved off 0
      {-25, 5, "-25"},
      {0.5, 0.1, "0.5"},
      {0.1 * 3, 0.1, "0.3"},  // 0.30000000000000004
      {1000, 100, "1000"},
      {-0.0004, 0.0002, "-0.0004"},
      {999000, 1000, "999000"},
      {1500000, 100000, "1.5e+06"},
      {1e6, 1e6, "1e+06"},
      {1000001, 1, "1.000001e+06"},  // neighbours stay apart
      {2e-5, 1e-5, "2e-05"},
      {1.02e30, 2e28, "1.02e+30"},
      {-3e38, 1e38, "-3e+38"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.label, gridLabel(c.value, roundStep(c.step))) << c.value;
}

std::vector<PlanePoint> grid(int side, double spacing) {
  std::vector<PlanePoint> points;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) points.push_back({i * spacing, j * spacing});
  return points;
}

std::vector<PlanePoint> join(std::vector<PlanePoint> a, const std::vector<PlanePoint>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Positions spread evenly on a ring around (0, 0), from `inner` to `outer`.
std::vector<PlanePoint> ring(int count, double inner, double outer) {
  std::vector<PlanePoint> points;
  for (int i = 0; i < count; ++i) {
    const double radius = inner + (outer - inner) * i / count;
    const double angle = i * 2.39996;  // the golden angle: no two alike
    points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  return points;
}

std::vector<PlanePoint> jitter(int count, PlanePoint around, double within) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> offset(-within, within);
  std::vector<PlanePoint> points;
  for (int i = 0; i < count; ++i)
    points.push_back({around.across + offset(random), around.up + offset(random)});
  return points;
}

TEST(MapViewTest, OnlyPositionsFarFromTheBulkAreLeftOutOfTheView) {
  // The example level's x and z, with the jeep far off in z.
  const std::vector<PlanePoint> dock = {{10, -25.5}, {120.5, 1000}, {-4, 0.5}, {0.0001, 1.5e6}};
  static const float kMax = 3.4028235e38f;
  const struct {
    const char* name;
    std::vector<PlanePoint> points;
    std::vector<std::size_t> far_off;
  } cases[] = {
      {"the example level", dock, {3}},
      // From the side the jeep is near; the spitfire, 13 typical distances
      // off, leaves the rest a good part of the plot.
      {"the example level from the side", {{10, 0}, {120.5, 30}, {-4, 2.25}, {0.0001, -7}}, {}},
      {"one position", {{120.5, 1000}}, {}},
      {"all at one spot", std::vector<PlanePoint>(100, {3, 4}), {}},
      {"two far apart", {{0, 0}, {1e6, 0}}, {}},
      {"two close, one far", {{0, 0}, {1, 0}, {1e6, 0}}, {2}},
      // Close ones make a small typical distance: one a few units off is
      // no farther than the narrowest view.
      {"three close, one 8 units away", {{0, 0}, {0.1, 0}, {0.2, 0}, {8, 0}}, {}},
      {"an even grid", grid(20, 50), {}},
      {"a grid, and two far off", join(grid(20, 50), {{1e6, 0}, {-kMax, kMax}}), {400, 401}},
      // Over half the level stacked on one spot, exactly or nearly: the
      // rest is no less part of the level.
      {"most at one spot", join(std::vector<PlanePoint>(60, {0, 0}), ring(40, 500, 1000)), {}},
      {"nearly all at one spot",
       join(std::vector<PlanePoint>(90, {0, 0}), ring(10, 500, 1000)), {}},
      {"most near one spot",
       join(jitter(60, {0, 0}, 0.5), ring(40, 500, 1000)), {}},
      {"a runway along one axis", {{0, 0}, {100, 0}, {400, 0}, {1000, 0}}, {}},
      {"all near a large value", jitter(50, {1e9, -1e9}, 1000), {}},
  };
  for (const auto& c : cases) {
    const MapView view = chooseView(c.points);
    ASSERT_TRUE(std::isfinite(view.scale) && view.scale > 0) << c.name;
    EXPECT_LE(std::max(view.width, view.height), kPlotLongSide) << c.name;
    EXPECT_GE(std::min(view.width, view.height), kPlotShortSideMin) << c.name;
    std::vector<std::size_t> outside;
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      if (!inView(view, c.points[i])) {
        outside.push_back(i);
        continue;
      }
      const Pixel at = pixelOf(view, c.points[i]);
      // Marks at the edge of the bulk still have room around them.
      EXPECT_GE(at.x, kPlotPadding - 0.01) << c.name;
      EXPECT_LE(at.x, view.width - kPlotPadding + 0.01) << c.name;
      EXPECT_GE(at.y, kPlotPadding - 0.01) << c.name;
      EXPECT_LE(at.y, view.height - kPlotPadding + 0.01) << c.name;
      left = std::min(left, at.x);
      right = std::max(right, at.x);
      top = std::min(top, at.y);
      bottom = std::max(bottom, at.y);
    }
    EXPECT_EQ(c.far_off, outside) << c.name;
    // What is drawn fills the plot: nothing squashed into a corner.
    const double drawn_span = std::max(right - left, bottom - top) / view.scale;
    if (drawn_span >= kMinimumSpan) {
      EXPECT_NEAR(kPlotLongSide - 2 * kPlotPadding, std::max(right - left, bottom - top), 0.01)
          << c.name;
    }
  }
}

TEST(MapViewTest, BothAxesHaveOneScaleAndUpIsUp) {
  const std::vector<PlanePoint> points = {{0, 0}, {100, 0}, {0, 300}, {-50, -20}};
  const MapView view = chooseView(points);
  const Pixel origin = pixelOf(view, {0, 0});
  const Pixel right = pixelOf(view, {100, 0});
  const Pixel up = pixelOf(view, {0, 100});
  EXPECT_NEAR(100 * view.scale, right.x - origin.x, 1e-9);
  EXPECT_NEAR(origin.y, right.y, 1e-9);
  EXPECT_NEAR(100 * view.scale, origin.y - up.y, 1e-9);  // y grows downwards
  EXPECT_NEAR(origin.x, up.x, 1e-9);
  // Taller than wide: the plot is too.
  EXPECT_GT(view.height, view.width);
}

TEST(MapViewTest, FewOrNoPositionsGiveTheMinimumSpan) {
  for (const std::vector<PlanePoint>& points :
       {std::vector<PlanePoint>{}, std::vector<PlanePoint>{{-4, 0.5}},
        std::vector<PlanePoint>(3, {-4, 0.5})}) {
    const MapView view = chooseView(points);
    EXPECT_EQ(view.width, view.height);
    EXPECT_NEAR(kMinimumSpan, (view.width - 2 * kPlotPadding) / view.scale, 1e-9);
    if (!points.empty()) {
      const Pixel at = pixelOf(view, points[0]);
      EXPECT_NEAR(view.width / 2, at.x, 1e-9);
      EXPECT_NEAR(view.height / 2, at.y, 1e-9);
    }
  }
  // Where floats are coarse, the span is wider: the view still has width.
  const MapView huge = chooseView(std::vector<PlanePoint>{{1e30, 1e30}});
  EXPECT_LT(leftOf(huge), rightOf(huge));
  EXPECT_LT(bottomOf(huge), topOf(huge));
  EXPECT_TRUE(inView(huge, {1e30, 1e30}));
}

TEST(MapViewTest, BorderMarksPointTheWayOfTheirPosition) {
  const MapView view = chooseView(grid(5, 10));  // 0 to 40 both ways
  const double inset = 10;
  const Pixel middle = pixelOf(view, {20, 20});
  const double right = view.width - inset, bottom = view.height - inset;
  static const float kMax = 3.4028235e38f;
  const struct {
    PlanePoint point;
    Pixel at;
    double degrees;
  } cases[] = {
      {{1e6, 20}, {right, middle.y}, 0},
      {{30, 1e6}, {pixelOf(view, {30, 0}).x, inset}, -90},  // SVG's y grows downwards
      {{-1e6, 20}, {inset, middle.y}, 180},
      {{20, -kMax}, {middle.x, bottom}, 90},
      {{1e6, 1e6}, {right, inset}, -45},
      {{-kMax, -kMax}, {inset, bottom}, 135},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(inView(view, c.point));
    const BorderMark mark = borderMarkOf(view, c.point, inset);
    EXPECT_NEAR(c.at.x, mark.at.x, 1e-6) << c.degrees;
    EXPECT_NEAR(c.at.y, mark.at.y, 1e-6) << c.degrees;
    EXPECT_NEAR(0, std::remainder(c.degrees - mark.degrees, 360), 0.01) << c.degrees;
  }
}

}  // namespace
}  // namespace plaxit
