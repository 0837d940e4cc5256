// The part of a level's plane that plaxit-map shows, and where a position
// lands on the map.
//
// Real levels are untidy: a few objects stand far off, and a record's
// numbers may be bytes of text. The view is chosen from the bulk of the
// positions, so that these cannot squash the rest into one dot:
//   - the centre is the median across and the median up;
//   - a position's distance from it is the larger of its two differences
//     (the view is a rectangle); the typical distance is the median
//     distance (of the positions away from the centre, when more than
//     half stand exactly on it), or a third of the upper-quartile
//     distance when that is larger, so that many objects at or near one
//     spot do not make every other one far off;
//   - positions farther than kFarOffFactor typical distances (and than the
//     minimum span) from the centre are far off; the view is the smallest
//     rectangle around the others, with room for the marks at its edges,
//     at one scale on both axes, and at least kMinimumSpan level units
//     wide (more around positions so large that floats there are coarse).
// A position outside the view is marked on its border, pointing its way.
#ifndef PLAXIT_MAP_MAP_VIEW_H_
#define PLAXIT_MAP_MAP_VIEW_H_

#include <span>
#include <string>
#include <vector>

namespace plaxit {

// A position in the plane drawn, in level units: across (to the right on
// the map) and up.
struct PlanePoint {
  double across = 0;
  double up = 0;
};

// A place on the plot, in pixels from its top-left corner, y downwards.
struct Pixel {
  double x = 0;
  double y = 0;
};

// A grid step: mantissa (1, 2 or 5) times ten to the exponent.
struct GridStep {
  int mantissa = 1;
  int exponent = 0;
  double value = 1;  // in level units
};

struct MapView {
  PlanePoint centre;  // of the rectangle shown
  double scale = 1;   // pixels per level unit, on both axes
  double width = 0;   // of the plot, in pixels
  double height = 0;
  GridStep grid;
};

// Positions farther from the centre than this many typical distances are
// far off.
inline constexpr double kFarOffFactor = 20;
// The narrowest view, in level units: one object, or many at one spot.
inline constexpr double kMinimumSpan = 10;
// The plot's longer side, its shorter side's least length, and the room
// kept around the outermost positions of the view, in pixels.
inline constexpr double kPlotLongSide = 800;
inline constexpr double kPlotShortSideMin = 400;
inline constexpr double kPlotPadding = 24;

// Chooses the view for `points` as described above; for no points, a view
// of the minimum span around 0.
// REQUIRES: every coordinate is finite.
MapView chooseView(std::span<const PlanePoint> points);

// The level units at the edges of the view.
double leftOf(const MapView& view);
double rightOf(const MapView& view);
double bottomOf(const MapView& view);
double topOf(const MapView& view);

// True when `point` lies in the view, edges included.
bool inView(const MapView& view, PlanePoint point);

// Where `point` lands on the plot (outside it for a point outside the view).
Pixel pixelOf(const MapView& view, PlanePoint point);

// Where a point outside the view is marked: `inset` pixels inside the
// plot's border, at its own place along each side it lies within (a
// position far up but within the view's left and right stands straight
// above its mark), in a corner otherwise; and the direction from there to
// the point (degrees, clockwise from pointing right, as SVG rotates).
// REQUIRES: 2 * inset < the plot's width and height.
struct BorderMark {
  Pixel at;
  double degrees = 0;
};
BorderMark borderMarkOf(const MapView& view, PlanePoint point, double inset);

// The smallest 1, 2 or 5 times a power of ten that is at least `at_least`.
// REQUIRES: at_least > 0 and finite.
GridStep roundStep(double at_least);

// The multiples of `step` from `low` to `high`, edges included.
std::vector<double> gridValues(double low, double high, const GridStep& step);

// A grid line's value as its label: plain decimals with as many places as
// the step needs ("-25", "0.5", "1000"), or, from a million on and for steps
// below 0.0001, in exponent form with as many digits as tell neighbouring
// lines apart ("1.5e+06").
std::string gridLabel(double value, const GridStep& step);

}  // namespace plaxit

#endif  // PLAXIT_MAP_MAP_VIEW_H_
