// Cost of the ENDF-6 work of one calculation: a spontaneous-fission tape of Cf-252 with about
// 1000 independent and 1000 cumulative nuclide states (every nuclide of Z 30..69 with 25
// neutron numbers about the unchanged charge density), written to a scratch folder; one
// iteration is the whole step of a nominal calculation (accumulation, selection, MF1/MT451,
// MT454, MT459, tape end). The file is removed between iterations, outside the timing.
#include "decay/endf_file.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "events/setup_state.h"
#include "params/tables.h"
#include "platform/console.h"
#include "run/run_state.h"

namespace {

using namespace zov;

void BM_ENDF_Tape_Of_A_Calculation(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::current_path();
    char tmpl[] = "/tmp/zov_bench_endf_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::filesystem::current_path(tmpl);
    std::filesystem::create_directories("ENDF");
    std::filesystem::create_directories("tmp");
    platform::Console_Use_Script({});
    params::Load_Nuclide_Tables();
    params::Create_Mass_Grids();
    params::Load_Mass_Tables();
    accum::Create_Accumulators();
    analyzers::Arr.Ycumu_NZI.Redim({0, 250}, {0, 120}, {0, 3});
    analyzers::Arr.Ycumu_NZI_sums.Redim({0, 2}, {0, 250}, {0, 120}, {0, 3});
    run::Run.Z_CN = 98;
    run::Run.A_CN = 252;
    run::Run.Emode = run::Emode_GS;
    run::Run.Out_ENDF = true;
    run::Run.I_Energy = 1;
    run::Run.N_Energies = 1;
    events::Setup.W_Event = 0.001f;
    int64_t states = 0;
    for (int64_t Z = 30; Z < 70; ++Z) {
        const int64_t N0 = (Z * 154) / 98;
        for (int64_t N = N0 - 12; N <= N0 + 12; ++N) {
            const double y = 0.5 * std::exp(-0.5 * std::pow(static_cast<double>(N - N0) / 3.0, 2));
            accum::Add_NZPOST(N, Z, y);
            analyzers::Arr.Ycumu_NZI(N, Z, 0) = static_cast<float>(2.0 * y);
            ++states;
        }
    }
    for (auto _ : state) {
        decay::Write_ENDF_Files(1);
        state.PauseTiming();
        std::filesystem::remove("ENDF/ZOVY_98_252_s.dat");
        platform::Console_Use_Script({});
        state.ResumeTiming();
    }
    state.counters["nuclides"] = static_cast<double>(states);
    state.counters["NFP_ind"] = static_cast<double>(decay::ENDF_Writer.Sel_Ind.NFP);
    platform::Console_Use_Real();
    std::filesystem::current_path(home);
    std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_ENDF_Tape_Of_A_Calculation)->Unit(benchmark::kMillisecond);

}  // namespace
