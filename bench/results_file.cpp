// Timing of the results file of one calculation, the work done while a batch process holds
// the output lock: the mean-value curves and the whole document (head to closing tags) of a
// calculation whose distributions are filled like those of a thermal-neutron run of 236U
// (fragments A 70..166, Z 28..64, spin bins 0..30, neutron and gamma spectra to 20 MeV,
// mass-energy maps), written to a file in a scratch folder.
#include "stats/results_file.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "params/tables.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "xml/results_document.h"

namespace {

using namespace zov;

double Bump(double x, double c, double w) {
    return std::exp(-0.5 * (x - c) * (x - c) / (w * w));
}

// Distributions of 100,000 events, smooth and positive over their usual ranges.
void Fill() {
    using analyzers::Arr;
    for (int64_t a = 70; a <= 166; ++a) {
        const double y = 1000.0 * (Bump(a, 96, 6) + Bump(a, 140, 6));
        Arr.APRE(a) = y / 500.0;
        Arr.APOST(a) = y / 500.0;
        for (int64_t k = 0; k <= 20; ++k) {
            Arr.N2dpre(a, k) = y * Bump(k, 2, 1.2);
            Arr.N2dpost(a, k) = y * Bump(k, 2, 1.2);
            Arr.Nmulti2dpre(a, k) = y * Bump(k, 1, 1);
            Arr.NgammaA(a, k) = y * Bump(k, 8, 3);
        }
        for (int64_t i = 0; i <= 1000; i += 7) Arr.ENApre2d(a, i) = y * Bump(i, 15, 10);
        for (int64_t e = 40; e <= 120; ++e) {
            accum::Add_AEkinpre(a, e, y * Bump(e, 80, 10));
            accum::Add_AEkinpost(a, e, y * Bump(e, 79, 10));
        }
        for (int64_t t = 140; t <= 200; ++t) {
            accum::Add_ATKEpre(a, t, y * Bump(t, 170, 8));
            accum::Add_ATKEpost(a, t, y * Bump(t, 168, 8));
        }
        for (int64_t i = 0; i <= 400; i += 3) accum::Add_Edefo2d(a, i, y * Bump(i, 150, 60));
        const double zc = 92.0 * static_cast<double>(a) / 236.0;
        for (int64_t z = 28; z <= 64; ++z) {
            const double v = y * Bump(static_cast<double>(z), zc, 0.6);
            if (v < 1e-3) continue;
            accum::Add_ZISOPRE(a, z, v);
            accum::Add_ZISOPOST(a, z, v);
            accum::Add_NZPOST(a - z, z, v);
            for (int64_t j = 0; j <= 30; ++j) {
                accum::Add_JFRAGpre(a - z, z, j, v * Bump(j, 7, 3));
                accum::Add_JFRAGpost(a - z, z, j, v * Bump(j, 6, 3));
            }
        }
    }
    for (int64_t z = 28; z <= 64; ++z) Arr.ZPOST(z) = 200.0 * Bump(z, 46, 8) / 20.0;
    for (int64_t n = 40; n <= 100; ++n) Arr.NPRE(n) = Arr.NPOST(n) = 200.0 * Bump(n, 70, 10) / 25.0;
    for (int64_t v = 0; v <= 8; ++v)
        Arr.NN(v) = Arr.NNfr(v) = Arr.NNlight(v) = Arr.NNheavy(v) = Bump(v, 2.4, 1.2);
    for (int64_t i = 0; i <= 20000; ++i) {
        accum::Add_ENfr(i, 10.0 * std::sqrt(i * 1e-3) * std::exp(-i * 1e-3 / 1.32));
        accum::Add_Egamma(i / 2, Bump(i, 800, 600));
        accum::Add_Egammatot(i / 2, Bump(i, 7000, 2000));
        accum::Add_Eentrance(i / 4, Bump(i, 1000, 800));
    }
    for (int64_t t = 140; t <= 200; ++t) {
        Arr.TKEpre(t) = 1e5 * Bump(t, 170, 8);
        Arr.TKEpost(t) = 1e5 * Bump(t, 168, 8);
        for (int64_t v = 0; v <= 8; ++v) Arr.nuTKEpre(t, v) = Arr.nuTKEpost(t, v) = 100.0 * Bump(v, 2.4, 1.2);
    }
    for (int64_t q = 170; q <= 220; ++q) Arr.Qvalues(q) = 1e5 * Bump(q, 195, 6);
    for (int64_t e = 0; e <= 60; ++e) Arr.TotXE(e) = 1e5 * Bump(e, 25, 6);
}

struct Ready {
    char dir[32] = "/tmp/zov_bench_results_XXXXXX";
    Ready() {
        platform::Console_Use_Script({});
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr || mkdtemp(dir) == nullptr || chdir(dir) != 0) std::abort();
        params::Load_Nuclide_Tables();
        params::Load_Mass_Tables();
        analyzers::Declare_Analyzers();
        Fill();
        run::Run.Z_CN = 92;
        run::Run.A_CN = 236;
        run::Run.Emode = run::Emode_EN;
        run::Run.N_Events = 100000;
        for (const char* f : {"out", "tmp", "External", "ctl"}) platform::Make_Folder(f);
        run::Run.Result_File = "out/results.dat";
    }
};

void BM_Mean_Value_Curves(benchmark::State& state) {
    static Ready ready;
    for (auto _ : state) stats::Mean_Value_Curves();
}
BENCHMARK(BM_Mean_Value_Curves)->Unit(benchmark::kMillisecond);

// The document of one calculation, from the opening of the file to its close. The nuclide
// yields are normalised by the first pass; later passes see the normalised arrays, which
// costs the same.
void BM_Results_Document(benchmark::State& state) {
    static Ready ready;
    for (auto _ : state) {
        platform::File_Open(1, "out/results.dat", platform::File_Mode::Write);
        run::Run.Fnum_Out = 1;
        xml::Write_Calculation_Document();
        xml::Finish_Calculation_Document();
        stats::Close_Results_File();
    }
    platform::File_Close_All();
}
BENCHMARK(BM_Results_Document)->Unit(benchmark::kMillisecond);

}  // namespace
