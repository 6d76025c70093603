// Fixture of the entrance-channel and cascade tests: a fresh scratch folder as working folder
// (the nuclide lookups and the first-chance tables write there), the scripted console, the
// built-in tables loaded once, and fresh run, parameter, accumulator and entrance state.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../test_files.h"
#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "entrance/decay_widths.h"
#include "entrance/entrance_state.h"
#include "params/parameters.h"
#include "params/tables.h"
#include "physics/nuclides.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stops.h"
#include "run/run_state.h"

namespace zov_test {

struct Entrance_Test : ::testing::Test {
    std::filesystem::path home;
    std::filesystem::path dir;

    static void SetUpTestSuite() {
        zov::params::Load_Nuclide_Tables();
        zov::params::Load_Mass_Tables();
    }

    void SetUp() override {
        home = std::filesystem::current_path();
        char tmpl[] = "/tmp/zov_entrance_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        std::filesystem::create_directory("ctl");
        std::filesystem::create_directory("tmp");
        std::filesystem::create_directory("in");
        zov::platform::Console_Use_Script({});
        zov::run::Run = zov::run::Run_State{};
        zov::params::Set_Parameter_Defaults();
        zov::physics::Nuclide_Lookup = zov::physics::Nuclide_Lookup_State{};
        zov::accum::Create_Accumulators();
        zov::analyzers::Arr.NNCN_sums.Redim({0, 2});
        zov::entrance::Entrance = zov::entrance::Entrance_State{};
        zov::entrance::Espec = zov::entrance::Espec_Table{};
        zov::entrance::Chances = zov::entrance::Chance_Tables{};
        zov::entrance::Clear_Width_Cache();
    }
    void TearDown() override {
        zov::platform::File_Close_All();
        zov::platform::Console_Use_Real();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    static std::string Out() { return zov::platform::Console_Captured(); }
    static std::vector<std::string> Out_Lines() { return Lines_Of(Out()); }
};

// Runs `body`, which must stop the program; returns the exit status (-1 when it did not stop).
template <class F>
int Stop_Status(F&& body) {
    try {
        body();
    } catch (const zov::platform::Program_Stop& s) {
        return s.exit_status;
    }
    return -1;
}

}  // namespace zov_test
