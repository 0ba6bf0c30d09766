#include "economy/gold_string_util.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "economy/config_mgr.h"

namespace Rovanta {
namespace {

// Anything that is not a decimal digit reads as 0, so foreign characters can never index past
// a digit table or produce a carry outside 0..9.
int DigitOf(char c) {
  const unsigned d = static_cast<unsigned char>(c) - unsigned{'0'};
  return d <= 9 ? static_cast<int>(d) : 0;
}

std::string_view TrimLeadingZeros(std::string_view s) {
  size_t first = 0;
  while (first < s.size() && DigitOf(s[first]) == 0) ++first;
  return s.substr(first);
}

// Three-way comparison of two trimmed amounts: the longer one is larger, equal lengths compare
// digit by digit from the most significant.
int CompareTrimmed(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    const int da = DigitOf(a[i]);
    const int db = DigitOf(b[i]);
    if (da != db) return da < db ? -1 : 1;
  }
  return 0;
}

// The product works on limbs of nine decimal digits, least significant limb first: a digit
// string maps to them without any division, and a limb product still fits 64 bits.
constexpr uint64_t kLimbBase = 1000000000;
constexpr int kLimbDigits = 9;

std::vector<uint64_t> ToLimbs(std::string_view digits) {
  std::vector<uint64_t> limbs((digits.size() + kLimbDigits - 1) / kLimbDigits);
  size_t end = digits.size();
  for (uint64_t& limb : limbs) {
    const size_t begin = end > static_cast<size_t>(kLimbDigits) ? end - kLimbDigits : 0;
    uint64_t value = 0;
    for (size_t i = begin; i < end; ++i) value = value * 10 + DigitOf(digits[i]);
    limb = value;
    end = begin;
  }
  return limbs;
}

std::string FromLimbs(const std::vector<uint64_t>& limbs) {
  size_t top = limbs.size();
  while (top > 0 && limbs[top - 1] == 0) --top;
  if (top == 0) return "0";
  int topDigits = 1;
  for (uint64_t v = limbs[top - 1]; v >= 10; v /= 10) ++topDigits;
  std::string out(topDigits + (top - 1) * kLimbDigits, '0');
  char* pos = out.data() + out.size();
  for (size_t i = 0; i + 1 < top; ++i) {
    // A limb is below 10^9: 32-bit arithmetic, two digits per step.
    uint32_t v = static_cast<uint32_t>(limbs[i]);
    for (int d = 0; d < 4; ++d) {
      const uint32_t pair = v % 100;
      v /= 100;
      *--pos = static_cast<char>('0' + pair % 10);
      *--pos = static_cast<char>('0' + pair / 10);
    }
    *--pos = static_cast<char>('0' + v);
  }
  for (uint32_t v = static_cast<uint32_t>(limbs[top - 1]); pos > out.data(); v /= 10) {
    *--pos = static_cast<char>('0' + v % 10);
  }
  return out;
}

// Reads the exponent piece of a table value: an optional '-' and at least one digit, clamped
// to +-kMaxExponent; anything else counts as 0.
int ReadExponent(std::string_view piece) {
  bool negative = false;
  if (!piece.empty() && piece.front() == '-') {
    negative = true;
    piece.remove_prefix(1);
  }
  if (piece.empty()) return 0;
  int value = 0;
  for (char c : piece) {
    if (c < '0' || c > '9') return 0;
    value = std::min(value * 10 + (c - '0'), GoldStringUtil::kMaxExponent);
  }
  return negative ? -value : value;
}

bool IsScientificSeparator(char c) { return c == '.' || c == 'E' || c == '+'; }

}  // namespace

std::string GoldStringUtil::NumberStringPlus(std::string_view a, std::string_view b) {
  a = TrimLeadingZeros(a);
  b = TrimLeadingZeros(b);
  if (a.size() < b.size()) std::swap(a, b);
  if (a.empty()) return "0";

  // One spare place in front for the final carry, dropped again when unused.
  std::string out(a.size() + 1, '0');
  char* pos = out.data() + out.size();
  const char* pa = a.data() + a.size();
  const char* pb = b.data() + b.size();
  int carry = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const int s = DigitOf(*--pa) + DigitOf(*--pb) + carry;
    carry = s > 9;
    *--pos = static_cast<char>('0' + s - 10 * carry);
  }
  for (size_t i = b.size(); i < a.size(); ++i) {
    const int s = DigitOf(*--pa) + carry;
    carry = s > 9;
    *--pos = static_cast<char>('0' + s - 10 * carry);
  }
  if (carry) {
    out[0] = '1';
  } else {
    out.erase(0, 1);
  }
  return out;
}

