#pragma once
// Number and text helpers for the formats the game's labels and data use: zero-padded integers,
// "#.##" decimals, the default float text, splitting and strict integer parsing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An integer padded with zeros to at least minDigits digits; a minus sign goes in front of the
// padding (-5 with 2 digits is "-05").
std::string FormatDigits(int64_t value, int minDigits);
// "{0:D2}" and "{0:D3}".
std::string FormatD2(int value);
std::string FormatD3(int value);

// The custom decimal format "#.##": at most two decimals, rounded half away from zero on the
// float's 7 significant digits; no leading zero before the point and no trailing zeros
// (0.5 -> ".5", 12.0 -> "12", -0.25 -> "-.25"). A value that rounds to zero gives "".
std::string FormatHashDotHash(float value);

// The default text of a float: the shortest digits that read back to the same float, in fixed
// notation for decimal exponents from -4 to 8 and as "1.5E+09" / "1E-05" outside
// (1.5 -> "1.5", 2 -> "2", 0.1 -> "0.1"). Non-finite values give "NaN", "Infinity",
// "-Infinity".
std::string FormatFloat(float value);

// Splits text at every character found in separators, keeping empty pieces: "a,,b" gives
// "a", "", "b"; an empty text gives one empty piece.
std::vector<std::string> SplitKeepEmpty(std::string_view text, std::string_view separators);

// Decimal integer with an optional sign, surrounding spaces allowed. Anything else, an empty
// number or a value out of range fails: the result is false and out is 0.
bool ParseInt(std::string_view text, int& out);
bool ParseInt64(std::string_view text, int64_t& out);

}  // namespace engine
