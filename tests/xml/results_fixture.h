// Fixture of the results-file writers: a fresh scratch working folder with the subfolders of
// a run, the scripted console, fresh run state and a results file open under Run.Fnum_Out.
// Text() closes the file and returns what the writers put into it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../test_files.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"

namespace zov_test {

// The lines from the first that equals `from` to the first after it that equals `to`
// (both included); empty when `from` is missing.
inline std::vector<std::string> Section(const std::string& text, const std::string& from,
                                        const std::string& to) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : Lines_Of(text)) {
        if (!in && l == from) in = true;
        if (in) out.push_back(l);
        if (in && l == to && out.size() > 1) break;
    }
    return out;
}

struct Results_Fixture : ::testing::Test {
    std::filesystem::path home;
    std::filesystem::path dir;
    const std::string file = "out/results.dat";

    void SetUp() override {
        home = std::filesystem::current_path();
        char tmpl[] = "/tmp/zov_results_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        for (const char* f : {"ctl", "out", "tmp", "External"}) std::filesystem::create_directory(f);
        zov::platform::Console_Use_Script({});
        zov::run::Run = zov::run::Run_State{};
        Open();
    }
    void TearDown() override {
        zov::platform::File_Close_All();
        zov::platform::Console_Use_Real();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    void Open() {
        zov::run::Run.Fnum_Out = zov::platform::File_Free_Number();
        zov::platform::File_Open(zov::run::Run.Fnum_Out, file, zov::platform::File_Mode::Write);
    }
    // Closes the results file and returns its text.
    std::string Text() {
        zov::platform::File_Close(zov::run::Run.Fnum_Out);
        return Slurp(file);
    }
    static std::string Console() { return zov::platform::Console_Captured(); }
};

}  // namespace zov_test
