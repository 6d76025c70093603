// The program shell in-process: banner, fit bookkeeping and the loops of interactive cycles.
// Each test runs in a fresh temporary working folder (the tests change into it and back;
// the program itself never changes its folder).
#include "shell/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../test_files.h"
#include "params/parameters.h"
#include "platform/console.h"
#include "platform/files.h"
#include "shell/dialog.h"
#include "shell/shell_state.h"

namespace {

using zov_test::Slurp;

using namespace zov::shell;
using zov::platform::Console_Captured;
using zov::platform::Console_Use_Real;
using zov::platform::Console_Use_Script;

// The run state (inside a test the name Run is the test's own).
Run_State& St = zov::run::Run;

struct In_Temp_Folder : ::testing::Test {
    std::string home, dir;

    void SetUp() override {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        home = cwd;
        std::string templ = ::testing::TempDir() + "zov_shell_XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        zov::run::Run = Run_State{};
        zov::params::Par = zov::params::Model_Parameters{};
    }
    void TearDown() override {
        zov::platform::File_Close_All();
        Console_Use_Real();
        ASSERT_EQ(chdir(home.c_str()), 0);
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    // One interactive cycle on the scripted answers; the stop that ends it, if any.
    std::optional<Program_Stop> Cycle(std::vector<std::string> answers) {
        Console_Use_Script(std::move(answers));
        Make_Working_Folders();
        try {
            Run_Cycle();
        } catch (const Program_Stop& stop) {
            return stop;
        }
        return std::nullopt;
    }
};

TEST(Banner, Eight_Boxed_Lines_Of_77_Columns_Between_Blank_Lines) {
    Console_Use_Script({});
    zov::run::Run = Run_State{};
    Print_Banner();
    std::istringstream in(Console_Captured());
    Console_Use_Real();
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), " ");
    EXPECT_EQ(lines.back(), " ");
    for (size_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(lines[i].size(), 77u) << lines[i];
        EXPECT_EQ(lines[i].substr(0, 3), "   ") << lines[i];
    }
    EXPECT_EQ(lines[1], "   " + std::string(74, '*'));
    EXPECT_EQ(lines[3], "   *                                 Z O V                                  *");
    EXPECT_EQ(lines[4], "   *                           Version 2024/1.1                             *");
    EXPECT_EQ(Banner_Box_Line(std::string(80, 'x')), "   *" + std::string(72, 'x') + "*");
}

TEST_F(In_Temp_Folder, Fit_Bookkeeping_Logs_And_Keeps_Improvements) {
    Make_Working_Folders();
    ASSERT_TRUE(zov::platform::Make_Folder("GRAF/sub"));
    Console_Use_Script({});
    St.I_thread = 3;
    St.Chisqr_Fit_min = 1e10f;
    St.Chisqr_Fit_present = 5.25;
    Fit_Bookkeeping();
    EXPECT_EQ(St.Chisqr_Fit_min, 5.25f);
    EXPECT_EQ(St.D_Par_Fac, 0.9f);
    EXPECT_NE(Slurp("Fitpar.dat").find("Chisqr_Fit_min"), std::string::npos);
    EXPECT_TRUE(zov::platform::Folder_Exists("BestFit/GRAF/sub"));
    EXPECT_NE(Console_Captured().find(".grf files copied to BestFit/GRAF\n"), std::string::npos);

    // No improvement: only the total is logged.
    St.Chisqr_Fit_present = 6.0;
    Fit_Bookkeeping();
    // An iteration without a total (0) is no improvement either.
    St.Chisqr_Fit_present = 0.0;
    Fit_Bookkeeping();
    // At the lower limit the variation stays.
    St.D_Par_Fac = 0.03f;
    St.Chisqr_Fit_present = 1.0;
    Fit_Bookkeeping();
    EXPECT_EQ(St.D_Par_Fac, 0.03f);
    EXPECT_EQ(St.Chisqr_Fit_min, 1.0f);

    EXPECT_EQ(Slurp("tmp/Fitlog3.dat"),
              "Total Chisqr value:  5.25\n"
              "New improved set of fit parameters found and stored in Fitpar.dat.\n"
              "Amplitude of parameter variation is reduced by factor 0.9.\n"
              "New value of D_Par_Fac:  0.9\n"
              "Total Chisqr value:  6\n"
              "Total Chisqr value:  0\n"
              "Total Chisqr value:  1\n"
              "New improved set of fit parameters found and stored in Fitpar.dat.\n"
              "Amplitude of parameter variation reached lower limit.\n"
              "New value of D_Par_Fac:  0.03\n");
}

