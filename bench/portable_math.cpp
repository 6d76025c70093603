// Speed of the portable double-precision functions against the C library's. Arguments
// come from a fixed array so the loop measures the function, not an argument generator.
#include "support/portable_math.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace zov::support;

constexpr size_t N = 4096;  // a power of two: the index wraps with a mask

// The sequence depends only on the seed, so a portable function and its C library counterpart
// given the same range are timed on identical arguments.
std::vector<double> Arguments(double lo, double hi, uint64_t seed) {
    std::vector<double> v(N);
    for (double& x : v) {
        // Unsigned arithmetic wraps modulo 2^64, which this linear congruential step relies on; a
        // signed type would overflow.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the upper 53 bits, which a double holds exactly; scaled by 2^-53 they
        // give a fraction from 0 up to but not including 1.
        x = lo + (hi - lo) * (double(seed >> 11) * 0x1p-53);
    }
    return v;
}

// Each lambda has its own type F, so the compiler can inline the call instead of going through a
// function pointer.
template <class F>
void Run_1(benchmark::State& state, double lo, double hi, F f) {
    const std::vector<double> x = Arguments(lo, hi, 1);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(x[i]));
        // After the last element, (4095 + 1) & 4095 gives 0.
        i = (i + 1) & (N - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

template <class F>
void Run_2(benchmark::State& state, F f) {
    // The bases stay positive, so a fractional exponent from y still has a real result. The second
    // seed keeps y from following x.
    const std::vector<double> x = Arguments(0.5, 300.0, 1);
    const std::vector<double> y = Arguments(-3.0, 3.0, 2);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(x[i], y[i]));
        i = (i + 1) & (N - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Exp_D(benchmark::State& s) {
    Run_1(s, -50.0, 50.0, [](double x) { return Exp_D(x); });
}
void BM_std_exp(benchmark::State& s) {
    Run_1(s, -50.0, 50.0, [](double x) { return std::exp(x); });
}
void BM_Log_D(benchmark::State& s) {
    // The lower end stays above zero, where the logarithm is finite.
    Run_1(s, 1e-3, 1e3, [](double x) { return Log_D(x); });
}
void BM_std_log(benchmark::State& s) {
    Run_1(s, 1e-3, 1e3, [](double x) { return std::log(x); });
}
void BM_Pow_D(benchmark::State& s) {
    Run_2(s, [](double x, double y) { return Pow_D(x, y); });
}
void BM_std_pow(benchmark::State& s) {
    Run_2(s, [](double x, double y) { return std::pow(x, y); });
}
void BM_Cos_D(benchmark::State& s) {
    // Just over one full period on either side of zero, as 2 pi is about 6.28.
    Run_1(s, -7.0, 7.0, [](double x) { return Cos_D(x); });
}
void BM_std_cos(benchmark::State& s) {
    Run_1(s, -7.0, 7.0, [](double x) { return std::cos(x); });
}
void BM_Sin_D(benchmark::State& s) {
    Run_1(s, -7.0, 7.0, [](double x) { return Sin_D(x); });
}
void BM_std_sin(benchmark::State& s) {
    Run_1(s, -7.0, 7.0, [](double x) { return std::sin(x); });
}

BENCHMARK(BM_Exp_D);
BENCHMARK(BM_std_exp);
BENCHMARK(BM_Log_D);
BENCHMARK(BM_std_log);
BENCHMARK(BM_Pow_D);
BENCHMARK(BM_std_pow);
BENCHMARK(BM_Cos_D);
BENCHMARK(BM_std_cos);
BENCHMARK(BM_Sin_D);
BENCHMARK(BM_std_sin);

}  // namespace
