// How the position and rotation numbers are shown to the user and read from the
// user's answers; more in number_text.h.
#include "text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

namespace plaxit {

namespace {

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// How many significant digits a number read keeps. The same digits become
// a float or a double, and the double needs more: the nearest one is the
// one on the same side of every point halfway between two doubles, and such
// a point written out in full has up to 768 significant digits (a float's,
// up to 113). So this many, and a 1 standing in for every later digit that
// is not 0, read as all of them would.
constexpr std::size_t kKeptDigits = 800;

// Exponents are counted up to this far either way. Every float lies far
// inside, so anything further reads as too large or as 0 all the same; and
// it lies far beyond the count of digits anyone can type, which moves the
// exponent of a long number one for each.
constexpr long long kExponentLimit = 1'000'000'000'000'000;

long long saturated(long long value) {
  return std::clamp(value, -kExponentLimit, kExponentLimit);
}

// The digits of a number as read, in bounded memory: the value is
// `digits` (then a 1 when `dropped_non_zero`) times ten to `exponent`.
struct Mantissa {
  std::string digits;  // significant digits, no leading zero
  bool dropped_non_zero = false;
  long long exponent = 0;
  bool seen = false;  // any digit read, kept or not

  // Takes one digit that stands `after_point` or before it.
  void take(char digit, bool after_point) {
    seen = true;
    if (digits.empty() && digit == '0') {
      // A leading zero only moves the point.
      if (after_point) exponent = saturated(exponent - 1);
    } else if (digits.size() < kKeptDigits) {
      digits.push_back(digit);
      if (after_point) exponent = saturated(exponent - 1);
    } else {
      dropped_non_zero = dropped_non_zero || digit != '0';
      if (!after_point) exponent = saturated(exponent + 1);
    }
  }
};

}  // namespace

std::string formatNumber(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text,
                                    static_cast<double>(value),
                                    std::chars_format::general, 6);
  return std::string(text, result.ptr);
}

namespace {

// A number as read, before it becomes a float or a double: `mantissa` times
// ten to `exponent`, negative or not.
struct Decimal {
  bool negative = false;
  Mantissa mantissa;
  long long exponent = 0;
};

// Reads the grammar of a number (see readNumber()) into `*decimal`.
// Returns false when no complete number stands there.
bool readDecimal(std::istream& in, Decimal* decimal, std::string* taken) {
  while (isWhiteSpace(in.peek())) in.get();

  auto take = [&in, taken]() {
    const auto c = static_cast<char>(in.get());
    if (taken != nullptr && taken->size() < kTakenLimit) taken->push_back(c);
    return c;
  };
  if (in.peek() == '+' || in.peek() == '-') decimal->negative = take() == '-';
  Mantissa& mantissa = decimal->mantissa;
  while (isDigit(in.peek())) mantissa.take(take(), false);
  if (in.peek() == '.') {
    take();
    while (isDigit(in.peek())) mantissa.take(take(), true);
  }
  if (!mantissa.seen) return false;
  if (in.peek() == 'e' || in.peek() == 'E') {
    take();
    bool negative_exponent = false;
    if (in.peek() == '+' || in.peek() == '-') negative_exponent = take() == '-';
    bool exponent_digits = false;
    long long exponent = 0;
    for (; isDigit(in.peek()); exponent_digits = true)
      exponent = saturated(exponent * 10 + (take() - '0'));
    decimal->exponent = negative_exponent ? -exponent : exponent;
    return exponent_digits;
  }
  return true;
}

// The float or double nearest to `decimal`. Returns false when it is too
// large for the type; a magnitude too small for it becomes 0.
template <typename Number>
bool valueOf(const Decimal& decimal, Number* value) {
  Number parsed = 0;
  if (!decimal.mantissa.digits.empty()) {
    std::string token = decimal.mantissa.digits;
    long long power = decimal.mantissa.exponent + decimal.exponent;
    if (decimal.mantissa.dropped_non_zero) {
      token.push_back('1');
      --power;
    }
    token += 'e';
    token += std::to_string(power);
    const auto result = std::from_chars(token.data(), token.data() + token.size(), parsed);
    if (result.ec == std::errc::result_out_of_range) {
      // Out of range is either too large, which fails, or too small, which
      // rounds to zero. Every float and every double lies between 1e-330
      // and 1e310, so the power of ten of the leading digit tells the two
      // apart.
      const long long leading_power = power + static_cast<long long>(token.find('e')) - 1;
      if (leading_power >= 0) return false;
      parsed = 0;
    }
  }
  *value = decimal.negative ? -parsed : parsed;
  return true;
}

template <typename Number>
bool parseWhole(std::string_view text, Number* value, std::string* reason) {
  // plaxit skips white space before a number; a whole text holds none.
  const bool starts_blank = text.empty() || isWhiteSpace(text[0]);
  std::istringstream in{std::string(text)};
  Decimal decimal;
  if (starts_blank || !readDecimal(in, &decimal, nullptr) ||
      in.peek() != std::char_traits<char>::eof()) {
    *reason = "it is not a number";
    return false;
  }
  if (!valueOf(decimal, value)) {
    *reason = sizeof(Number) == sizeof(float) ? "the number is too large for a float"
                                              : "the number is too large";
    return false;
  }
  return true;
}

}  // namespace

bool readNumber(std::istream& in, float* value, bool* too_large, std::string* taken) {
  Decimal decimal;
  if (!readDecimal(in, &decimal, taken)) {
    in.setstate(std::ios::failbit);
    return false;
  }
  if (!valueOf(decimal, value)) {
    if (too_large != nullptr) *too_large = true;
    in.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

bool parseNumber(std::string_view text, float* value, std::string* reason) {
  return parseWhole(text, value, reason);
}

bool parseNumber(std::string_view text, double* value, std::string* reason) {
  return parseWhole(text, value, reason);
}

bool fitsFloat(double value) {
  static const double kBeyondFloat =
      double{std::numeric_limits<float>::max()} + std::ldexp(1.0, 103);
  return std::fabs(value) < kBeyondFloat;
}

std::string shortestNumber(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::optional<float> noFiniteNumber(std::string_view text) {
  if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (text == "inf") return std::numeric_limits<float>::infinity();
  if (text == "-inf") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

}  // namespace plaxit