// Interactive answers: 92/236 GS at 0 MeV with uncertainty analysis, display off.
std::vector<std::string> Uncertainty_Answers() {
    return {"", "92,236", "GS", "0", "", "", "", "", "y", "", "", "", "", "", "", "", "n"};
}

TEST_F(In_Temp_Folder, Without_Display_The_Run_Ends_After_The_Nominal_Calculation) {
    const auto stop = Cycle(Uncertainty_Answers());
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->exit_status, 0);
    // The perturbed sets 0 to 9 came first; the nominal calculation is set 10.
    EXPECT_EQ(St.N_Sets, 10);
    EXPECT_EQ(St.I_Set, 10);
    EXPECT_FALSE(St.Perturbed_Run);
    EXPECT_EQ(St.Run_Name, "ZOV_92_236_sf");
    EXPECT_EQ(St.Run_Name_E, "Z92_A236_sf_E0MeV");
    EXPECT_EQ(St.Result_File, "out/ZOV_92_236_sf.dat");
    EXPECT_EQ(St.I_Fit_Set, 1);
    EXPECT_EQ(Console_Captured().find("doubtful"), std::string::npos);
    // Each calculation announced itself with its events, in the order of the sets.
    std::string announced;
    for (int set = 1; set <= 10; ++set)
        announced += "Calculation ( " + std::to_string(set) +
                     " of  10) with perturbed model parameters.\n 10000 events will be calculated.\n";
    announced += "Calculation with nominal model parameters.\n 100000 events will be calculated.\n";
    std::string seen;
    std::istringstream lines(Console_Captured());
    for (std::string l; std::getline(lines, l);)
        if (l.find("Calculation") != std::string::npos || l.find("events will be") != std::string::npos)
            seen += l + "\n";
    EXPECT_EQ(seen, announced);
    EXPECT_EQ(St.N_Events, 100000);
    // Every perturbed set was listed with its parameters and wrote its group of yields.
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    };
    const std::string par = Slurp("tmp/ZOV_92_236_sf.par");
    EXPECT_EQ(count(par, "* This file provides the values of the disturbed parameters\n"), 1u);
    EXPECT_EQ(count(par, "* Perturbed parameter set #"), 10u);
    EXPECT_EQ(count(par, "* Perturbed parameter set #10\n"), 1u);
    // Each set's group and the section of its cumulative yields name the set.
    const std::string single = Slurp("tmp/Z92_A236_sf_E0MeV_Single.mvd");
    EXPECT_EQ(count(single, "* Perturbed parameter set #"), 20u);
    EXPECT_EQ(count(single, "*AZ*\n"), 10u);
    EXPECT_EQ(count(single, "*AZcumu*\n"), 10u);
    EXPECT_EQ(count(single, "*AZIcumu*\n"), 10u);
}

TEST_F(In_Temp_Folder, A_Pair_Ends_After_Its_Second_Member) {
    std::vector<std::string> answers = Uncertainty_Answers();
    answers[12] = "y";  // another system
    answers.insert(answers.begin() + 13, {"94,240", "1.5"});
    const auto stop = Cycle(answers);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->exit_status, 0);
    EXPECT_EQ(St.I_Sys_Pair, 2);
    EXPECT_EQ(St.Z_CN, 94);
    EXPECT_EQ(St.A_CN, 240);
    EXPECT_EQ(St.Energy, 1.5f);
    EXPECT_EQ(St.Run_Name, "ZOV_92_236+94_240_sf");
    EXPECT_EQ(St.Run_Name_Short, "ZOV_94_240");
    EXPECT_EQ(St.Run_Name_E, "Z94_A240_cf_E1.5MeV");
}

