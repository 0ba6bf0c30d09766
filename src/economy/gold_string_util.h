#pragma once
// Arithmetic, comparison and display of gold amounts. Gold grows far past machine integers, so
// an amount is a string of decimal digits, most significant first ("0" for zero).

#include <string>
#include <string_view>

namespace Rovanta {

// Inputs may carry leading zeros, and the empty string reads as zero. Results of the arithmetic
// carry no leading zeros.
//
// Inputs that are not digit strings are outside the contract but always safe: in the
// arithmetic and the comparison every character other than '0'..'9' counts as the digit 0
// wherever it stands (so "-1" reads as 1 and "abc" as 0). FormatScientificString and
// NormalizeGold work on the characters as they stand; see each of them.
class GoldStringUtil {
 public:
  // Exponents read by FormatScientificString are clamped to this many padding zeros, so a
  // damaged table value cannot ask for an absurd allocation.
  static constexpr int kMaxExponent = 10000;

  // a + b.
  static std::string NumberStringPlus(std::string_view a, std::string_view b);
  // a - b when a > b; "-1" when a equals b (also written differently: "007" and "7", "" and
  // "0"); "0" when a < b. Neither special result is a difference: callers test for them.
  static std::string NumberStringSub(std::string_view a, std::string_view b);
  // a * b.
  static std::string NumberStringMulti(std::string_view a, std::string_view b);
  // isSub false: own + add. isSub true: own - add, or "0" when add >= own (gold never goes
  // below zero, and spending exactly all of it leaves "0").
  static std::string GoldCompute(std::string_view own, std::string_view add, bool isSub);
  // The short display form of GoldCompute's result. Kept for completeness of the gold API.
  std::string AdditionCompute(std::string_view gold1, std::string_view gold2, bool isSub) const;
  // True when g1 >= g2: the player with gold g1 can afford the price g2.
  static bool CompareGoldString(std::string_view g1, std::string_view g2);

  // Expands a table value in scientific notation into plain digits: the text is cut at every
  // '.', 'E' and '+'; the first two pieces are written out and padded with zeros up to the
  // last piece read as the exponent. "1.5E+20" gives 15 and 19 zeros, "1E+20" 1 and 20 zeros,
  // "2.35E+5" gives 235000. Text without any of the three characters comes back unchanged;
  // "2.5" reads its last piece as the exponent (25 and 4 zeros). A last piece that is not an
  // integer (optional '-', then digits) counts as 0; exponents are clamped to kMaxExponent.
  static std::string FormatScientificString(std::string_view numString);

  // Short form for labels: fewer than 4 characters come back unchanged; otherwise the leading
  // 1-3 characters, a point, the next character (cut, never rounded) and the letter for the
  // power of 1000 from the digit table ("1234" -> "1.2K"). Leading zeros are dropped first
  // ("0000999" -> "999"). Past the table's last letter the power of ten follows an "e"
  // ("9.9e999" for a thousand nines); no letter at all when no digit table is loaded.
  static std::string NormalizeGold(std::string_view gold);
};

}  // namespace Rovanta
