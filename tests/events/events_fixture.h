// Common frame of the set-up and event tests: the mass tables, the analyzer arrays and the event
// lists are made once per suite (in a scratch folder, since the analyzer table creates "ENDF"
// where it runs); every test runs in a scratch folder of its own (events number the nuclei
// missing from the nuclide table in ctl/IMATmax.ctl) and starts from the program's start
// values, the nominal parameters of a calculation with 100,000 events and a scripted console.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "entrance/entrance_channel.h"
#include "entrance/entrance_state.h"
#include "events/calculation.h"
#include "events/channel_setup.h"
#include "events/event_stages.h"
#include "events/event_state.h"
#include "events/setup_state.h"
#include "params/parameters.h"
#include "params/perturbation.h"
#include "params/tables.h"
#include "physics/deexcitation.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/random.h"

namespace events_test {

namespace zov = ::zov;

// Changes into a fresh scratch folder for the lifetime of the object and removes it after.
struct Scratch_Folder {
    std::string home, dir;
    Scratch_Folder() {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr) std::abort();
        home = cwd;
        std::string templ = ::testing::TempDir() + "zov_events_XXXXXX";
        if (mkdtemp(templ.data()) == nullptr) std::abort();
        dir = templ;
        if (chdir(dir.c_str()) != 0) std::abort();
    }
    ~Scratch_Folder() {
        zov::platform::File_Close_All();
        if (chdir(home.c_str()) != 0) std::abort();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
};

struct Events_Test : ::testing::Test {
    Scratch_Folder folder_;

    static void SetUpTestSuite() {
        Scratch_Folder scratch;
        zov::platform::Console_Use_Script({});
        // In the program's order: the analyzer table makes the mass grids afresh (empty), and
        // the tables are read into them after it.
        zov::analyzers::Declare_Analyzers();
        zov::params::Load_Nuclide_Tables();
        zov::params::Load_Mass_Tables();
        zov::events::Make_Event_Lists();
        zov::platform::Console_Use_Real();
    }

    void SetUp() override {
        zov::platform::Console_Use_Script({});
        zov::run::Run = zov::run::Run_State{};
        zov::params::Par = zov::params::Model_Parameters{};
        zov::run::Run.Fenhance = 1.0;
        zov::params::Fix_Parameter_Set();
        zov::events::Frame = zov::events::Calculation_Frame{};
        zov::events::Setup = zov::events::Channel_Setup{};
        zov::entrance::Entrance = zov::entrance::Entrance_State{};
        zov::entrance::Espec = zov::entrance::Espec_Table{};
        zov::entrance::Chances = zov::entrance::Chance_Tables{};
        auto& A = zov::analyzers::Arr;
        for (auto* t : {&A.Beta, &A.Edefo, &A.Zmean, &A.Zshift, &A.Temp, &A.TempFF, &A.Eshell, &A.PEOZ,
                        &A.PEON, &A.EPART, &A.SpinRMSNZ, &A.EMpot}) {
            t->Fill(0.0f);
        }
        zov::analyzers::Reset_Calculation_Arrays();
        zov::events::Make_Event_Lists();
        zov::events::Event = zov::events::Fission_Event{};
        zov::events::Event_Run = zov::events::Event_Run_Counters{};
        zov::events::Event_Warned = zov::events::Event_Warnings{};
        zov::physics::Event_Gammas = zov::physics::Gamma_Event_Counters{};
        Console_Text();  // the announcement of the calculation is not part of a test
    }
    void TearDown() override { zov::platform::Console_Use_Real(); }

    // Console output since the last call.
    std::string Console_Text() {
        const std::string all = zov::platform::Console_Captured();
        std::string fresh = all.substr(seen_);
        seen_ = all.size();
        return fresh;
    }

    // The nucleus at fission and its excitation energy for the set-up stages.
    static void Bin_Of(int64_t Z, int64_t A, float Eexc) {
        zov::events::Frame.Z_fis = Z;
        zov::events::Frame.A_fis = A;
        zov::events::Frame.Eexc_Bin = Eexc;
    }

    // A calculation of one system whose single bin is set up for its events (U-235 thermal-
    // neutron fission by default: compound nucleus 92/236, option EN at 2.53e-08 MeV). The bin
    // loop runs it with one event, its work arrays are made again, the distributions and
    // counters cleared, the random stream seeded. The list-mode file, when one is named, has
    // its header. The calculation keeps N_Events = 100,000 (no progress line below that).
    void Open_Bin(uint32_t seed = 4711, int64_t Emode = zov::run::Emode_EN, float energy = 2.53e-08f) {
        zov::run::Run_State& R = zov::run::Run;
        R.Z_CN = 92;
        R.A_CN = 236;
        R.Emode = Emode;
        R.Energy = energy;
        zov::entrance::Set_Entrance_Channel();
        zov::events::Start_Calculation();
        R.N_Events = 1;
        zov::events::Run_Bin_Loop();
        R.N_Events = 100000;
        zov::events::Sampling_Tables();
        zov::analyzers::Reset_Calculation_Arrays();
        zov::events::Frame.N_Events_Mode = {};
        zov::events::Frame.I_Event = 0;
        zov::events::Rearm_Event_Warnings();
        zov::support::Seed_Rnd(seed);
        zov::support::Clear_Gauss_Cache();
        Console_Text();
    }

  private:
    size_t seen_ = 0;
};

}  // namespace events_test
