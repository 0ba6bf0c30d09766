/*
 * Checks arithmetic on gold amounts held as decimal strings of any length. Tables of worked cases
 * go through one dispatcher, Apply; after that, random inputs are compared with 128-bit integers,
 * and longer ones with algebraic identities, a schoolbook product and a closed form. The random
 * generators have fixed seeds, so a failure repeats on the next run. Subtraction has a convention
 * that runs through all the tests: equal values give "-1" and a smaller first value gives "0",
 * while spending through GoldCompute gives "0" for both.
 */
#include "economy/gold_string_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace Rovanta {
namespace {

using G = GoldStringUtil;

// Spend and Earn are the same function, GoldCompute, with its flag set to true or false. Spend is
// kept apart from Sub because they differ on equal amounts: 500 and 500 give "0" for Spend but
// "-1" for Sub.
enum class Op { Plus, Sub, Multi, Spend, Earn, Compare, Expand };

// Expand uses only a; its rows leave b empty.
struct Case {
  Op op;
  const char* a;
  const char* b;
  const char* expected;  // Compare: "true" / "false"
};

// Turns each result into a string, the comparison's bool included, so that one table type and one
// EXPECT_EQ serve all operations.
std::string Apply(const Case& c) {
  switch (c.op) {
    case Op::Plus:
      return G::NumberStringPlus(c.a, c.b);
    case Op::Sub:
      return G::NumberStringSub(c.a, c.b);
    case Op::Multi:
      return G::NumberStringMulti(c.a, c.b);
    case Op::Spend:
      return G::GoldCompute(c.a, c.b, true);
    case Op::Earn:
      return G::GoldCompute(c.a, c.b, false);
    case Op::Compare:
      return G::CompareGoldString(c.a, c.b) ? "true" : "false";
    case Op::Expand:
      return G::FormatScientificString(c.a);
  }
  // Reached only if op holds none of the listed values, since each case returns. Leaving out a
  // default label lets the compiler warn when a new Op is not handled.
  return {};
}

TEST(GoldStringUtil, WorkedExamplesAndEdgeCases) {
  // Operands are compared by value, not by text: "007" equals "7", and an empty string counts as
  // 0. Expand pads the mantissa's digits by the exponent minus the fraction length, so 2.35E+5
  // becomes 235 with 5 - 2 = 3 zeros, 235000.
  const Case cases[] = {
      {Op::Plus, "958", "67", "1025"},
      {Op::Plus, "0", "0", "0"},
      {Op::Plus, "", "", "0"},
      {Op::Plus, "", "0", "0"},
      {Op::Plus, "0007", "5", "12"},
      {Op::Plus, "999", "1", "1000"},
      {Op::Plus, "1", "99999999999999999999", "100000000000000000000"},
      {Op::Sub, "1025", "67", "958"},
      {Op::Sub, "67", "68", "0"},
      {Op::Sub, "67", "67", "-1"},
      {Op::Sub, "5", "0", "5"},
      {Op::Sub, "0", "5", "0"},
      {Op::Sub, "007", "7", "-1"},
      {Op::Sub, "0", "", "-1"},
      {Op::Sub, "", "", "-1"},
      {Op::Sub, "1000", "999", "1"},
      {Op::Sub, "100000000000000000000", "1", "99999999999999999999"},
      {Op::Sub, "999", "1000", "0"},
      {Op::Multi, "123", "45", "5535"},
      {Op::Multi, "123456789", "0", "0"},
      {Op::Multi, "0", "98765", "0"},
      {Op::Multi, "4711", "", "0"},
      {Op::Multi, "", "4711", "0"},
      {Op::Multi, "1500", "2", "3000"},
      {Op::Multi, "0012", "0003", "36"},
      {Op::Multi, "999999999", "999999999", "999999998000000001"},
      {Op::Multi, "1000000000", "1000000000", "1000000000000000000"},
      {Op::Spend, "300", "500", "0"},
      {Op::Spend, "500", "500", "0"},
      {Op::Spend, "500", "300", "200"},
      {Op::Earn, "3000", "1500", "4500"},
      {Op::Compare, "500", "500", "true"},
      {Op::Compare, "499", "500", "false"},
      {Op::Compare, "1000", "999", "true"},
      {Op::Compare, "0999", "1000", "false"},
      {Op::Compare, "", "0", "true"},
      {Op::Expand, "2500", "", "2500"},
      {Op::Expand, "1.5E+20", "", "150000000000000000000"},
      {Op::Expand, "1E+20", "", "100000000000000000000"},
      {Op::Expand, "2.35E+5", "", "235000"},
      {Op::Expand, "2.5", "", "250000"},
      {Op::Expand, "1.25E+2", "", "125"},
      {Op::Expand, "1.234E+2", "", "1234"},  // more fraction digits than the exponent: no cut
      {Op::Expand, "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Apply(c), c.expected)
        << "op " << static_cast<int>(c.op) << " a=\"" << c.a << "\" b=\"" << c.b << "\"";
  }
}

TEST(GoldStringUtil, NonDigitInputIsReadAsZeroDigitsAndNeverBreaks) {
  // A character that is not a digit keeps its place as a 0 instead of being dropped. "9 9" is
  // therefore 909, and minus 1 gives 908; dropping the blank would have given 98.
  const Case cases[] = {
      {Op::Plus, "-1", "1", "2"},  // '-' reads as a leading 0
      {Op::Plus, "abc", "", "0"},
      {Op::Plus, "1x5", "5", "110"},  // "105" + 5
      {Op::Sub, "abc", "xyz", "-1"},  // both zero
      {Op::Sub, "9 9", "1", "908"},
      {Op::Multi, "1.5", "2", "210"},  // "105" * 2
      {Op::Compare, "zzz", "1", "false"},
      {Op::Expand, "1.5E+x", "", "15"},     // a non-integer exponent counts as 0
      {Op::Expand, "1.5E-3", "", "15"},     // negative exponent: no padding
      {Op::Expand, "1E+2E+3", "", "1000"},  // first two pieces, padded to the last
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Apply(c), c.expected) << "a=\"" << c.a << "\" b=\"" << c.b << "\"";
  }
  // A huge exponent is clamped rather than asking for gigabytes.
  EXPECT_EQ(G::FormatScientificString("1E+99999999999").size(), 1u + G::kMaxExponent);
  // Arbitrary bytes, including NUL and high bytes, give digit strings.
  const std::string noise(
      "\x00\xff\x80"
      "7\x7f",
      5);
  // The length 5 is passed explicitly because the text starts with a NUL, which would otherwise
  // end it at once. Only the 7 is a digit, in the tens place, so the value is 70 and its square
  // 4900.
  EXPECT_EQ(G::NumberStringPlus(noise, "3"), "73");  // "00070" + 3
  EXPECT_EQ(G::NumberStringMulti(noise, noise), "4900");
}

// --- Randomised checks -------------------------------------------------------------------

using u128 = unsigned __int128;

// The standard library's to_string has no overload for this type. Digits come out lowest first and
// are reversed at the end; zero needs its own branch because the loop would produce an empty
// string.
std::string ToString(u128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v > 0) {
    s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  std::reverse(s.begin(), s.end());
  return s;
}

// Expects digits only, and an empty string gives 0. Values of 2^128 (about 3.4 * 10^38) and above
// would wrap silently, so callers limit the number of digits.
u128 FromString(const std::string& s) {
  u128 v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// A digit string of `significant` random digits behind 0-4 leading zeros (or nothing at all
// sometimes, which reads as zero).
std::string RandomDigits(std::mt19937_64& rng, int significant) {
  // The random digits may themselves begin with 0, so the value can be shorter than the requested
  // number of digits.
  std::string s(rng() % 5, '0');
  for (int i = 0; i < significant; ++i) s.push_back(static_cast<char>('0' + rng() % 10));
  return s;
}

// Strips leading zeros, the form in which sums and products are returned: "0042" becomes "42",
// while "000" and "" both become "0".
std::string Canonical(const std::string& s) {
  const size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "0" : s.substr(first);
}

TEST(GoldStringUtil, MatchesMachineArithmeticOnSmallValues) {
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < 20000; ++i) {
    // Up to 37 digits keeps sums within 128 bits; products use up to 19 digits a side.
    const std::string a = RandomDigits(rng, rng() % 38);
    const std::string b = RandomDigits(rng, rng() % 38);
    const u128 x = FromString(a);
    const u128 y = FromString(b);
    ASSERT_EQ(G::NumberStringPlus(a, b), ToString(x + y)) << a << " + " << b;
    // The difference is taken only when x is larger, because the unsigned type would wrap below
    // zero.
    const std::string expectedSub = x > y ? ToString(x - y) : (x == y ? "-1" : "0");
    ASSERT_EQ(G::NumberStringSub(a, b), expectedSub) << a << " - " << b;
    ASSERT_EQ(G::CompareGoldString(a, b), x >= y) << a << " >= " << b;
    ASSERT_EQ(G::GoldCompute(a, b, true), x > y ? ToString(x - y) : "0") << a << " spend " << b;

    // Two factors of 19 digits stay below 10^38, which still fits; with 20 digits a side the
    // reference product itself could wrap.
    const std::string c = RandomDigits(rng, rng() % 20);
    const std::string d = RandomDigits(rng, rng() % 20);
    ASSERT_EQ(G::NumberStringMulti(c, d), ToString(FromString(c) * FromString(d)))
        << c << " * " << d;
  }
}

// The row-by-row product exactly as the design describes it: one row per digit of b, shifted
// by its place, summed from "0". Slow but independent of the limb arithmetic under test.
std::string RowByRowProduct(const std::string& a, const std::string& b) {
  // For 123 * 45 the rows are 615 and 4920, which add up to 5535. Zeros in front of a row do no
  // harm, as NumberStringPlus drops them. The sum does depend on that function, which the previous
  // test checks against machine integers.
  std::string sum = "0";
  for (size_t r = 0; r < b.size(); ++r) {
    const int digit = b[b.size() - 1 - r] - '0';
    std::string row;
    int carry = 0;
    for (size_t i = a.size(); i > 0; --i) {
      const int e = (a[i - 1] - '0') * digit + carry;
      row.insert(row.begin(), static_cast<char>('0' + e % 10));
      carry = e / 10;
    }
    // The carry is a single digit at most: 9 * 9 + 8 = 89 leaves 8.
    if (carry) row.insert(row.begin(), static_cast<char>('0' + carry));
    row.append(r, '0');
    sum = G::NumberStringPlus(sum, row);
  }
  return sum;
}

TEST(GoldStringUtil, LargeValuesKeepTheArithmeticIdentities) {
  std::mt19937_64 rng(77);
  for (int i = 0; i < 2000; ++i) {
    const std::string a = RandomDigits(rng, rng() % 201);
    const std::string b = RandomDigits(rng, rng() % 201);
    const std::string c = RandomDigits(rng, rng() % 201);
    const std::string sum = G::NumberStringPlus(a, b);

    // (a + b) - b = a; with a = 0 both sides are equal values, which Sub reports as "-1".
    const std::string back = G::NumberStringSub(sum, b);
    ASSERT_EQ(back, Canonical(a) == "0" ? "-1" : Canonical(a)) << a << " " << b;
    ASSERT_EQ(sum, G::NumberStringPlus(b, a));
    ASSERT_TRUE(G::CompareGoldString(sum, a));
    // Exactly one of the two directions holds for different values, and both hold for equal ones.
    // Canonical is needed because equal values may differ in leading zeros.
    ASSERT_EQ(G::CompareGoldString(a, b),
              !G::CompareGoldString(b, a) || Canonical(a) == Canonical(b));

    const std::string ab = G::NumberStringMulti(a, b);
    ASSERT_EQ(ab, G::NumberStringMulti(b, a));
    // a * (b + c) = a * b + a * c
    ASSERT_EQ(G::NumberStringMulti(a, G::NumberStringPlus(b, c)),
              G::NumberStringPlus(ab, G::NumberStringMulti(a, c)));
    // Building rows digit by digit is slow, so only every tenth pair, 200 in all, is checked this
    // way.
    if (i % 10 == 0) {
      ASSERT_EQ(ab, RowByRowProduct(a, b)) << a << " * " << b;
    }
  }
}

TEST(GoldStringUtil, ProductOfAllNinesHasItsClosedForm) {
  // (10^n - 1)^2 = 9...98 0...01: the largest digits everywhere, so every partial sum of the
  // product is as large as it gets.
  for (int n : {1, 9, 17, 150, 200, 301}) {
    const std::string nines(n, '9');
    // The result has 2n digits. For n = 1 both runs are empty and "81" remains, which is 9 * 9.
    const std::string expected = std::string(n - 1, '9') + "8" + std::string(n - 1, '0') + "1";
    EXPECT_EQ(G::NumberStringMulti(nines, nines), expected) << n << " digits";
  }
}

TEST(GoldStringUtil, ExpandingScientificNotationGivesMantissaTimesPowerOfTen) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 500; ++i) {
    const std::string whole = std::to_string(1 + rng() % 9);
    // RandomDigits may put up to four zeros in front, so the text is cut back to three digits. An
    // empty fraction also occurs and leaves out the decimal point below.
    const std::string fraction = RandomDigits(rng, rng() % 4).substr(0, 3);
    // The exponent is never smaller than the fraction length. The count of padding zeros below is
    // unsigned, so a negative difference would turn into a huge string.
    const int exponent = static_cast<int>(fraction.size() + rng() % 120);
    const std::string text =
        whole + (fraction.empty() ? "" : "." + fraction) + "E+" + std::to_string(exponent);
    const std::string expected =
        G::NumberStringMulti(whole + fraction, "1" + std::string(exponent - fraction.size(), '0'));
    ASSERT_EQ(G::FormatScientificString(text), expected) << text;
  }
}

}  // namespace
}  // namespace Rovanta
