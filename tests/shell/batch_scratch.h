// Test fixture of the batch readers and the process coordination: every test works in a
// fresh scratch folder (the readers use paths relative to the working folder) with the
// scripted console and fresh run, batch and process state.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../test_files.h"
#include "../test_stops.h"
#include "platform/console.h"
#include "platform/files.h"
#include "shell/batch.h"
#include "shell/processes.h"
#include "shell/shell_state.h"
#include "support/text.h"

namespace zov_test {

struct Scratch : ::testing::Test {
    std::filesystem::path home;
    std::filesystem::path dir;

    void SetUp() override {
        home = std::filesystem::current_path();
        char tmpl[] = "/tmp/zov_batch_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        std::filesystem::create_directory("ctl");
        zov::platform::Console_Use_Script({});
        zov::run::Run = zov::run::Run_State{};
        zov::shell::Batch = zov::shell::Batch_State{};
        zov::shell::Processes = zov::shell::Process_State{};
        zov::support::Timing = zov::support::Timing_State{};
    }
    void TearDown() override {
        zov::shell::Processes = zov::shell::Process_State{};
        zov::platform::File_Close_All();
        zov::platform::Console_Use_Real();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    static std::string Console() { return zov::platform::Console_Captured(); }
};

}  // namespace zov_test
