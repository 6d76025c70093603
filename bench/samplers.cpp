// Draw rate of the random samplers (the event loop makes many draws per event).
#include <benchmark/benchmark.h>

#include "support/random.h"

namespace {

using namespace zov::support;

void BM_Uniform_Rnd(benchmark::State& state) {
    // Google Benchmark may call this function several times while it settles the iteration count;
    // seeding here, outside the timed loop, starts each call on the same sequence.
    Seed_Rnd(1);
    for (auto _ : state) benchmark::DoNotOptimize(Uniform_Rnd());
    // One draw per iteration, so the reported items per second are draws per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Uniform_Rnd);

void BM_Gauss_Rnd(benchmark::State& state) {
    Seed_Rnd(1);
    // Mean and width are literals, so differences between iterations come from the random sequence
    // and not from the arguments.
    for (auto _ : state) benchmark::DoNotOptimize(Gauss_Rnd(100.0f, 3.0f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Gauss_Rnd);

void BM_Exp_Rnd(benchmark::State& state) {
    Seed_Rnd(1);
    for (auto _ : state) benchmark::DoNotOptimize(Exp_Rnd(1.3f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Exp_Rnd);

void BM_Evap_Energy_Rnd(benchmark::State& state) {
    Seed_Rnd(1);
    // DoNotOptimize keeps the otherwise unused sample alive, so the draw cannot be removed from
    // the loop.
    for (auto _ : state) benchmark::DoNotOptimize(Evap_Energy_Rnd(0.8f, 140.0f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Evap_Energy_Rnd);

void BM_Gauss_Flat_Rnd(benchmark::State& state) {
    Seed_Rnd(1);
    for (auto _ : state) benchmark::DoNotOptimize(Gauss_Flat_Rnd(140.0f, 3.0f, 4.5f, 6.0f, 0.3f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Gauss_Flat_Rnd);

}  // namespace
