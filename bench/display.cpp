// Cost of one display pass of the plot loop: the window set up and drawn on the canvas (axes,
// grid, model discs and uncertainty lines, eight channel curves, one data set with error bars
// and the chi-square label) and its graph file written; and of showing the canvas in the
// window when an X display is there.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "analyzers/analyzer_arrays.h"
#include "compare/comparison_pass.h"
#include "compare/display_pass.h"
#include "output/display_state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "run/run_state.h"
#include "support/portable_math.h"

namespace {

using namespace zov;

// U-235 thermal with a two-humped model, its deviations and two channels, in a scratch folder.
void Set_Up() {
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/zov_bench_display_XXXXXX";
        if (mkdtemp(tmpl) == nullptr || chdir(tmpl) != 0) abort();
        dir = tmpl;
        platform::Make_Folder("GRAF");
    }
    platform::Console_Use_Script({});
    run::Run.Z_CN = 92;
    run::Run.A_CN = 236;
    run::Run.Emode = run::Emode_EN;
    run::Run.Energy = 2.53e-8f;
    run::Run.Err_Analysis = true;
    run::Run.Run_Name_E = "Z92_A236_n_E2.53e-08MeV";
    analyzers::Arr.APOST.Redim({0, 350});
    analyzers::Arr.d_APOST.Redim({0, 2}, {0, 350});
    analyzers::Arr.AMPOST.Redim({0, 7}, {0, 350});
    for (int64_t A = 60; A <= 180; ++A) {
        const double l = (A - 95.0) / 6.0, h = (A - 140.0) / 6.0;
        const double y = 6.0 * (support::Exp_D(-0.5 * l * l) + support::Exp_D(-0.5 * h * h));
        analyzers::Arr.APOST(A) = y;
        analyzers::Arr.d_APOST(0, A) = 0.05 * y;
        analyzers::Arr.AMPOST(1, A) = 0.3 * y;
        analyzers::Arr.AMPOST(2, A) = 0.7 * y;
    }
    compare::Install_Display();
}

void BM_Display_Pass(benchmark::State& state) {
    Set_Up();
    output::Display.Log_Scale = state.range(0);
    for (auto _ : state) {
        compare::Comparison_Pass();
        benchmark::DoNotOptimize(platform::Graphics_Pixel(250, 150));
    }
    platform::Console_Use_Real();
}
BENCHMARK(BM_Display_Pass)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Show_Canvas(benchmark::State& state) {
    Set_Up();
    platform::Graphics_Open("benchmark");
    if (!platform::Graphics_On_Display()) {
        state.SkipWithError("no X display");
        return;
    }
    for (auto _ : state) platform::Graphics_Show();
    platform::Console_Use_Real();
}
BENCHMARK(BM_Show_Canvas)->Unit(benchmark::kMicrosecond);

}  // namespace
