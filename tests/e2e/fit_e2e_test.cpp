// A fit of the real executable at small statistics: two iterations of U-235 thermal fission
// fitted to the JEFF-3.3 and LOHENGRIN mass yields and the mean neutron multiplicity.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e_text.h"

namespace fs = std::filesystem;

namespace {

using e2e::Count_Of;
using e2e::Lines_Of;
using e2e::Slurp;

struct Fit_E2E : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/zov_fit_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs zov in the folder with empty standard input and without a graphics display; its exit
    // status and console text.
    int Run_Zov(std::string& console) {
        const std::string cmd =
            "cd '" + dir.string() + "' && env -u DISPLAY '" + ZOV_EXE + "' < /dev/null > console.txt 2>&1";
        const int raw = std::system(cmd.c_str());
        console = Slurp(dir / "console.txt");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

std::string Mask_Dates(const std::string& text) {
    static const std::regex date(R"(\d\d\.\d\d\.\d\d\d\d, \d\d:\d\d:\d\d)");
    return std::regex_replace(text, date, "<date>");
}

// The number after `label` in a line, or NaN when the label is not in it.
double Number_After(const std::string& line, const std::string& label) {
    const size_t at = line.find(label);
    if (at == std::string::npos) return std::nan("");
    return std::strtod(line.c_str() + at + label.size(), nullptr);
}

// Every line of the files in a folder ends in CR LF (and there is at least one file).
void Expect_CR_LF(const fs::path& folder) {
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        ++files;
        const std::string text = Slurp(e.path());
        EXPECT_FALSE(text.empty()) << e.path();
        EXPECT_EQ(Count_Of(text, "\n"), Count_Of(text, "\r\n")) << e.path();
    }
    EXPECT_GT(files, 0u) << folder;
}

TEST_F(Fit_E2E, Two_Iterations_Log_Their_Terms_And_Keep_The_Better_Set) {
    std::ofstream(dir / "file.in") << "NITER(2)\nin1.in\nEND\n";
    std::ofstream(dir / "in1.in") << "0.01\n2.53e-08\nFIT(APOST,NUBAR)\n92, 236, EN\nEND\n";
    std::string console;
    ASSERT_EQ(Run_Zov(console), 0) << console;

    const std::vector<std::string> log = Lines_Of(Mask_Dates(Slurp(dir / "tmp/Fitlog1.dat")));
    ASSERT_EQ(log.size(), 6u + 3 + 4 + 3 + 3) << Slurp(dir / "tmp/Fitlog1.dat");
    const std::vector<std::string> head = {
        " ",
        "'********************************************",
        "' Calculation started on <date>",
        "'********************************************",
        "New set of fit parameters # 1, D_Par_Fac =  1",
        "<date>",
    };
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 6), head);
    // The terms of each iteration: both APOST sets and NUBAR, each weighted by 10.
    for (size_t at : {6u, 16u}) {
        SCOPED_TRACE(at);
        EXPECT_TRUE(log[at].starts_with("U235T (APOST,JEFF 3.3): Chisqr = ")) << log[at];
        EXPECT_TRUE(log[at + 1].starts_with("U235T (APOST,LOHENGRIN): Chisqr = ")) << log[at + 1];
        EXPECT_TRUE(log[at + 2].starts_with("U235T (NUBAR): Chisqr = ")) << log[at + 2];
        EXPECT_NE(log[at + 2].find("exp: 2.4169   ZOV: "), std::string::npos) << log[at + 2];
        for (size_t k = at; k < at + 2; ++k) EXPECT_TRUE(log[k].ends_with("(/10)")) << log[k];
    }
    // The bookkeeping at the head of iteration 2: the first total (the sum of its terms) is an
    // improvement on nothing, so no start value is written.
    double sum = 0;
    for (size_t k = 6; k < 9; ++k) sum += Number_After(log[k], "Chisqr = ");
    const double total = Number_After(log[9], "Total Chisqr value: ");
    EXPECT_TRUE(std::isfinite(total) && total > 0) << log[9];
    EXPECT_NEAR(total, sum, 1e-5 * sum);
    EXPECT_EQ(std::vector<std::string>(log.begin() + 10, log.begin() + 16),
              (std::vector<std::string>{"New improved set of fit parameters found and stored in Fitpar.dat.",
                                        "Amplitude of parameter variation is reduced by factor 0.9.",
                                        "New value of D_Par_Fac:  0.9", " ",
                                        "New set of fit parameters # 2, D_Par_Fac =  0.9", "<date>"}));

    // The graph files of the fit and their copy for the better set, in CR LF.
    EXPECT_TRUE(fs::exists(dir / "GRAF/Z92_A236_n_E2.53e-08MeV_Apost.grf"));
    Expect_CR_LF(dir / "GRAF");
    Expect_CR_LF(dir / "BestFit/GRAF");
    EXPECT_NE(
        console.find(
            ".grf files copied to BestFit/GRAF\n.grf files in BestFit/GRAF converted to Windows format.\n"),
        std::string::npos)
        << console;
    EXPECT_TRUE(fs::exists(dir / "Fitpar.dat"));
}

}  // namespace
