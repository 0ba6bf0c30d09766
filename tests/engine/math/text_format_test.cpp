// The label and data formats: zero padding, "#.##", default float text, splitting, parsing.

#include "engine/math/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// The sign does not count towards the padded width, so -5 becomes "-05", and numbers with more
// digits than the width are printed in full. The int minimum is in the table because its
// magnitude, 2147483648, does not fit in an int, so negating it as one would overflow.
TEST(TextFormat, ZeroPaddedIntegers) {
  struct Case {
    int value;
    const char* d2;
    const char* d3;
  };
  const Case cases[] = {
      {0, "00", "000"},       {5, "05", "005"},
      {42, "42", "042"},      {123, "123", "123"},
      {1000, "1000", "1000"}, {-5, "-05", "-005"},
      {-123, "-123", "-123"}, {std::numeric_limits<int>::min(), "-2147483648", "-2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatD2(c.value), c.d2) << c.value;
    EXPECT_EQ(FormatD3(c.value), c.d3) << c.value;
  }
  EXPECT_EQ(FormatDigits(std::numeric_limits<int64_t>::min(), 2), "-9223372036854775808");
  // A width of 0 still prints the digit: the width is a minimum, not a limit.
  EXPECT_EQ(FormatDigits(7, 0), "7");
}

// Both sides of the point are optional: 0.5 loses its leading zero, 12 loses the point, and a
// value that rounds to zero gives an empty string with no minus sign left over. Halves round away
// from zero, so 0.125 gives ".13" and -0.125 gives "-.13". A carry can remove the fraction
// altogether, as 9.995 does when it becomes "10".
TEST(TextFormat, HashDotHash) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {0.f, ""},
      {-0.f, ""},
      {0.5f, ".5"},
      {12.f, "12"},
      {-0.25f, "-.25"},
      {100.f, "100"},
      {-1.5f, "-1.5"},
      {3.14159f, "3.14"},
      {0.1f, ".1"},
      {0.125f, ".13"},
      {-0.125f, "-.13"},
      {0.004f, ""},
      {-0.004f, ""},
      {0.005f, ".01"},
      {9.995f, "10"},
      {99.999f, "100"},
      // Rounding works on the float's 7 significant digits, so 1.005f (1.00499999...) and
      // 2.675f (2.67499995...) round up as written.
      {1.005f, "1.01"},
      {2.675f, "2.68"},
      {123456.789f, "123456.8"},
      {1e10f, "10000000000"},
      {12.30f, "12.3"},
      {-7.006f, "-7.01"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatHashDotHash(c.value), c.expected) << c.value;
  EXPECT_EQ(FormatHashDotHash(std::nanf("")), "NaN");
}

// The digits are the fewest that read back as the same float: 123456789.f is stored as 123456792
// but prints as 123456790. Plain notation holds from 0.0001 up to below 1E+09; outside that the
// exponent has a sign and at least two digits.
TEST(TextFormat, DefaultFloatText) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {1.5f, "1.5"},
      {2.f, "2"},
      {0.1f, "0.1"},
      {-0.25f, "-0.25"},
      {0.f, "0"},
      {100.f, "100"},
      {1.f / 3.f, "0.33333334"},
      {16777216.f, "16777216"},
      {123456789.f, "123456790"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {1.25e-7f, "1.25E-07"},
      {1e9f, "1E+09"},
      {-1.5e10f, "-1.5E+10"},
      {3.4028235e38f, "3.4028235E+38"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.expected) << c.value;
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(FormatFloat(-std::numeric_limits<float>::infinity()), "-Infinity");
  EXPECT_EQ(FormatFloat(std::nanf("")), "NaN");
}

// Each character in separators splits by itself, so "E+" in the first case leaves an empty piece
// between the two. A text with n separators gives n + 1 pieces, which is why an empty text still
// gives one.
TEST(TextFormat, SplitKeepsEmptyPieces) {
  using Pieces = std::vector<std::string>;
  struct Case {
    const char* text;
    const char* separators;
    Pieces expected;
  };
  const Case cases[] = {
      {"1.5E+20", ".E+", {"1", "5", "", "20"}},
      {"", ",", {""}},
      {"a,b,", ",", {"a", "b", ""}},
      {",,", ",", {"", "", ""}},
      {"abc", "", {"abc"}},
      {"1;2|3", ";|", {"1", "2", "3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitKeepEmpty(c.text, c.separators), c.expected) << c.text;
}

TEST(TextFormat, ParseIntAcceptsOnlyWholeDecimalNumbers) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"42", true, 42},
      {"-17", true, -17},
      {"+8", true, 8},
      {" 12 ", true, 12},
      {"007", true, 7},
      {"-0", true, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int>::min()},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"12a", false, 0},
      {"1 2", false, 0},
      {"0x10", false, 0},
      {"1.0", false, 0},
      {"+-1", false, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a failed parse must really write 0 to pass.
    int out = 12345;
    EXPECT_EQ(ParseInt(c.text, out), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(out, c.value) << '"' << c.text << '"';
  }
  int64_t big = 1;
  EXPECT_TRUE(ParseInt64("9223372036854775807", big));
  EXPECT_EQ(big, std::numeric_limits<int64_t>::max());
  EXPECT_TRUE(ParseInt64("-9223372036854775808", big));
  EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
  // One past the maximum fails, and the minimum left in big by the call before must be replaced by
  // 0.
  EXPECT_FALSE(ParseInt64("9223372036854775808", big));
  EXPECT_EQ(big, 0);
  EXPECT_TRUE(ParseInt64("5000000000", big));
  EXPECT_EQ(big, 5000000000);
}

}  // namespace
}  // namespace engine
