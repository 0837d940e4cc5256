// Telling a spreadsheet's display rounding from an edit; more in
// display_rounding.h.
#include "edits/display_rounding.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "text/number_text.h"

namespace plaxit {

namespace {

// Excel's General format shows a number in at most this many characters.
constexpr int kGeneralWidth = 11;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Within half a unit of the last shown place, with room for the binary
// error of the unit itself.
bool withinHalf(double value, double stored, double unit) {
  return std::fabs(value - stored) <= unit * 0.5 * (1 + 1e-9);
}

// `text` without trailing zeros behind a decimal mark, nor the mark.
std::string trimmed(std::string text) {
  const std::size_t exponent = text.find('E');
  std::string tail = exponent == std::string::npos ? "" : text.substr(exponent);
  std::string mantissa = text.substr(0, exponent);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  return mantissa + tail;
}

bool sameNumber(const std::string& text, double value) {
  double candidate = 0;
  std::string reason;
  return parseNumber(text, &candidate, &reason) && candidate == value;
}

}  // namespace

std::optional<int> shownDecimals(std::string_view cell) {
  std::size_t at = 0;
  if (at < cell.size() && (cell[at] == '-' || cell[at] == '+')) ++at;
  const std::size_t digits = at;
  while (at < cell.size() && isDigit(cell[at])) ++at;
  if (at == cell.size()) return at > digits ? std::optional<int>(0) : std::nullopt;
  if (cell[at] != '.') return std::nullopt;
  const std::size_t mark = at++;
  while (at < cell.size() && isDigit(cell[at])) ++at;
  if (at != cell.size() || cell.size() == digits + 1) return std::nullopt;
  return static_cast<int>(cell.size() - mark - 1);
}

bool hasPaddingZero(std::string_view cell) {
  const std::optional<int> decimals = shownDecimals(cell);
  return decimals && *decimals > 0 && cell.back() == '0';
}

bool roundsTo(double value, float stored, int decimals) {
  if (!std::isfinite(stored)) return false;
  return withinHalf(value, double{stored}, std::pow(10.0, -decimals));
}

bool isGeneralForm(std::string_view cell, double value, float stored) {
  if (!std::isfinite(stored) || cell.size() > static_cast<std::size_t>(kGeneralWidth))
    return false;
  const double s = stored;
  const int sign = s < 0 ? 1 : 0;
  char text[64];
  // Plain: as many decimals as fit behind the integer digits.
  const double magnitude = std::fabs(s);
  const int integer_digits =
      magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  if (sign + integer_digits <= kGeneralWidth) {
    const int decimals = std::max(0, kGeneralWidth - sign - integer_digits - 1);
    std::snprintf(text, sizeof text, "%.*f", decimals, s);
    if (sameNumber(trimmed(text), value)) return true;
  }
  // Exponent form: one digit, the mark, the mantissa's decimals, "E+11".
  const int exponent = magnitude == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
  const int exponent_size = std::abs(exponent) >= 100 ? 5 : 4;
  const int decimals = kGeneralWidth - sign - 2 - exponent_size;
  std::snprintf(text, sizeof text, "%.*E", decimals, s);
  return sameNumber(trimmed(text), value);
}

bool roundsAtOwnPrecision(std::string_view cell, double value, float stored) {
  if (!std::isfinite(stored)) return false;
  std::size_t exponent_at = cell.find_first_of("eE");
  const std::string_view mantissa = cell.substr(0, exponent_at);
  const std::optional<int> decimals = shownDecimals(mantissa);
  if (!decimals) return false;
  int exponent = 0;
  if (exponent_at != std::string_view::npos) {
    std::string_view rest = cell.substr(exponent_at + 1);
    if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
    double parsed = 0;
    std::string reason;
    if (!parseNumber(rest, &parsed, &reason) || std::fabs(parsed) > 400) return false;
    exponent = static_cast<int>(parsed);
  }
  return withinHalf(value, double{stored}, std::pow(10.0, exponent - *decimals));
}

}  // namespace plaxit
