// Where a number cell may be a spreadsheet's display rounding of the
// level's value: the rule that decides when plaxit-set asks.
#include "edits/display_rounding.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "text/number_text.h"

namespace plaxit {
namespace {

TEST(DisplayRoundingTest, ACellMayBeRoundingOnlyWithinHalfItsLastShownDigit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  static const struct {
    const char* cell;
    float stored;
    bool may_be;
  } cases[] = {
      {"194", 194.2556f, true},                // a "0" format
      {"194.3", 194.2556f, true},              // "0.0"
      {"3.25", 3.254f, true},                  // "0.00"
      {"3.26", 3.254f, false},                 // beyond half a unit: an edit
      {"190", 194.2556f, false},               // no format writes this for it
      {"2.3566E+14", 2.3566197e+14f, true},    // Excel's General, 10 characters
      {"2.35662E+14", 2.3566197e+14f, true},   // and 11
      {"2.3567E+14", 2.3566197e+14f, false},
      {"1.94E+02", 194.2556f, true},           // "0.00E+00"
      {"-0.00123457", -0.0012345678f, true},
      {"-1.28E+01", -12.75f, true},            // a tie, either way
      {"-1.27E+01", -12.75f, true},
      {"0", 0.0001f, true},
      // The spreadsheet rounds the shortest text plaxit-list wrote
      // (-1463.615), not the float's own value (-1463.6148681640625).
      {"-1463.62", -1463.615f, true},
      {"-11.135222", -11.1352215f, true},
      {"500", 0.0001f, false},
      {"nan", 1.0f, false},
      {"1", nan, false},
      {"1e400", 1.0f, false},
  };
  for (const auto& c : cases) {
    double value = std::numeric_limits<double>::quiet_NaN();
    std::string reason;
    (void)parseNumber(c.cell, &value, &reason);
    EXPECT_EQ(c.may_be, mayBeDisplayRounding(c.cell, value, c.stored))
        << c.cell << " for " << shortestNumber(c.stored);
  }
}

}  // namespace
}  // namespace plaxit
