// Cost of the analyzer dump step: single blocks and the 27 files of one calculation, on
// analyzers whose every element holds data (the longest value lines).
#include "analyzers/analyzer_dumps.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "entrance/entrance_state.h"
#include "events/setup_state.h"
#include "output/dump_block.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"

namespace {

namespace fs = std::filesystem;
using namespace zov;

// A scratch working folder with "dmp", made once for the whole program and removed at its end.
const fs::path& Scratch() {
    static const fs::path dir = [] {
        char tmpl[] = "/tmp/zov_bench_dumps_XXXXXX";
        const char* made = mkdtemp(tmpl);
        fs::path d = made ? made : "/tmp";
        fs::current_path(d);
        fs::create_directory("dmp");
        return d;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);
        });
        return true;
    }();
    (void)cleanup;
    return dir;
}

// Every element of an analyzer array set to a value of a few digits that varies with it.
template <class T>
void Fill(support::Bounded_array<T>& a) {
    for (size_t i = 0; i < a.Size(); ++i)
        a.Data()[i] = static_cast<T>(1.0 + static_cast<double>(i % 997) * 0.37);
}

// The analyzers of a cycle, filled; the run state of a U-236 calculation of 100000 events.
void Filled_Analyzers() {
    Scratch();
    platform::Console_Use_Script({});  // the folder messages are not shown
    run::Run = run::Run_State{};
    run::Run.Z_CN = 92;
    run::Run.A_CN = 236;
    run::Run.Run_Name_E = "Z92_A236_n_E2.53e-08MeV";
    analyzers::Declare_Analyzers();
    events::Frame.I_Event = 100000;
    for (auto* a : {&analyzers::Arr.APROV,        &analyzers::Arr.AMPROV,       &analyzers::Arr.APRE,
                    &analyzers::Arr.AMPRE,        &analyzers::Arr.APOST,        &analyzers::Arr.AMPOST,
                    &analyzers::Arr.ZPOST,        &analyzers::Arr.ZMPOST,       &analyzers::Arr.NPRE,
                    &analyzers::Arr.NMPRE,        &analyzers::Arr.NPOST,        &analyzers::Arr.NMPOST,
                    &analyzers::Arr.Ekinpre,      &analyzers::Arr.EkinpreM,     &analyzers::Arr.EkinApre,
                    &analyzers::Arr.Ekinpost,     &analyzers::Arr.EkinpostM,    &analyzers::Arr.EkinApost,
                    &analyzers::Arr.TKEpre,       &analyzers::Arr.TKEpreM,      &analyzers::Arr.TKEpost,
                    &analyzers::Arr.TKEpostM,     &analyzers::Arr.TKEApre,      &analyzers::Arr.TKEApost,
                    &analyzers::Arr.Zpolarpre,    &analyzers::Arr.Zpolarpost,   &analyzers::Arr.SigmaZpre,
                    &analyzers::Arr.SigmaZpost,   &analyzers::Arr.NmultiApre,   &analyzers::Arr.NmultiApost,
                    &analyzers::Arr.NApre,        &analyzers::Arr.NApost,       &analyzers::Arr.ENApre,
                    &analyzers::Arr.ENApost,      &analyzers::Arr.ENAprefs,     &analyzers::Arr.ENApostfs,
                    &analyzers::Arr.NP,           &analyzers::Arr.NN,           &analyzers::Arr.DPLOCAL,
                    &analyzers::Arr.DNLOCAL,      &analyzers::Arr.NGammatot,    &analyzers::Arr.EexcL2dlight,
                    &analyzers::Arr.ErotL2dlight, &analyzers::Arr.EexcL2dheavy, &analyzers::Arr.ErotL2dheavy,
                    &analyzers::Arr.Qvalues,      &analyzers::Arr.QA,           &analyzers::Arr.TotXE,
                    &analyzers::Arr.EintrA,       &analyzers::Arr.EdefoA,       &analyzers::Arr.EcollA})
        Fill(*a);
    // The long neutron spectra hold data up to 20 MeV (bins of 1 keV).
    for (int64_t i = 0; i <= 20000; ++i) analyzers::Arr.ENlight(i) = analyzers::Arr.ENheavy(i) = 1.0 + i % 13;
    Fill(analyzers::Arr.EMpot);
    Fill(analyzers::Arr.EPART);
    for (auto* a :
         {&accum::Acc.ENsci, &accum::Acc.ENfr, &accum::Acc.ENfrfs, &accum::Acc.Egamma, &accum::Acc.EgammaL,
          &accum::Acc.EgammaH, &accum::Acc.EgammaE2, &accum::Acc.Egammatot, &accum::Acc.Eentrance})
        Fill(*a);
    for (int64_t A = 80; A <= 156; ++A) {
        analyzers::Arr.APRE(A) = analyzers::Arr.APOST(A) = 1.0;
        for (int64_t Z = 30; Z <= 62; ++Z) {
            accum::Add_ZISOPRE(A, Z, 0.01 * static_cast<double>(Z));
            accum::Add_ZISOPOST(A, Z, 0.01 * static_cast<double>(Z));
        }
    }
    for (int64_t Z = 30; Z <= 62; ++Z)
        for (int64_t N = 40; N <= 100; ++N) {
            analyzers::Arr.NZPRE(N, Z) = 1.0f;
            accum::Add_NZPOST(N, Z, 1.0);
        }
}

// Blocks of one spectrum written again and again to one file.
void Time_Blocks(benchmark::State& state, const support::Bounded_array<double>& spectrum, const char* name) {
    const int64_t n = platform::File_Free_Number();
    platform::File_Open(n, (Scratch() / "block.dmp").string(), platform::File_Mode::Write);
    analyzers::Dump.Fnum_Dump = n;
    for (auto _ : state) output::Dump_analyzer_D(spectrum, name, "comment of the block");
    platform::File_Close(n);
    state.counters["blocks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One block of a filled 0..350 spectrum (351 values, six value lines).
void BM_Dump_analyzer_D_351(benchmark::State& state) {
    Filled_Analyzers();
    Time_Blocks(state, analyzers::Arr.APRE, "APRE");
}
BENCHMARK(BM_Dump_analyzer_D_351);

// One row block of 51 values, as the 3004 rows of Eexc.dmp.
void BM_Dump_analyzer_D_51(benchmark::State& state) {
    Filled_Analyzers();
    support::Bounded_array<double> row;
    row.Redim({0, 50});
    Fill(row);
    Time_Blocks(state, row, "EexcL2dlight(17)");
}
BENCHMARK(BM_Dump_analyzer_D_51);

// The whole dump step of one calculation: 27 files, 3157 blocks (first-chance fission only) and
// the two nuclide files.
void BM_Write_Analyzer_Dumps(benchmark::State& state) {
    Filled_Analyzers();
    const fs::path folder = Scratch() / "dmp" / run::Run.Run_Name_E;
    uintmax_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
        analyzers::Write_Analyzer_Dumps();
        state.PauseTiming();
        bytes = 0;
        for (const auto& e : fs::directory_iterator(folder)) bytes += fs::file_size(e.path());
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["blocks/s"] =
        benchmark::Counter(3157.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Write_Analyzer_Dumps)->Unit(benchmark::kMillisecond);

}  // namespace
