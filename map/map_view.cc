// The part of a level's plane that plaxit-map shows, and where a position lands
// on the map; more in map_view.h.
#include "map/map_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace plaxit {

namespace {

// REQUIRES: !values.empty().
double median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  const double upper = *middle;
  if (values.size() % 2 == 1) return upper;
  const double lower = *std::max_element(values.begin(), middle);
  return lower / 2 + upper / 2;
}

// The larger of the two differences: the view is a rectangle.
double distanceBetween(PlanePoint a, PlanePoint b) {
  return std::max(std::abs(a.across - b.across), std::abs(a.up - b.up));
}

// The narrowest span around `centre`: kMinimumSpan, or wider where floats
// are so coarse that such a span would show their steps, not the level.
double minimumSpanAround(PlanePoint centre) {
  return std::max(kMinimumSpan,
                  (std::abs(centre.across) + std::abs(centre.up)) * 0x1p-20);
}

// The distance from the centre beyond which a position is far off.
// REQUIRES: !points.empty().
double farOffReach(std::span<const PlanePoint> points, PlanePoint centre) {
  std::vector<double> distances;
  distances.reserve(points.size());
  for (const PlanePoint& point : points)
    distances.push_back(distanceBetween(point, centre));
  double typical = median(distances);
  if (typical == 0) {
    // More than half stand on the centre: the others tell the spread.
    std::vector<double> away;
    for (double distance : distances)
      if (distance > 0) away.push_back(distance);
    if (!away.empty()) typical = median(std::move(away));
  }
  // The upper quartile, as the lower of the two nearest ranks: with few
  // positions the higher one is the farthest position itself.
  const auto quartile = distances.begin() +
                        static_cast<std::ptrdiff_t>((distances.size() - 1) * 3 / 4);
  std::nth_element(distances.begin(), quartile, distances.end());
  typical = std::max(typical, *quartile / 3);
  return std::max(kFarOffFactor * typical, minimumSpanAround(centre));
}

}  // namespace

MapView chooseView(std::span<const PlanePoint> points) {
  MapView view;
  double across_span = 0, up_span = 0;
  if (!points.empty()) {
    std::vector<double> across, up;
    across.reserve(points.size());
    up.reserve(points.size());
    for (const PlanePoint& point : points) {
      across.push_back(point.across);
      up.push_back(point.up);
    }
    const PlanePoint centre = {median(std::move(across)), median(std::move(up))};
    const double reach = farOffReach(points, centre);
    // The bulk: never empty, as the positions nearest the centre lie
    // within the typical distance of it.
    double left = std::numeric_limits<double>::infinity(), right = -left;
    double bottom = left, top = -left;
    for (const PlanePoint& point : points) {
      if (distanceBetween(point, centre) > reach) continue;
      left = std::min(left, point.across);
      right = std::max(right, point.across);
      bottom = std::min(bottom, point.up);
      top = std::max(top, point.up);
    }
    view.centre = {left / 2 + right / 2, bottom / 2 + top / 2};
    across_span = right - left;
    up_span = top - bottom;
  }
  const double longest = std::max({across_span, up_span, minimumSpanAround(view.centre)});
  // The longer side of the plot takes the longer side of the bulk; the
  // shorter follows the bulk's shape, within bounds.
  const bool wide = across_span >= up_span;
  // A bulk narrower than the minimum both ways is drawn square.
  const double shorter = std::max(across_span, up_span) < longest
                             ? longest
                             : (wide ? up_span : across_span);
  const double long_side = kPlotLongSide;
  const double short_side =
      std::clamp(2 * kPlotPadding + (kPlotLongSide - 2 * kPlotPadding) * shorter / longest,
                 kPlotShortSideMin, kPlotLongSide);
  view.scale = (long_side - 2 * kPlotPadding) / longest;
  if (shorter > 0)
    view.scale = std::min(view.scale, (short_side - 2 * kPlotPadding) / shorter);
  view.width = wide ? long_side : short_side;
  view.height = wide ? short_side : long_side;
  // Five to ten grid lines along the longer side.
  view.grid = roundStep(kPlotLongSide / view.scale / 10);
  return view;
}

double leftOf(const MapView& view) { return view.centre.across - view.width / 2 / view.scale; }
double rightOf(const MapView& view) { return view.centre.across + view.width / 2 / view.scale; }
double bottomOf(const MapView& view) { return view.centre.up - view.height / 2 / view.scale; }
double topOf(const MapView& view) { return view.centre.up + view.height / 2 / view.scale; }

bool inView(const MapView& view, PlanePoint point) {
  return point.across >= leftOf(view) && point.across <= rightOf(view) &&
         point.up >= bottomOf(view) && point.up <= topOf(view);
}

Pixel pixelOf(const MapView& view, PlanePoint point) {
  return {view.width / 2 + (point.across - view.centre.across) * view.scale,
          view.height / 2 - (point.up - view.centre.up) * view.scale};
}

BorderMark borderMarkOf(const MapView& view, PlanePoint point, double inset) {
  // Finite for every float, as the scale is at most a few pixels per unit.
  const Pixel at = pixelOf(view, point);
  BorderMark mark;
  mark.at = {std::clamp(at.x, inset, view.width - inset),
             std::clamp(at.y, inset, view.height - inset)};
  mark.degrees = std::atan2(at.y - mark.at.y, at.x - mark.at.x) * 180 / 3.14159265358979323846;
  return mark;
}

GridStep roundStep(double at_least) {
  int exponent = static_cast<int>(std::floor(std::log10(at_least)));
  // log10 may land one off at a power of ten.
  if (std::pow(10.0, exponent) > at_least) --exponent;
  if (std::pow(10.0, exponent + 1) <= at_least) ++exponent;
  const double power = std::pow(10.0, exponent);
  for (int mantissa : {1, 2, 5})
    if (mantissa * power >= at_least) return {mantissa, exponent, mantissa * power};
  return {1, exponent + 1, std::pow(10.0, exponent + 1)};
}

std::vector<double> gridValues(double low, double high, const GridStep& step) {
  // A view from chooseView() holds about ten; the bound keeps any view finite.
  constexpr double kMostLines = 1000;
  std::vector<double> values;
  const double first = std::ceil(low / step.value);
  const double last = std::floor(high / step.value);
  for (double k = first; k <= last && k - first < kMostLines; ++k)
    values.push_back(k * step.value);
  return values;
}

std::string gridLabel(double value, const GridStep& step) {
  // The values are multiples of the step: anything smaller is 0 (also -0).
  if (std::abs(value) < step.value / 2) return "0";
  char text[64];
  std::to_chars_result result;
  if (std::abs(value) < 1e6 && step.exponent >= -4) {
    result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                           std::max(0, -step.exponent));
    return std::string(text, result.ptr);
  }
  const int digits =
      static_cast<int>(std::floor(std::log10(std::abs(value)))) - step.exponent + 1;
  result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                         std::max(0, digits - 1));
  std::string label(text, result.ptr);
  // Trailing zeros of the mantissa tell nothing: 1.50e+06 is 1.5e+06.
  const std::size_t e = label.find('e');
  std::size_t end = label.find_last_not_of('0', e - 1) + 1;
  if (label[end - 1] == '.') --end;
  label.erase(end, e - end);
  return label;
}

}  // namespace plaxit
