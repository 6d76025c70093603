// Timing of the fission events: a U-235 thermal-neutron bin (compound nucleus 92/236, option
// EN at 2.53e-08 MeV) is set up once, then every iteration runs the five stages of one event
// with a fixed seed; without list-mode output, with the list-mode record of option LMD, and
// with the neutron and gamma lines of option LMD+. The single stages are timed on the events
// of the same bin. The whole main job is timed with farm-bench (see the report figures).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "entrance/entrance_channel.h"
#include "entrance/entrance_state.h"
#include "events/calculation.h"
#include "events/channel_setup.h"
#include "events/event_stages.h"
#include "events/event_state.h"
#include "events/list_mode.h"
#include "events/setup_state.h"
#include "params/parameters.h"
#include "params/perturbation.h"
#include "params/tables.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/random.h"

namespace {

using namespace zov;

// The tables, the analyzer arrays and the event lists, in a scratch folder that the benchmark
// works in (the analyzer table creates "ENDF", nuclei missing from the nuclide table are
// numbered in ctl/IMATmax.ctl, the list-mode file goes to out/); removed at the end.
struct Scratch {
    std::string home, dir;
    Scratch() {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr) std::abort();
        home = cwd;
        char templ[] = "/tmp/zov_bench_events_XXXXXX";
        if (mkdtemp(templ) == nullptr || chdir(templ) != 0) std::abort();
        dir = templ;
        platform::Console_Use_Script({});
        params::Load_Nuclide_Tables();
        analyzers::Declare_Analyzers();
        params::Load_Mass_Tables();
        events::Make_Event_Lists();
        platform::Make_Folder("out");
    }
    ~Scratch() {
        platform::File_Close_All();
        if (chdir(home.c_str()) != 0) std::abort();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
};

// One calculation of U-235 thermal fission whose single bin is set up and left open: the bin
// loop runs with one event, after which the events of that bin continue one by one. The
// list-mode file, when asked for, receives its header first.
void Open_U235_Thermal_Bin(const char* lmd) {
    static Scratch scratch;
    platform::File_Close_All();
    run::Run = run::Run_State{};
    params::Par = params::Model_Parameters{};
    run::Run.Z_CN = 92;
    run::Run.A_CN = 236;
    run::Run.Emode = run::Emode_EN;
    run::Run.Energy = 2.53e-08f;
    run::Run.Fenhance = 1.0;
    if (lmd != nullptr) {
        run::Run.LMD_Name = lmd;
        run::Run.LMD_File = std::string("out/") + lmd;
        run::Set_LMD_Columns(run::Run, true);
        run::Run.LMD_Neutrons = run::Run.LMD_Gammas = std::string(lmd) == "plus.lmd";
    }
    entrance::Set_Entrance_Channel();
    events::Start_Calculation();
    params::Fix_Parameter_Set();
    // One event in the bin loop keeps the progress lines away; the bin stays set up but for
    // its work arrays, which the sampling tables make again.
    run::Run.N_Events = 1;
    events::Run_Bin_Loop();
    events::Sampling_Tables();
    support::Seed_Rnd(4711);
    platform::Console_Use_Script({});
}

void Count_Events(benchmark::State& state) {
    state.counters["events/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Events of the open bin, with the list-mode file `lmd` (none when null).
void Run_Events(benchmark::State& state, const char* lmd) {
    Open_U235_Thermal_Bin(lmd);
    for (auto _ : state) {
        events::One_Event();
        benchmark::DoNotOptimize(events::Event.TKE_post);
    }
    Count_Events(state);
}

void BM_Event(benchmark::State& state) {
    Run_Events(state, nullptr);
}
BENCHMARK(BM_Event)->MinTime(3.0);

void BM_Event_LMD(benchmark::State& state) {
    Run_Events(state, "plain.lmd");
}
BENCHMARK(BM_Event_LMD)->MinTime(3.0);

void BM_Event_LMD_Plus(benchmark::State& state) {
    Run_Events(state, "plus.lmd");
}
BENCHMARK(BM_Event_LMD_Plus)->MinTime(3.0);

// The stages one at a time: each iteration runs a whole event, but only the stage named is
// inside the timed part.
template <int Stage>
void BM_Stage(benchmark::State& state) {
    Open_U235_Thermal_Bin(nullptr);
    void (*const stages[5])() = {events::Event_Fragments, events::Event_Energies, events::Event_Neutrons,
                                 events::Event_Gammas, events::Event_Record};
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < Stage; ++k) stages[k]();
        state.ResumeTiming();
        stages[Stage]();
        state.PauseTiming();
        for (int k = Stage + 1; k < 5; ++k) stages[k]();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Stage<0>)->Name("BM_Stage_Fragments");
BENCHMARK(BM_Stage<1>)->Name("BM_Stage_Energies");
BENCHMARK(BM_Stage<2>)->Name("BM_Stage_Neutrons");
BENCHMARK(BM_Stage<3>)->Name("BM_Stage_Gammas");
BENCHMARK(BM_Stage<4>)->Name("BM_Stage_Record");

}  // namespace
