// Cost of the decay work of one calculation and of the covariance step of the cumulative
// yields.
//
// Decay work: the built-in decay table, masses and nuclide tables, post-neutron yields of
// about 900 nuclides shaped like those of U-235 thermal fission (two Gaussian humps in A, a
// Gaussian in Z about the unchanged charge density), the results file on /dev/null; one
// iteration is the whole step of a nominal calculation (load, seeding, both passes with their
// lines, the cumulative-yield table).
// Covariance step: 30 perturbed sets of 1500 cumulative nuclide yields each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "decay/cumu_covariance.h"
#include "decay/decay_work.h"
#include "params/tables.h"
#include "platform/files.h"
#include "run/run_state.h"

namespace {

using namespace zov;

void Set_Up_Calculation() {
    params::Load_Nuclide_Tables();
    params::Create_Mass_Grids();
    params::Load_Mass_Tables();
    accum::Create_Accumulators();
    analyzers::Arr.Qbeta.Redim({0, 20000});
    analyzers::Arr.ZISOCUMU.Redim({0, 350}, {0, 150});
    analyzers::Arr.Ycumu_NZI_sums.Redim({0, 2}, {0, 250}, {0, 120}, {0, 3});
    run::Run.Z_CN = 92;
    run::Run.A_CN = 236;
    double total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int64_t A = 70; A <= 166; ++A) {
            const double a = static_cast<double>(A);
            const double ya = std::exp(-0.5 * std::pow((a - 95.0) / 6.0, 2)) +
                              std::exp(-0.5 * std::pow((a - 139.0) / 6.0, 2));
            const double z0 = a * 92.0 / 234.0;
            for (int64_t Z = static_cast<int64_t>(z0) - 4; Z <= static_cast<int64_t>(z0) + 5; ++Z) {
                const double y = ya * std::exp(-0.5 * std::pow((static_cast<double>(Z) - z0) / 0.6, 2));
                if (pass == 0) {
                    total += y;
                } else if (y > 1e-6 * total) {
                    accum::Add_NZPOST(A - Z, Z, 200.0 * y / total);
                }
            }
        }
    }
    run::Run.Fnum_Out = platform::File_Free_Number();
    platform::File_Open(run::Run.Fnum_Out, "/dev/null", platform::File_Mode::Write);
}

void BM_Decay_Work_Of_A_Calculation(benchmark::State& state) {
    Set_Up_Calculation();
    for (auto _ : state) decay::Decay_Work(144);
    benchmark::DoNotOptimize(analyzers::Arr.Ycumu_NZI.Data());
    platform::File_Close(run::Run.Fnum_Out);
}
BENCHMARK(BM_Decay_Work_Of_A_Calculation)->Unit(benchmark::kMillisecond);

long Peak_Kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// 30 sets of 1500 nuclides: Z 30..79 with 30 consecutive A each.
void BM_Covariance_Step_30_Sets_1500_Rows(benchmark::State& state) {
    std::vector<stats::Nuclide_yield_sample> rows;
    uint64_t s = 88172645463325252ULL;
    for (int64_t set = 1; set <= 30; ++set) {
        for (int64_t Z = 30; Z < 80; ++Z) {
            for (int64_t k = 0; k < 30; ++k) {
                s ^= s << 13;
                s ^= s >> 7;
                s ^= s << 17;
                const float y = 1.0f + static_cast<float>(s % 1000) * 1e-3f;
                rows.push_back({set, 2 * Z + 10 + k, Z, y});
            }
        }
    }
    decay::Cumu_Matrices m;
    std::vector<float> deviations;
    for (auto _ : state) {
        decay::Evaluate_Cumu_Covariances(rows, 30, m, deviations);
        benchmark::DoNotOptimize(m.Cov.Data());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["matrix_MB"] = static_cast<double>(m.Cov.Size() * sizeof(stats::Cov_cell) +
                                                      m.Corr.Size() * sizeof(stats::Corr_cell)) /
                                  1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(Peak_Kb()) / 1e3;
}
BENCHMARK(BM_Covariance_Step_30_Sets_1500_Rows)->Unit(benchmark::kMillisecond);

}  // namespace
