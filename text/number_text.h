// How the position and rotation numbers are shown to the user and read
// from the user's answers. Both work the same whatever the locale and the
// platform: a full stop as the decimal point, no digit grouping.
#ifndef PLAXIT_TEXT_NUMBER_TEXT_H_
#define PLAXIT_TEXT_NUMBER_TEXT_H_

#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace plaxit {

// Returns `value` as printf's "%g" shows it (six significant digits,
// trailing zeros dropped, exponent form below 1e-4 and from 1e6 on): 0, 2.5,
// 123.457, 1e+06, -inf, nan.
std::string formatNumber(float value);

// True for the white space of the classic locale (space, \t, \n, \v, \f,
// \r), which a stream skips before what it reads, and so before an answer.
constexpr bool isWhiteSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads one number from `in` the way a stream reads a float in the classic
// locale: leading white space is skipped, then an optional sign, decimal
// digits with at most one full stop, and an optional exponent (e or E, an
// optional sign, digits) are taken; the first character that does not fit
// stays in `in`. A magnitude too small for a float is rounded (1e-50 gives
// 0). Returns false, sets failbit on `in` and leaves `*value` untouched when
// no complete number stands there, the number is too large for a float
// (then sets `*too_large` if given), or the input has ended or failed
// before. However many digits stand there, memory stays bounded and no
// count can overflow. With `taken`, appends the characters it took (up to
// kTakenLimit of them), for a message about the answer.
[[nodiscard]] bool readNumber(std::istream& in, float* value, bool* too_large = nullptr,
                              std::string* taken = nullptr);

inline constexpr std::size_t kTakenLimit = 64;

// Reads all of `text` as one number in the grammar of readNumber(), with no
// white space around it, as the nearest float or double. Returns false and
// sets `*reason` ("it is not a number", "the number is too large for a
// float") otherwise.
[[nodiscard]] bool parseNumber(std::string_view text, float* value, std::string* reason);
[[nodiscard]] bool parseNumber(std::string_view text, double* value, std::string* reason);

// True when `value` rounds to a finite float: its magnitude is below the
// largest float plus half a unit in that float's last place, from where on
// a double rounds to infinity (and converting it would be undefined).
// False for infinities and not-a-numbers.
bool fitsFloat(double value);

// The shortest text that reads back as exactly `value` ("120.5", "1.5e+06",
// "-0", "nan"), for data that programs read back.
std::string shortestNumber(float value);

// The value of a text that shortestNumber() writes for a value that is no
// finite number ("nan", "inf", "-inf"); nothing for any other text.
std::optional<float> noFiniteNumber(std::string_view text);

}  // namespace plaxit

#endif  // PLAXIT_TEXT_NUMBER_TEXT_H_
