// Cost of the comparison with data once per nominal calculation: one chi-square against a
// set, one comparison pass, and the whole chi-square section (eight passes; no results file
// open, so only the comparisons are timed).
#include <benchmark/benchmark.h>

#include "analyzers/analyzer_arrays.h"
#include "compare/chi_section.h"
#include "compare/comparison_pass.h"
#include "output/chi_square.h"
#include "run/run_state.h"
#include "support/portable_math.h"
#include "support/table_reader.h"

namespace {

using namespace zov;

// U-235 thermal with a two-humped model mass distribution and its deviations.
void Set_Up_U235_Thermal() {
    run::Run.Z_CN = 92;
    run::Run.A_CN = 236;
    run::Run.Emode = run::Emode_EN;
    run::Run.Energy = 2.53e-8f;
    run::Run.Err_Analysis = true;
    analyzers::Arr.APOST.Redim({0, 350});
    analyzers::Arr.d_APOST.Redim({0, 2}, {0, 350});
    for (int64_t A = 60; A <= 180; ++A) {
        const double l = (A - 95.0) / 6.0, h = (A - 140.0) / 6.0;
        const double y = 6.0 * (support::Exp_D(-0.5 * l * l) + support::Exp_D(-0.5 * h * h));
        analyzers::Arr.APOST(A) = y;
        analyzers::Arr.d_APOST(0, A) = 0.05 * y;
    }
}

void BM_ChiSqr_vs_Data(benchmark::State& state) {
    Set_Up_U235_Thermal();
    float c1 = 0, c3 = 0;
    for (auto _ : state) {
        support::Data_Reader.Restore("U235T_APOST_JEFF33");
        output::ChiSqr_vs_Data(c1, c3);
        benchmark::DoNotOptimize(c1 + c3);
    }
}
BENCHMARK(BM_ChiSqr_vs_Data);

void BM_Comparison_Pass(benchmark::State& state) {
    Set_Up_U235_Thermal();
    run::Run.I_thread = 2;  // no graph output
    for (auto _ : state) {
        compare::Comparison_Pass();
        benchmark::DoNotOptimize(compare::Cmp.Chi_1);
    }
}
BENCHMARK(BM_Comparison_Pass);

void BM_Chi_Square_Section(benchmark::State& state) {
    Set_Up_U235_Thermal();
    for (auto _ : state) {
        compare::Write_Chi_Square_Section();
        benchmark::DoNotOptimize(compare::Cmp.Chi_3);
    }
}
BENCHMARK(BM_Chi_Square_Section);

}  // namespace