TEST_F(In_Temp_Folder, Superheavy_Uncertainty_Warning_And_End_Key) {
    // Without uncertainty analysis, display on (source 0): ENTER and "q" for the plot loop,
    // then a key other than Q.
    std::vector<std::string> answers = {"",  "110,280", "GS", "0", "", "", "",  "",
                                        "n", "",        "",   "",  "", "", "q", "x"};
    const auto stop = Cycle(answers);
    EXPECT_FALSE(stop);
    EXPECT_EQ(St.Answer_End, "x");
    EXPECT_EQ(Console_Captured().find("doubtful"), std::string::npos);

    // With uncertainty analysis (display off) the warning comes at the head of the fit loop.
    answers = Uncertainty_Answers();
    answers[1] = "110,280";
    ASSERT_TRUE(Cycle(answers));
    EXPECT_NE(Console_Captured().find(" \n***********************************************\n"
                                      " Uncertainty estimates are doubtful for Z>106! \n"
                                      "***********************************************\n \n"),
              std::string::npos);
}

}  // namespace

namespace {

void Write_Text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST_F(In_Temp_Folder, Batch_Energy_Points_Follow_The_Energy_List) {
    Write_Text("file.in", "in1.in\n");
    // Two energies, the first with a spin; an option whose run name uses the last energy.
    Write_Text("in1.in", "1\n0/5.5, 2\n92, 236, GS\n");
    const auto stop = Cycle({});
    EXPECT_FALSE(stop);
    EXPECT_TRUE(St.Batch_Mode);
    EXPECT_EQ(St.I_thread, 1);
    EXPECT_EQ(St.N_Energies, 2);
    EXPECT_EQ(St.I_Energy, 3);  // past the last point
    EXPECT_EQ(St.Run_Name, "ZOV_92_236_cf");
    EXPECT_EQ(St.Run_Name_E, "Z92_A236_cf_E2MeV");
    EXPECT_EQ(St.Energy, 2.0f);
    EXPECT_EQ(St.Spin_Input, 0.0f);
    EXPECT_EQ(St.Answer_End, "Q");
    EXPECT_NE(Console_Captured().find("ZOV is terminated.\nPress ENTER to close this window!\n"),
              std::string::npos);
    EXPECT_NE(Slurp("ctl/done.ctl").find(" 92            236"), std::string::npos);
}

TEST_F(In_Temp_Folder, Batch_ENDF_Random_Files_Of_One_Energy_End_With_Uncertainties) {
    Write_Text("file.in", "in1.in\n");
    Write_Text("in1.in", "1\n0.5\nOPTIONS(RANDOM)\n92, 236, EN\n");
    EXPECT_FALSE(Cycle({}));
    EXPECT_EQ(St.N_Energies, 2);
    EXPECT_EQ(St.Run_Name_E, "Z92_A236_n_E0.5MeV");
    // Point 2 is the one with uncertainty analysis: its perturbed sets and then the nominal.
    EXPECT_TRUE(St.Err_Analysis);
    EXPECT_EQ(St.I_Set, St.N_Sets + 1);
}

}  // namespace

