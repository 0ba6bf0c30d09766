// The gold arithmetic against GMP: for any two digit strings the sum, the difference (with its
// two special answers), the product and the comparison agree with exact big integers; the
// scientific-notation expansion and the short form never fail on any text.

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "economy/gold_string_util.h"

using Rovanta::GoldStringUtil;

namespace {

std::string Digits(std::string_view raw) {
  std::string d;
  for (char c : raw) d += static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
  return d;
}

struct Big {
  mpz_t v;
  explicit Big(const std::string& digits) {
    mpz_init(v);
    if (!digits.empty()) mpz_set_str(v, digits.c_str(), 10);
  }
  Big() { mpz_init(v); }
  ~Big() { mpz_clear(v); }
  std::string Text() const {
    char* s = mpz_get_str(nullptr, 10, v);
    std::string out(s);
    free(s);
    return out;
  }
};

void Check(bool ok) {
  if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Any text at all: expansion and short form stay within bounds.
  const std::string expanded = GoldStringUtil::FormatScientificString(input);
  Check(expanded.size() <= input.size() + GoldStringUtil::kMaxExponent);
  GoldStringUtil::NormalizeGold(input);
  GoldStringUtil::NumberStringPlus(input, input);

  // Two digit strings, split where the first byte says; leading zeros and "" included.
  if (size < 1 || size > 400) return 0;
  const size_t cut = 1 + data[0] % size;
  const std::string a = Digits(input.substr(1, cut - 1));
  const std::string b = Digits(input.substr(cut));
  const Big A(a), B(b);

  Big sum, product, diff;
  mpz_add(sum.v, A.v, B.v);
  mpz_mul(product.v, A.v, B.v);
  mpz_sub(diff.v, A.v, B.v);
  Check(GoldStringUtil::NumberStringPlus(a, b) == sum.Text());
  Check(GoldStringUtil::NumberStringMulti(a, b) == product.Text());
  const int order = mpz_cmp(A.v, B.v);
  const std::string sub = GoldStringUtil::NumberStringSub(a, b);
  Check(sub == (order > 0 ? diff.Text() : order == 0 ? "-1" : "0"));
  Check(GoldStringUtil::GoldCompute(a, b, true) == (order > 0 ? diff.Text() : "0"));
  Check(GoldStringUtil::GoldCompute(a, b, false) == sum.Text());
  Check(GoldStringUtil::CompareGoldString(a, b) == (order >= 0));
  const std::string shown = GoldStringUtil::NormalizeGold(sum.Text());
  Check(sum.Text().size() < 4 ? shown == sum.Text() : shown.size() <= 5);
  return 0;
}
