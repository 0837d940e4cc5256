// Tests of how the position and rotation numbers are shown to the user and read
// from the user's answers (text/number_text.h).
#include "text/number_text.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

TEST(NumberTextTest, FormatsLikePrintfG) {
  static const struct {
    float value;
    const char* expected;
  } cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {2.5f, "2.5"},
      {-2.5f, "-2.5"},
      {123.456789f, "123.457"},
      {10.5f, "10.5"},
      {100000.0f, "100000"},
      {999999.0f, "999999"},
      {999999.5f, "1e+06"},  // rounds up to a million: exponent form
      {1000000.0f, "1e+06"},
      {1234567.0f, "1.23457e+06"},
      {0.0001f, "0.0001"},
      {0.00001f, "1e-05"},
      {0.1f, "0.1"},
      {1e-45f, "1.4013e-45"},
      {3.4028235e38f, "3.40282e+38"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, formatNumber(c.value)) << c.expected;
  EXPECT_EQ("nan", formatNumber(std::numeric_limits<float>::quiet_NaN()));
}

// What remains in the stream after a read.
std::string rest(std::istream& in) {
  in.clear();
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(NumberTextTest, ReadsNumbersAndLeavesTheRest) {
  static const struct {
    const char* input;
    float expected;
    const char* rest;
  } cases[] = {
      {"10.5", 10.5f, ""},
      {"10.5\n1\n", 10.5f, "\n1\n"},
      {"  \n\t 7", 7.0f, ""},
      {"5", 5.0f, ""},
      {"-3", -3.0f, ""},
      {"+3", 3.0f, ""},
      {"5.", 5.0f, ""},
      {".5", 0.5f, ""},
      {"1.5x", 1.5f, "x"},
      {"1.2.3", 1.2f, ".3"},
      {"2e3", 2000.0f, ""},
      {"2E+3", 2000.0f, ""},
      {"25e-1", 2.5f, ""},
      {"1e5e", 100000.0f, "e"},
      {"1e-50", 0.0f, ""},      // too small: rounds to zero
      {"-1e-50", -0.0f, ""},
      {"1e-45", 1e-45f, ""},    // the smallest float survives
      {"0e999999", 0.0f, ""},
      {"0.000000000000000000000000000000000000000000000000001", 0.0f, ""},
      {"3.4028235e38", 3.4028235e38f, ""},
      {"0.1", 0.1f, ""},
      {"1,5", 1.0f, ",5"},      // no other decimal mark, whatever the locale
      {"0x10", 0.0f, "x10"},    // no hexadecimal form
      {"16777217", 16777216.0f, ""},  // rounded to the nearest float
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    float value = 99.0f;
    EXPECT_TRUE(readNumber(in, &value)) << c.input;
    EXPECT_EQ(c.expected, value) << c.input;
    EXPECT_EQ(std::signbit(c.expected), std::signbit(value)) << c.input;
    EXPECT_EQ(c.rest, rest(in)) << c.input;
  }
}

TEST(NumberTextTest, RejectsWhatIsNoCompleteNumber) {
  static const char* const cases[] = {
      "", "   ", "x", "-", "+", ".", "-.", "e5", "1e", "1e+", "1E-x",
      "inf", "nan", "infinity", "- 5", "1e39", "-1e39", "3.5e38",
      "1e999999999999999999", "100000000000000000000000000000000000000000",
  };
  for (const char* input : cases) {
    std::istringstream in(input);
    float value = 99.0f;
    EXPECT_FALSE(readNumber(in, &value)) << input;
    EXPECT_EQ(99.0f, value) << input;
    EXPECT_TRUE(in.fail()) << input;
  }
}

TEST(NumberTextTest, LongNumbersReadAsTheirValue) {
  // Far more digits than are kept: the value is that of all of them.
  const std::string zeros(1000, '0');
  // 1 + 2^-24 lies exactly halfway between two floats and rounds to the
  // even one, 1; any later digit that is not 0 tips it up.
  const std::string halfway = "1.000000059604644775390625";
  static const struct {
    std::string input;
    float expected;
  } cases[] = {
      {"1" + zeros + "e-1000", 1.0f},
      {"0." + zeros + "25e1001", 2.5f},
      {"-" + zeros + "7." + zeros, -7.0f},
      {halfway + zeros, 1.0f},
      {halfway + zeros + "1", std::nextafter(1.0f, 2.0f)},
      {"1e-5" + zeros, 0.0f},
      {"1e-" + zeros + "5", 1e-5f},
      {"0." + zeros + "1", 0.0f},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input + "x");
    float value = 99.0f;
    EXPECT_TRUE(readNumber(in, &value)) << c.input.substr(0, 40);
    EXPECT_EQ(c.expected, value) << c.input.substr(0, 40);
    EXPECT_EQ("x", rest(in));
  }
  for (const std::string& too_large : {std::string(600, '9'), "1" + zeros + "e-960",
                                       "0.1e1" + zeros}) {
    std::istringstream in(too_large);
    float value = 99.0f;
    EXPECT_FALSE(readNumber(in, &value)) << too_large.substr(0, 40);
    EXPECT_EQ(99.0f, value);
  }
  // A double can hang on many more digits than a float: halfway between
  // 2^1023 and the next double stands 2^1023 + 2^970, an integer of 308
  // digits. It rounds to the even one, 2^1023; anything more tips it up.
  const std::string double_halfway =
      "8988465674311580536566680721305029496276241413130815897397134275615404541548669375241369"
      "8006024096935349884403114202125541629105369684531108613657287705365884742938136589844238"
      "1794745560514296474151486978574387976858590638908514073910088308747655630259515975825139"
      "36655578157348020066364210154316532161708032";
  const double even = std::ldexp(1.0, 1023);
  const double up = std::nextafter(even, HUGE_VAL);
  static const struct {
    std::string input;
    double expected;
  } doubles[] = {
      {double_halfway, even},
      {double_halfway.substr(0, 307) + "3", up},
      {double_halfway + "." + zeros + "1", up},
  };
  for (const auto& c : doubles) {
    double value = 99.0;
    std::string reason;
    EXPECT_TRUE(parseNumber(c.input, &value, &reason)) << reason;
    EXPECT_EQ(c.expected, value) << c.input.substr(300, 40);
  }
}

TEST(NumberTextTest, FailedStreamStaysFailed) {
  std::istringstream in("x 5");
  float value = 1.0f;
  EXPECT_FALSE(readNumber(in, &value));
  EXPECT_FALSE(readNumber(in, &value));
  EXPECT_EQ(1.0f, value);
}

}  // namespace
}  // namespace plaxit
