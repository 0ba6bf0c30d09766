// Gold arithmetic on digit strings next to GMP on the same operands. Budgets: adding two
// 30-digit amounts under 150 ns, a 30 x 30 digit product under 1 us.

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <random>
#include <string>

#include "economy/gold_string_util.h"

namespace {

using Rovanta::GoldStringUtil;

// Two fixed operands of `digits` digits (no leading zero), the same for every benchmark.
struct Operands {
  std::string a;
  std::string b;
};

Operands MakeOperands(int digits) {
  std::mt19937_64 rng(static_cast<uint64_t>(digits) * 7919);
  Operands o;
  for (std::string* s : {&o.a, &o.b}) {
    s->push_back(static_cast<char>('1' + rng() % 9));
    while (static_cast<int>(s->size()) < digits) s->push_back(static_cast<char>('0' + rng() % 10));
  }
  return o;
}

void BM_NumberStringPlus(benchmark::State& state) {
  const Operands o = MakeOperands(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GoldStringUtil::NumberStringPlus(o.a, o.b));
}

void BM_NumberStringMulti(benchmark::State& state) {
  const Operands o = MakeOperands(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GoldStringUtil::NumberStringMulti(o.a, o.b));
}

// GMP on operands already in binary: the arithmetic alone.
template <void (*Op)(mpz_ptr, mpz_srcptr, mpz_srcptr)>
void BM_Gmp(benchmark::State& state) {
  const Operands o = MakeOperands(static_cast<int>(state.range(0)));
  mpz_t a, b, r;
  mpz_init_set_str(a, o.a.c_str(), 10);
  mpz_init_set_str(b, o.b.c_str(), 10);
  mpz_init(r);
  for (auto _ : state) {
    Op(r, a, b);
    benchmark::DoNotOptimize(r[0]._mp_d);
  }
  mpz_clears(a, b, r, nullptr);
}

// GMP with decimal strings in and out, as the game holds gold.
template <void (*Op)(mpz_ptr, mpz_srcptr, mpz_srcptr)>
void BM_GmpDecimal(benchmark::State& state) {
  const Operands o = MakeOperands(static_cast<int>(state.range(0)));
  mpz_t a, b, r;
  mpz_inits(a, b, r, nullptr);
  std::string out(2 * o.a.size() + 2, '\0');
  for (auto _ : state) {
    mpz_set_str(a, o.a.c_str(), 10);
    mpz_set_str(b, o.b.c_str(), 10);
    Op(r, a, b);
    mpz_get_str(out.data(), 10, r);
    benchmark::DoNotOptimize(out.data());
  }
  mpz_clears(a, b, r, nullptr);
}

BENCHMARK(BM_NumberStringPlus)->Arg(30)->Arg(300);
BENCHMARK(BM_Gmp<mpz_add>)->Name("BM_GmpAdd")->Arg(30)->Arg(300);
BENCHMARK(BM_GmpDecimal<mpz_add>)->Name("BM_GmpAddDecimal")->Arg(30)->Arg(300);
BENCHMARK(BM_NumberStringMulti)->Arg(30)->Arg(300);
BENCHMARK(BM_Gmp<mpz_mul>)->Name("BM_GmpMul")->Arg(30)->Arg(300);
BENCHMARK(BM_GmpDecimal<mpz_mul>)->Name("BM_GmpMulDecimal")->Arg(30)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
