// Cost of the accumulator routines on the paths the event loop and the readers take.
#include "accum/accumulators.h"

#include <benchmark/benchmark.h>

#include <cstdint>

#include "accum/bins.h"

namespace {

using namespace zov::accum;

// Indices that stay within the initial bounds, varied so that the branch predictor and the
// cache see a realistic spread.
struct Index_Stream {
    uint64_t s = 88172645463325252ULL;
    int64_t Next(int64_t lo, int64_t hi) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return lo + static_cast<int64_t>(s % static_cast<uint64_t>(hi - lo + 1));
    }
};

// The index stream alone, to subtract from the figures below.
void BM_Index_Stream_Only(benchmark::State& state) {
    Index_Stream r;
    for (auto _ : state) {
        const int64_t Z = r.Next(30, 60);
        benchmark::DoNotOptimize(Z + r.Next(10, 40));
    }
}
BENCHMARK(BM_Index_Stream_Only);

void BM_Add_NZPOST_InBounds(benchmark::State& state) {
    Create_Accumulators();
    Index_Stream r;
    for (auto _ : state) {
        const int64_t Z = r.Next(30, 60);
        Add_NZPOST(Z + r.Next(10, 40), Z, 0.001);
    }
    benchmark::DoNotOptimize(Acc.NZPOST.Data());
}
BENCHMARK(BM_Add_NZPOST_InBounds);

void BM_Add_JFRAGpre_InBounds(benchmark::State& state) {
    Create_Accumulators();
    Index_Stream r;
    for (auto _ : state) {
        const int64_t Z = r.Next(30, 60);
        Add_JFRAGpre(Z + r.Next(10, 40), Z, r.Next(0, 20), 1.0);
    }
    benchmark::DoNotOptimize(Acc.JFRAGpre.Data());
}
BENCHMARK(BM_Add_JFRAGpre_InBounds);

void BM_Add_Egamma_InBounds(benchmark::State& state) {
    Create_Accumulators();
    Index_Stream r;
    for (auto _ : state) Add_Egamma(r.Next(1, 1000), 1.0);
    benchmark::DoNotOptimize(Acc.Egamma.Data());
}
BENCHMARK(BM_Add_Egamma_InBounds);

// A gamma energy through its bin rule and into the spectrum, as a fill site does it.
void BM_Bin_And_Add_Egamma(benchmark::State& state) {
    Create_Accumulators();
    Index_Stream r;
    for (auto _ : state) {
        int64_t b;
        const float e = 0.001f * static_cast<float>(r.Next(1, 999));
        if (Bin_keV_Nearest(e, b) && b >= 1) Add_Egamma(b, 1.0);
    }
    benchmark::DoNotOptimize(Acc.Egamma.Data());
}
BENCHMARK(BM_Bin_And_Add_Egamma);

// A reader's fixed window, mostly outside the bounds (A 1..300 x Z 1..100).
void BM_Get_ZISOPOST_Window(benchmark::State& state) {
    Create_Accumulators();
    for (auto _ : state) {
        double s = 0.0;
        for (int64_t A = 1; A <= 300; ++A)
            for (int64_t Z = 1; Z <= 100; ++Z) s += Get_ZISOPOST(A, Z);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * 300 * 100);
}
BENCHMARK(BM_Get_ZISOPOST_Window);

// Growth of a keV spectrum by one bin at a time (the rare path).
void BM_Grow_Egamma_By_One(benchmark::State& state) {
    Create_Accumulators();
    int64_t top = 1000;
    for (auto _ : state) {
        if (top > 20000) {
            state.PauseTiming();
            Create_Accumulators();
            top = 1000;
            state.ResumeTiming();
        }
        Add_Egamma(++top, 1.0);
    }
}
BENCHMARK(BM_Grow_Egamma_By_One);

}  // namespace
