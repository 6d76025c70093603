// Fixture of the uncertainty statistics: a fresh scratch working folder with "tmp", the
// scripted console, fresh run state and the analyzer and accumulator arrays of a new cycle.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "analyzers/analyzer_table.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "stats/covariance_state.h"
// The file helpers Slurp, Put, Lines_Of and Count_Of.
#include "../xml/results_fixture.h"

namespace zov_test {

struct Uncertainty_Fixture : ::testing::Test {
    std::filesystem::path home;
    std::filesystem::path dir;

    void SetUp() override {
        home = std::filesystem::current_path();
        char tmpl[] = "/tmp/zov_uncertainty_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        std::filesystem::create_directory("tmp");
        zov::run::Run = zov::run::Run_State{};
        zov::run::Run.Run_Name = "ZOV_92_236_sf";
        zov::run::Run.Run_Name_E = "Z92_A236_sf_E0MeV";
        zov::analyzers::Declare_Analyzers();
        zov::stats::Reset_Covariance_State();
        zov::platform::Console_Use_Script({});  // without the folder message of the declaration
    }
    void TearDown() override {
        zov::platform::File_Close_All();
        zov::platform::Console_Use_Real();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }
    static std::string Console() { return zov::platform::Console_Captured(); }
    static std::string Single_File() { return "tmp/" + zov::run::Run.Run_Name_E + "_Single.mvd"; }
    static std::string Deviation_File() { return "tmp/" + zov::run::Run.Run_Name + ".mvd"; }
};

}  // namespace zov_test
