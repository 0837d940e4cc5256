// Telling a spreadsheet's display rounding from an edit; more in
// display_rounding.h.
#include "edits/display_rounding.h"

#include <cmath>
#include <string>

#include "text/number_text.h"

namespace plaxit {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The count of decimals that `mantissa` shows: digits behind its full stop,
// 0 without one; nothing for a text that is no plain decimal number.
int shownDecimals(std::string_view mantissa, bool* plain) {
  std::size_t at = 0;
  if (at < mantissa.size() && (mantissa[at] == '-' || mantissa[at] == '+')) ++at;
  const std::size_t first = at;
  while (at < mantissa.size() && isDigit(mantissa[at])) ++at;
  int decimals = 0;
  if (at < mantissa.size() && mantissa[at] == '.') {
    ++at;
    for (; at < mantissa.size() && isDigit(mantissa[at]); ++at) ++decimals;
  }
  *plain = at == mantissa.size() && at > first && !(at == first + 1 && mantissa[first] == '.');
  return decimals;
}

}  // namespace

bool mayBeDisplayRounding(std::string_view cell, double value, float stored) {
  if (!std::isfinite(stored) || !std::isfinite(value)) return false;
  const std::size_t exponent_at = cell.find_first_of("eE");
  bool plain = false;
  const int decimals = shownDecimals(cell.substr(0, exponent_at), &plain);
  if (!plain) return false;
  long long exponent = 0;
  if (exponent_at != std::string_view::npos) {
    std::string_view rest = cell.substr(exponent_at + 1);
    if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
    double parsed = 0;
    std::string reason;
    // A float needs no exponent beyond this; a cell with one is no rounding.
    if (!parseNumber(rest, &parsed, &reason) || std::fabs(parsed) > 400) return false;
    exponent = static_cast<long long>(parsed);
  }
  // Within half a unit of the last place shown, of the float or of the
  // shortest text that reads back as it, which is what plaxit-list wrote
  // and the spreadsheet rounded (-1463.615 for -1463.6148681640625 shows as
  // -1463.62); with room for the binary error of the unit and of the
  // difference of two doubles, so that a tie counts.
  double listed = stored;
  std::string reason;
  (void)parseNumber(shortestNumber(stored), &listed, &reason);  // its own text reads
  const double unit = std::pow(10.0, static_cast<double>(exponent - decimals));
  const double half = unit * 0.5 * (1 + 1e-9) + std::fabs(value) * 1e-15;
  return std::fabs(value - double{stored}) <= half || std::fabs(value - listed) <= half;
}

}  // namespace plaxit
