#include "console/number_text.h"

#include <charconv>
#include <algorithm>
#include <string_view>
#include <system_error>

namespace plaxit {

namespace {

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Appends the digits that stand next in `in` to `*token`; returns how many.
int takeDigits(std::istream& in, std::string* token) {
  int count = 0;
  while (isDigit(in.peek())) {
    token->push_back(static_cast<char>(in.get()));
    ++count;
  }
  return count;
}

// Whether the number written in `token` (digits with an optional full stop
// and an optional exponent) is 1 or more in magnitude.
// REQUIRES: the digits before the exponent hold one that is not 0.
bool atLeastOne(const std::string& token) {
  const std::size_t e = token.find_first_of("eE");
  const std::string_view mantissa = std::string_view(token).substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  // The power of ten of the leading digit, before the exponent.
  long long power = first < point
                        ? static_cast<long long>(point - first) - 1
                        : -static_cast<long long>(first - point);
  if (e != std::string::npos) {
    std::size_t at = e + 1;
    const bool negative = token[at] == '-';
    if (token[at] == '+' || token[at] == '-') ++at;
    long long exponent = 0;
    // Saturates: anything past a million is far out of any float's range.
    for (; at < token.size(); ++at)
      exponent = std::min(exponent * 10 + (token[at] - '0'), 1000000LL);
    power += negative ? -exponent : exponent;
  }
  return power >= 0;
}

}  // namespace

std::string formatNumber(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text,
                                    static_cast<double>(value),
                                    std::chars_format::general, 6);
  return std::string(text, result.ptr);
}

bool readNumber(std::istream& in, float* value) {
  // The white space of the classic locale: space, \t, \n, \v, \f, \r.
  while (in.peek() == ' ' || (in.peek() >= '\t' && in.peek() <= '\r'))
    in.get();

  std::string token;
  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') negative = in.get() == '-';
  int digits = takeDigits(in, &token);
  if (in.peek() == '.') {
    token.push_back(static_cast<char>(in.get()));
    digits += takeDigits(in, &token);
  }
  bool complete = digits > 0;
  if (complete && (in.peek() == 'e' || in.peek() == 'E')) {
    token.push_back(static_cast<char>(in.get()));
    if (in.peek() == '+' || in.peek() == '-')
      token.push_back(static_cast<char>(in.get()));
    complete = takeDigits(in, &token) > 0;
  }
  if (!complete) {
    in.setstate(std::ios::failbit);
    return false;
  }

  float parsed = 0.0f;
  const auto result =
      std::from_chars(token.data(), token.data() + token.size(), parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range is either too large, which fails, or too small, which
    // rounds to zero. Every float lies between 1e-46 and 1e39, so a
    // magnitude of 1 tells the two apart.
    if (atLeastOne(token)) {
      in.setstate(std::ios::failbit);
      return false;
    }
    parsed = 0.0f;
  } else if (result.ec != std::errc() ||
             result.ptr != token.data() + token.size()) {
    in.setstate(std::ios::failbit);
    return false;
  }
  *value = negative ? -parsed : parsed;
  return true;
}

}  // namespace plaxit