namespace {

TEST_F(In_Temp_Folder, Dialog_Asks_For_The_Users_Parameters_And_Takes_The_Default_Spectrum) {
    Write_Text("MyParameters.dat", "_P_DZ_Mean_S1 = 0.1\n");
    ASSERT_TRUE(zov::platform::Make_Folder("in"));
    Write_Text("in/Espectrum.in", "' E* and weight\n6.0 1.0\n");
    // ES with the default file; the parameter question (default yes) follows the shell guess.
    const std::vector<std::string> answers = {"", "92,236", "EM", "", "", "", "", "", "", "", "", "", "n"};
    Console_Use_Script(answers);
    zov::shell::Run_Dialog();
    EXPECT_EQ(St.File_Espec1, "in/Espectrum.in");
    EXPECT_EQ(St.Emode, Emode_EM);
    EXPECT_TRUE(St.Read_MyParameters);
    EXPECT_NE(Console_Captured().find("(*) You may enter another guess value if you want to change it:  \n"
                                      "Read parameters from file MyParameters.dat [y/n]? Default = yes:  \n"),
              std::string::npos);
}

}  // namespace

namespace {

TEST_F(In_Temp_Folder, Fit_Mode_Applies_The_Users_Parameters_From_The_First_Iteration) {
    // No Fitpar.dat yet: the user's file asked for by the input file must still hold for the
    // system of the first (here the only) iteration.
    Write_Text("MyParameters.dat", "_P_DZ_Mean_S1 = 0.125\n");
    Write_Text("file.in", "FIT\nNITER(1)\nin1.in\n");
    Write_Text("in1.in", "1\n0\nOPTIONS(MYPARAMETERS)\n92, 236, GS\n");
    EXPECT_FALSE(Cycle({}));
    EXPECT_TRUE(St.Fit_Mode);
    EXPECT_EQ(St.I_Fit_Set, 1);
    EXPECT_TRUE(St.Read_MyParameters);
    EXPECT_EQ(zov::params::Par.Nom_P_DZ_Mean_S1, 0.125f);
    EXPECT_NE(Console_Captured().find("Parameter values from file 'MyParameters.dat' are used.\n"),
              std::string::npos);
}

}  // namespace

namespace {

TEST_F(In_Temp_Folder, Every_End_Closes_The_Files_And_Gives_Its_Status) {
    struct Case {
        const char* name;
        std::function<void()> body;
        int status;
        const char* message;  // the last console line, "" for none
    };
    const std::vector<Case> cases = {
        {"normal end", [] {}, 0, ""},
        {"stop",
         [] {
             throw Program_Stop{1, "<S> End of input."};
         },
         1, ""},
        {"no memory", [] { throw std::bad_alloc(); }, 1, "<E> Not enough memory: ZOV stopped.\n"},
        {"internal error", [] { throw std::runtime_error("vector index"); }, 1,
         "<E> Internal error (vector index): ZOV stopped.\n"},
        {"anything else", [] { throw Abandon_System{}; }, 1, "<E> Internal error: ZOV stopped.\n"},
    };
    for (const Case& c : cases) {
        Console_Use_Script({});
        // A results file with text still in its buffer when the program ends.
        ASSERT_TRUE(zov::platform::File_Open(7, "result.txt", zov::platform::File_Mode::Write));
        zov::platform::File_Line(7, "written before the end");
        EXPECT_EQ(Run_Guarded(c.body), c.status) << c.name;
        EXPECT_FALSE(zov::platform::File_Is_Open(7)) << c.name;
        EXPECT_EQ(Slurp("result.txt"), "written before the end\n") << c.name;
        EXPECT_EQ(Console_Captured(), c.message) << c.name;
    }
}

}  // namespace

namespace {

TEST_F(In_Temp_Folder, Fit_Mode_Without_Input_Files_Calculates_Nothing) {
    // "FIT" but no input file: the cycle ends as an interactive one after its one pass; a
    // further fit iteration would calculate a system that no input named.
    Write_Text("file.in", "FIT\nNITER(3)\n");
    EXPECT_FALSE(Cycle({"q"}));
    EXPECT_EQ(St.I_Fit_Set, 1);
    EXPECT_EQ(St.Run_Name, "");
    EXPECT_EQ(St.Answer_End, "q");
    EXPECT_NE(Console_Captured().find("No file with input data specified in file.in.\n"), std::string::npos);
}

}  // namespace
