// Text layouts follow the .NET formats the game's data and labels were designed with, so that
// numbers read the same in every label.

#include "engine/math/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Decimal digits of a finite, non-zero magnitude with a decimal point position: the value is
// 0.DIGITS x 10^pointPos.
struct DecimalDigits {
  std::string digits;
  int pointPos = 0;
};

// Parses the mantissa and exponent of a "d.ddde+XX" text.
DecimalDigits FromScientific(const char* begin, const char* end) {
  DecimalDigits d;
  const char* p = begin;
  for (; p != end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  }
  int exponent = 0;
  if (p != end) {
    ++p;
    if (p != end && *p == '+') ++p;
    std::from_chars(p, end, exponent);
  }
  d.pointPos = exponent + 1;
  // Trailing zeros carry no value.
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

template <typename Int>
bool ParseInteger(std::string_view text, Int& out) {
  out = 0;
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  std::string_view body = text.substr(begin, end - begin);
  if (body.empty()) return false;
  bool negative = false;
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body.empty()) return false;
  for (char c : body) {
    if (c < '0' || c > '9') return false;
  }
  // Accumulate negatively so that the most negative value parses too.
  Int value = 0;
  constexpr Int kMin = std::numeric_limits<Int>::min();
  for (char c : body) {
    const Int digit = static_cast<Int>(c - '0');
    if (value < (kMin + digit) / 10) return false;
    value = static_cast<Int>(value * 10 - digit);
  }
  if (!negative) {
    if (value == kMin) return false;
    value = static_cast<Int>(-value);
  }
  out = value;
  return true;
}

}  // namespace

std::string FormatDigits(int64_t value, int minDigits) {
  // The magnitude as unsigned so that the most negative value has one too.
  const bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), magnitude);
  const size_t len = static_cast<size_t>(end - buf);
  std::string result;
  if (negative) result.push_back('-');
  if (minDigits > 0 && len < static_cast<size_t>(minDigits)) {
    result.append(static_cast<size_t>(minDigits) - len, '0');
  }
  result.append(buf, len);
  return result;
}

std::string FormatD2(int value) { return FormatDigits(value, 2); }
std::string FormatD3(int value) { return FormatDigits(value, 3); }

std::string FormatHashDotHash(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.f) return "";
  // Custom formats of a float work on its 7 significant digits.
  char buf[32];
  const int n = std::snprintf(buf, sizeof(buf), "%.6e", static_cast<double>(std::fabs(value)));
  DecimalDigits d = FromScientific(buf, buf + n);

  // Digits kept: everything before the point plus two decimals.
  const int keep = d.pointPos + 2;
  if (keep < 0) return "";
  std::string kept;
  if (static_cast<int>(d.digits.size()) > keep) {
    const bool roundUp = d.digits[static_cast<size_t>(keep)] >= '5';
    kept = d.digits.substr(0, static_cast<size_t>(keep));
    if (roundUp) {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (kept[static_cast<size_t>(i)] == '9') {
          kept[static_cast<size_t>(i)] = '0';
        } else {
          ++kept[static_cast<size_t>(i)];
          break;
        }
      }
      if (i < 0) {
        // Carried past the first digit: 9.995 becomes 10.00.
        kept.insert(kept.begin(), '1');
        ++d.pointPos;
      }
    }
  } else {
    kept = d.digits;
  }
  // Lay the digits out around the point.
  std::string intPart;
  std::string fracPart;
  for (int i = 0; i < static_cast<int>(kept.size()); ++i) {
    if (i < d.pointPos) {
      intPart.push_back(kept[static_cast<size_t>(i)]);
    } else {
      fracPart.push_back(kept[static_cast<size_t>(i)]);
    }
  }
  if (d.pointPos > static_cast<int>(kept.size())) {
    intPart.append(static_cast<size_t>(d.pointPos) - kept.size(), '0');
  }
  if (d.pointPos < 0) fracPart.insert(0, static_cast<size_t>(-d.pointPos), '0');
  while (!fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
  size_t firstNonZero = intPart.find_first_not_of('0');
  intPart = firstNonZero == std::string::npos ? std::string() : intPart.substr(firstNonZero);
  if (intPart.empty() && fracPart.empty()) return "";

  std::string result;
  if (value < 0.f) result.push_back('-');
  result += intPart;
  if (!fracPart.empty()) {
    result.push_back('.');
    result += fracPart;
  }
  return result;
}

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const bool negative = std::signbit(value);
  if (value == 0.f) return negative ? "-0" : "0";
  char buf[32];
  auto [end, ec] =
      std::to_chars(buf, buf + sizeof(buf), std::fabs(value), std::chars_format::scientific);
  const DecimalDigits d = FromScientific(buf, end);
  const int digitCount = static_cast<int>(d.digits.size());

  std::string result;
  if (negative) result.push_back('-');
  // Fixed notation while the point lies within nine places of the first digit and the value
  // is at least 0.0001.
  constexpr int kMaxFixedPoint = 9;
  if (d.pointPos > kMaxFixedPoint || d.pointPos < -3) {
    result.push_back(d.digits[0]);
    if (digitCount > 1) {
      result.push_back('.');
      result.append(d.digits, 1);
    }
    const int exponent = d.pointPos - 1;
    result += exponent < 0 ? "E-" : "E+";
    result += FormatDigits(std::abs(exponent), 2);
    return result;
  }
  if (d.pointPos <= 0) {
    result += "0.";
    result.append(static_cast<size_t>(-d.pointPos), '0');
    result += d.digits;
  } else if (d.pointPos >= digitCount) {
    result += d.digits;
    result.append(static_cast<size_t>(d.pointPos - digitCount), '0');
  } else {
    result.append(d.digits, 0, static_cast<size_t>(d.pointPos));
    result.push_back('.');
    result.append(d.digits, static_cast<size_t>(d.pointPos));
  }
  return result;
}

std::vector<std::string> SplitKeepEmpty(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (separators.find(text[i]) != std::string_view::npos) {
      pieces.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

bool ParseInt(std::string_view text, int& out) { return ParseInteger(text, out); }
bool ParseInt64(std::string_view text, int64_t& out) { return ParseInteger(text, out); }

}  // namespace engine
