// Timing of the per-bin channel set-up: the three stages for one bin of 236U at 6.5 MeV, each
// stage alone, and the bin loop of a multi-chance calculation whose chance table spreads the
// events over the energy bins of three chances.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "analyzers/analyzer_table.h"
#include "entrance/entrance_state.h"
#include "events/calculation.h"
#include "events/channel_setup.h"
#include "events/setup_state.h"
#include "params/parameters.h"
#include "params/perturbation.h"
#include "params/tables.h"
#include "platform/console.h"
#include "run/run_state.h"

namespace {

using namespace zov;

// Tables, analyzer arrays (made in a scratch folder: the analyzer table creates "ENDF") and
// the nominal parameters of a calculation of 100,000 events.
struct Ready {
    Ready() {
        platform::Console_Use_Script({});
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr) std::abort();
        char dir[] = "/tmp/zov_bench_setup_XXXXXX";
        if (mkdtemp(dir) == nullptr || chdir(dir) != 0) std::abort();
        // The analyzer table makes the mass grids afresh; the tables are read after it.
        analyzers::Declare_Analyzers();
        params::Load_Nuclide_Tables();
        params::Load_Mass_Tables();
        if (chdir(cwd) != 0) std::abort();
        std::system((std::string("rm -rf ") + dir).c_str());
        run::Run.Fenhance = 1.0;
        params::Fix_Parameter_Set();
    }
};

void Bin_U236(float E) {
    static Ready ready;
    events::Frame.Z_fis = 92;
    events::Frame.A_fis = 236;
    events::Frame.Eexc_Bin = E;
}

void BM_Bin_Setup(benchmark::State& state) {
    Bin_U236(6.5f);
    for (auto _ : state) {
        events::Channel_Geometry();
        events::Potential_And_Yields();
        events::Sampling_Tables();
        benchmark::DoNotOptimize(events::Setup.W_Event);
    }
}
BENCHMARK(BM_Bin_Setup)->Unit(benchmark::kMillisecond);

void BM_Channel_Geometry(benchmark::State& state) {
    Bin_U236(6.5f);
    for (auto _ : state) {
        events::Channel_Geometry();
        benchmark::DoNotOptimize(events::Setup.AC_Mode_2);
    }
}
BENCHMARK(BM_Channel_Geometry)->Unit(benchmark::kMillisecond);

void BM_Potential_And_Yields(benchmark::State& state) {
    Bin_U236(6.5f);
    events::Channel_Geometry();
    for (auto _ : state) {
        events::Potential_And_Yields();
        benchmark::DoNotOptimize(events::Setup.Yield_Mode_2);
    }
}
BENCHMARK(BM_Potential_And_Yields)->Unit(benchmark::kMillisecond);

void BM_Sampling_Tables(benchmark::State& state) {
    Bin_U236(6.5f);
    events::Channel_Geometry();
    events::Potential_And_Yields();
    for (auto _ : state) {
        events::Sampling_Tables();
        benchmark::DoNotOptimize(events::Setup.W_Event);
    }
}
BENCHMARK(BM_Sampling_Tables)->Unit(benchmark::kMillisecond);

// 236U at 20 MeV (option EM): first chance at 20 MeV, second and third chance spread over the
// bins below (about 200 bins with events of the 121,121 of the grid).
void BM_Multi_Chance_Sweep(benchmark::State& state) {
    static Ready ready;
    run::Run.Emode = run::Emode_EM;
    entrance::Chance_Tables& C = entrance::Chances;
    C.P_Chance_E.Redim({0, 10}, {0, 10}, {0, 1000});
    C.P_Chance_E(0, 0, 200) = 0.4f;
    for (int64_t bin = 0; bin <= 130; ++bin) C.P_Chance_E(1, 0, bin) = 0.4f / 131.0f;
    for (int64_t bin = 0; bin <= 60; ++bin) C.P_Chance_E(2, 0, bin) = 0.2f / 61.0f;
    int64_t bins = 0;
    for (auto _ : state) {
        events::Run_Bin_Loop();
        benchmark::DoNotOptimize(events::Setup.W_Event);
        ++bins;
    }
    state.counters["bins with events"] = 1 + 131 + 61;
    run::Run.Emode = run::Emode_GS;
    C = entrance::Chance_Tables{};
}
BENCHMARK(BM_Multi_Chance_Sweep)->Unit(benchmark::kMillisecond);

}  // namespace
