// Test fixture of the decay work: a fresh scratch folder (the analyzer declaration makes
// "ENDF" there, the per-set files go to "tmp"), the scripted console, the arrays of a new
// cycle, and fresh run, decay and table state. Decay tables of a test are given as row
// texts; the reference mass numbers come with them from the built-in file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "decay/cumu_covariance.h"
#include "decay/decay_table.h"
#include "params/tables.h"
#include "physics/decay_data.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/embedded_data.h"
#include "support/table_reader.h"

namespace zov_test {

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void Put(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The lines of a text (LF line ends).
inline std::vector<std::string> Lines_Of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Decay_Scratch : ::testing::Test {
    std::filesystem::path home;
    std::filesystem::path dir;
    std::string table_text;
    std::unique_ptr<zov::support::Table_Chain> chain;

    void SetUp() override {
        home = std::filesystem::current_path();
        char tmpl[] = "/tmp/zov_decay_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        std::filesystem::create_directory("tmp");
        zov::platform::Console_Use_Script({});
        zov::run::Run = zov::run::Run_State{};
        zov::analyzers::Declare_Analyzers();
        zov::platform::Console_Use_Script({});  // without the message of the new ENDF folder
    }
    void TearDown() override {
        zov::support::Data_Reader = zov::support::Table_Reader{};
        zov::platform::File_Close_All();
        zov::platform::Console_Use_Real();
        zov::analyzers::Table = zov::analyzers::Analyzer_Table{};
        zov::analyzers::Arr = zov::analyzers::Analyzer_Arrays{};
        zov::accum::Acc = zov::accum::Accumulators{};
        zov::params::Tables = zov::params::Nuclear_Tables{};
        zov::run::Run = zov::run::Run_State{};
        zov::decay::Decay = zov::decay::Decay_State{};
        zov::decay::Cumu_Cov = zov::decay::Cumu_Covariance_State{};
        zov::physics::Decay_Data = zov::physics::Decay_Data_State{};
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    // A decay table of the given rows, closed by the row Z 88, A 234 and the end mark unless
    // the test gives its own ending; the built-in reference mass numbers follow.
    void Use_Table(std::initializer_list<const char*> rows, bool add_end = true) {
        table_text = "@TABLE Branching_Table\n";
        for (const char* r : rows) table_text += std::string(r) + "\n";
        if (add_end) table_text += "88, 234, 0, 30, s, 100, 0, 0, 0, 0, 0\n9999\n";
        chain = std::make_unique<zov::support::Table_Chain>(
            zov::support::Build_Table_Chain({table_text, zov::support::Embedded_Table_File("16_decay.txt")}));
        zov::support::Data_Reader.chain = chain.get();
    }

    // The built-in masses (for the beta-minus Q values).
    static void Use_Masses() {
        zov::params::Create_Mass_Grids();
        zov::params::Load_Mass_Tables();
    }

    // A results file open under run::Run.Fnum_Out; Results() closes it and gives its text.
    void Open_Results() {
        zov::run::Run.Fnum_Out = zov::platform::File_Free_Number();
        zov::platform::File_Open(zov::run::Run.Fnum_Out, "results.dat", zov::platform::File_Mode::Write);
    }
    std::string Results() {
        zov::platform::File_Close(zov::run::Run.Fnum_Out);
        return Slurp("results.dat");
    }

    static std::string Console() { return zov::platform::Console_Captured(); }

    // Runs f and returns the console text when it stops the program with exit status 1.
    template <class F>
    std::string Stop_Output(F f) {
        try {
            f();
        } catch (const zov::platform::Program_Stop& s) {
            EXPECT_EQ(s.exit_status, 1);
            return Console();
        }
        ADD_FAILURE() << "no stop; console:\n" << Console();
        return "";
    }
};

}  // namespace zov_test
