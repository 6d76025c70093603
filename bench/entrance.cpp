// Timing of the decay widths of the compound nucleus (called at every step of the pre-fission
// cascade and 9,000 times by the first-chance tables) and of a whole multi-chance cascade of
// one energy point: 100,000 cascades of 236U formed by 14-MeV neutrons.
#include <benchmark/benchmark.h>

#include "accum/accumulators.h"
#include "entrance/decay_widths.h"
#include "entrance/entrance_state.h"
#include "entrance/multi_chance.h"
#include "params/parameters.h"
#include "params/tables.h"
#include "platform/console.h"
#include "run/run_state.h"
#include "support/random.h"

namespace {

using namespace zov;

struct Tables_Loaded {
    Tables_Loaded() {
        params::Load_Nuclide_Tables();
        params::Load_Mass_Tables();
        accum::Create_Accumulators();
        params::Set_Parameter_Defaults();
    }
};

// Widths over the energies a cascade of 236U passes through, for the nuclei it visits.
void Widths(benchmark::State& state, entrance::Width_Variant variant, bool cold_cache) {
    static Tables_Loaded loaded;
    entrance::Clear_Width_Cache();
    float E = 6.0f;
    float sum = 0;
    int64_t k = 0;
    for (auto _ : state) {
        if (cold_cache) entrance::Clear_Width_Cache();
        const float A = 236.0f - static_cast<float>(k % 3);
        const auto w = entrance::Decay_Widths(92.0f, A, E, 5.28f, variant, true);
        sum += w.GF;
        E = E < 20.0f ? E + 0.37f : 6.0f;
        ++k;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK_CAPTURE(Widths, cascade, entrance::Width_Variant::Cascade, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Widths, table, entrance::Width_Variant::Table, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Widths, cascade_uncached, entrance::Width_Variant::Cascade, true)->Unit(benchmark::kMicrosecond);

// The cascades of one energy point: 236U from 235U + 14-MeV neutrons, 100,000 cascades.
void Cascades_EN14(benchmark::State& state) {
    static Tables_Loaded loaded;
    platform::Console_Use_Script({});
    run::Run = run::Run_State{};
    run::Run.Batch_Mode = true;  // no first-chance tables
    run::Run.Z_CN = 92;
    run::Run.A_CN = 236;
    run::Run.Emode = run::Emode_EN;
    run::Run.Energy = 14.0f;
    entrance::Entrance.Eexc_CN = 20.48621f;
    entrance::Entrance.Spin_CN = 5.281053f;
    double fissions = 0;
    for (auto _ : state) {
        support::Seed_Rnd(4711);
        run::Run.Fenhance = 1.0;
        entrance::Multi_Chance();
        fissions += static_cast<double>(entrance::Chances.N_Chance_Fis);
    }
    platform::Console_Use_Real();
    state.counters["fissions"] = benchmark::Counter(fissions / static_cast<double>(state.iterations()));
}
BENCHMARK(Cascades_EN14)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
