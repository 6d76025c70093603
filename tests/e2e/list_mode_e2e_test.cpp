// The list-mode file of a batch calculation, written by the real executable in a fresh
// working folder. The header's reference is tests/events/golden/lmd_header_gs.txt (its date
// masked), shared with the unit test of the header.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "../test_files.h"

namespace {

using zov_test::Count_Of;
using zov_test::Put;
using zov_test::Slurp;

std::string Mask_Dates(const std::string& text) {
    static const std::regex date(R"(\d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d)");
    return std::regex_replace(text, date, "dd.mm.yyyy, hh:mm:ss");
}

struct List_Mode_Run : ::testing::Test {
    std::string dir;
    void SetUp() override {
        std::string templ = ::testing::TempDir() + "zov_lmd_XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // Runs zov in batch mode on one input file; returns the exit status, console in `out`.
    int Batch(const std::string& input, std::string& out) {
        Put(dir + "/file.in", "systems.in\nEND\n");
        Put(dir + "/systems.in", input);
        const std::string cmd = "cd '" + dir + "' && '" + ZOV_EXE + "' < /dev/null > console.txt 2>&1";
        const int raw = std::system(cmd.c_str());
        out = Slurp(dir + "/console.txt");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

TEST_F(List_Mode_Run, Ground_State_Calculation_Writes_The_Header) {
    std::string console;
    ASSERT_EQ(Batch("1\n2\nOPTIONS(LMD)\n92, 236, GS\nEND\n", console), 0) << console;
    EXPECT_NE(
        console.find("Calculation with nominal model parameters.\n 100000 events will be calculated.\n"),
        std::string::npos)
        << console;
    const std::string file = Slurp(dir + "/out/Z92_A236_cf_E2MeV.lmd");
    const std::string golden = Slurp(std::string(ZOV_SOURCE_DIR) + "/tests/events/golden/lmd_header_gs.txt");
    ASSERT_FALSE(golden.empty());
    // The header, then one record line per event.
    const std::string masked = Mask_Dates(file);
    EXPECT_EQ(masked.substr(0, golden.size()), golden);
    EXPECT_EQ(Count_Of(masked.substr(golden.size()), "\n"), 100000u);
}

// An uncertainty analysis calculates the point with two perturbed sets and the nominal set:
// three headers in one file, the parameter-set lines only for the nominal one.
TEST_F(List_Mode_Run, Every_Calculation_Of_A_Point_Appends_Its_Header) {
    std::string console;
    ASSERT_EQ(Batch("0.04\n2\nOPTIONS(LMD, ERR)\n92, 236, GS\nEND\n", console), 0) << console;
    const std::string file = Slurp(dir + "/out/Z92_A236_cf_E2MeV.lmd");
    EXPECT_EQ(Count_Of(file, std::string(50, '*') + "\n"), 3u);
    EXPECT_EQ(Count_Of(file, "* Calculation with nominal model parameters\n"), 1u);
    EXPECT_EQ(Count_Of(file, "perturbed"), 0u);
    EXPECT_EQ(Count_Of(file, "* Mode Zsad Asad Qvalue Z1 "), 3u);
}

}  // namespace