std::string GoldStringUtil::NumberStringSub(std::string_view a, std::string_view b) {
  if (a == b) return "-1";
  a = TrimLeadingZeros(a);
  b = TrimLeadingZeros(b);
  const int order = CompareTrimmed(a, b);
  if (order < 0) return "0";
  if (order == 0) return "-1";

  std::string out(a.size(), '0');
  int borrow = 0;
  size_t ib = b.size();
  for (size_t ia = a.size(); ia > 0;) {
    --ia;
    int d = DigitOf(a[ia]) - borrow;
    if (ib > 0) d -= DigitOf(b[--ib]);
    borrow = d < 0 ? 1 : 0;
    out[ia] = static_cast<char>('0' + d + 10 * borrow);
  }
  const size_t first = out.find_first_not_of('0');  // a > b, so some digit is not 0
  return out.substr(first);
}

std::string GoldStringUtil::NumberStringMulti(std::string_view a, std::string_view b) {
  a = TrimLeadingZeros(a);
  b = TrimLeadingZeros(b);
  if (a.empty() || b.empty()) return "0";
  const std::vector<uint64_t> x = ToLimbs(a);
  const std::vector<uint64_t> y = ToLimbs(b);

  // Column by column (each output limb sums every x[i] * y[k - i]): a limb product is below
  // 10^18, so sixteen of them still fit 64 bits; longer columns fold their sum into the carry
  // every sixteen terms.
  std::vector<uint64_t> out(x.size() + y.size(), 0);
  uint64_t carry = 0;
  for (size_t k = 0; k + 1 < out.size(); ++k) {
    uint64_t sum = carry;
    carry = 0;
    const size_t iBegin = k + 1 > y.size() ? k + 1 - y.size() : 0;
    const size_t iEnd = std::min(k + 1, x.size());
    for (size_t chunk = iBegin; chunk < iEnd; chunk += 16) {
      const size_t chunkEnd = std::min(chunk + 16, iEnd);
      for (size_t i = chunk; i < chunkEnd; ++i) sum += x[i] * y[k - i];
      carry += sum / kLimbBase;
      sum %= kLimbBase;
    }
    carry += sum / kLimbBase;
    out[k] = sum % kLimbBase;
  }
  out.back() = carry;  // below one limb: the product has at most x.size() + y.size() limbs
  return FromLimbs(out);
}

std::string GoldStringUtil::GoldCompute(std::string_view own, std::string_view add, bool isSub) {
  if (!isSub) return NumberStringPlus(own, add);
  std::string rest = NumberStringSub(own, add);
  if (rest == "-1") return "0";
  return rest;
}

std::string GoldStringUtil::AdditionCompute(std::string_view gold1, std::string_view gold2,
                                            bool isSub) const {
  return NormalizeGold(GoldCompute(gold1, gold2, isSub));
}

bool GoldStringUtil::CompareGoldString(std::string_view g1, std::string_view g2) {
  // Same answer as testing NumberStringSub(g1, g2) for "0", without building the difference.
  return CompareTrimmed(TrimLeadingZeros(g1), TrimLeadingZeros(g2)) >= 0;
}

std::string GoldStringUtil::FormatScientificString(std::string_view numString) {
  const auto firstSeparator =
      std::find_if(numString.begin(), numString.end(), IsScientificSeparator);
  if (firstSeparator == numString.end()) return std::string(numString);

  const size_t firstEnd = firstSeparator - numString.begin();
  const std::string_view first = numString.substr(0, firstEnd);
  const std::string_view rest = numString.substr(firstEnd + 1);
  const std::string_view second =
      rest.substr(0, std::find_if(rest.begin(), rest.end(), IsScientificSeparator) - rest.begin());
  const size_t lastStart = numString.find_last_of(".E+") + 1;
  const std::string_view last = numString.substr(lastStart);

  const int zeros = ReadExponent(last) - static_cast<int>(second.size());
  std::string out;
  out.reserve(first.size() + second.size() + std::max(zeros, 0));
  out.append(first).append(second);
  if (zeros > 0) out.append(zeros, '0');
  return out;
}

std::string GoldStringUtil::NormalizeGold(std::string_view gold) {
  // An amount written with leading zeros is shown as the same amount without them ("0000999"
  // is 999, not "0.0" of a larger letter).
  if (gold.size() > 1 && gold.front() == '0') {
    const size_t first = gold.find_first_not_of('0');
    gold = first == std::string_view::npos ? std::string_view("0") : gold.substr(first);
  }
  const size_t n = gold.size();
  if (n < 4) return std::string(gold);
  size_t lead = n % 3;
  int power = static_cast<int>(n / 3);
  if (lead == 0) {
    lead = 3;
    --power;
  }
  std::string out(gold.substr(0, lead));
  out.push_back('.');
  out.push_back(gold[lead]);
  const std::string letter = ConfigMgr::instance ? ConfigMgr::instance->GetLetterByID(power) : "";
  if (!letter.empty()) {
    out.append(letter);
  } else if (ConfigMgr::instance && !ConfigMgr::instance->GetLetterByID(1).empty()) {
    // Past the digit table's last letter the power of ten is written out, so the shown value
    // never looks a thousand times smaller than it is: "9.9e999".
    out.append("e").append(std::to_string(n - lead));
  }
  return out;
}

}  // namespace Rovanta
