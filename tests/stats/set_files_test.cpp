// The listing of drawn parameter sets in tmp/<run>.par.
#include "stats/set_files.h"

#include <gtest/gtest.h>

#include <string>

#include "params/perturbation.h"
#include "support/line_writer.h"
#include "uncertainty_fixture.h"

namespace {

namespace params = zov::params;
using zov_test::Count_Of;
using zov_test::Lines_Of;
using zov_test::Slurp;
// Short name for the global run state. It is a reference, so every field a test sets here is what
// the code under test reads.
zov::run::Run_State& St = zov::run::Run;

// Starts each test from default model parameters with the perturbation state and widths set up
// again on top of them. These are globals, so without the reset a test would inherit what an
// earlier one left. The base SetUp runs first because it provides the scratch folder and a fresh
// run state.
struct Parameter_Listing : zov_test::Uncertainty_Fixture {
    void SetUp() override {
        Uncertainty_Fixture::SetUp();
        params::Par = params::Model_Parameters{};
        params::Init_Perturbation();
        params::Compute_Widths();
    }
    static void Calculation() {
        // The set is fixed before it is listed, in the order of one calculation; the tests steer
        // both calls only through the run state.
        params::Fix_Parameter_Set();
        zov::stats::List_Parameter_Set();
    }
    static std::string Par_File() { return Slurp("tmp/" + St.Run_Name + ".par"); }
};

// Runs six calculations, three for each system of the pair, and expects only two listed sets under
// a single header. The last pass of each system is the nominal calculation, which adds no block.
TEST_F(Parameter_Listing, A_Pair_Lists_Its_Sets_Once) {
    St.Err_Analysis = true;
    St.Two_Systems = true;
    St.Fenhance = 0.04;  // two perturbed sets
    for (St.I_Sys_Pair = 1; St.I_Sys_Pair <= 2; ++St.I_Sys_Pair) {
        // Raised again for each system, because the nominal pass of the system before cleared it.
        St.Perturbed_Run = true;
        for (St.I_Set = 0; St.I_Set <= 2; ++St.I_Set) {
            if (St.I_Set == 2) St.Perturbed_Run = false;
            Calculation();
        }
    }
    const std::string text = Par_File();
    const auto lines = Lines_Of(text);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "*");
    EXPECT_EQ(lines[1], "* This file provides the values of the disturbed parameters");
    EXPECT_EQ(lines[2], "* which are used for the calculation of uncertainties,");
    EXPECT_EQ(lines[3], "* variances and correlations.");
    EXPECT_EQ(lines[4], "* ");
    EXPECT_EQ(lines[5].rfind("* Output written on ", 0), 0u);
    EXPECT_EQ(Count_Of(text, "* Output written on "), 1u);
    // After the run header: two blocks of 50 lines and nothing else.
    size_t set1 = 0;
    while (set1 < lines.size() && lines[set1] != "* Perturbed parameter set #1") ++set1;
    // A block is its leading "*", the title, another "*" and 47 values. The first starts at set1 -
    // 1, so the file ends at set1 - 1 + 100 = set1 + 99 lines.
    ASSERT_EQ(lines.size(), set1 + 99);
    EXPECT_EQ(lines[set1 - 1], "*");
    EXPECT_EQ(lines[set1 + 1], "*");
    EXPECT_EQ(lines[set1 + 50], "* Perturbed parameter set #2");
    // The values are the drawn sets as kept for the second system, at column 28.
    for (int64_t set = 0; set <= 1; ++set) {
        // First value line of the set: set1 + 2 for set 0 and set1 + 52 for set 1.
        const size_t first = set1 + 2 + 50 * static_cast<size_t>(set);
        EXPECT_EQ(lines[first],
                  (zov::support::Line("P_DZ_Mean_S1 = ").Zone() << params::Perturbation.P_DZ_Mean_S1_mem(set))
                      .str());
        EXPECT_EQ(
            lines[first + 21],
            (zov::support::Line("P_Shell_S4 =   ").Zone() << params::Perturbation.P_Shell_S4_mem(set)).str());
        // Last value of the block, first + 46. Label and number are compared separately, split at
        // column 28.
        EXPECT_EQ(lines[first + 46].substr(0, 28), "Jscaling =                  ");
        EXPECT_EQ(lines[first + 46].substr(28),
                  zov::support::Str_Single(params::Perturbation.Jscaling_mem(set)));
    }
}

// Three iterations of two calculations each give two listings: none in iteration 1, one each in
// iterations 2 and 3. Each listing brings its own header and is numbered 1.
TEST_F(Parameter_Listing, Fit_Iterations_After_The_First_List_Set_1_With_The_Header) {
    St.Err_Analysis = St.Fit_Mode = St.Perturbed_Run = true;
    St.Fenhance = 0.5;
    for (St.I_Fit_Set = 1; St.I_Fit_Set <= 3; ++St.I_Fit_Set) {
        St.Fit_First = true;
        Calculation();
        St.Fit_First = false;  // a second calculation of the iteration lists nothing
        Calculation();
        // Checked inside the loop, since iteration 2 creates the file.
        if (St.I_Fit_Set == 1) {
            EXPECT_FALSE(zov::platform::File_Can_Read("tmp/" + St.Run_Name + ".par"));
        }
    }
    const std::string text = Par_File();
    EXPECT_EQ(Count_Of(text, "* This file provides the values of the disturbed parameters\n"), 2u);
    EXPECT_EQ(Count_Of(text, "* Perturbed parameter set #1\n"), 2u);
    // The title without its number also occurs just twice, so no set other than 1 was listed.
    EXPECT_EQ(Count_Of(text, "* Perturbed parameter set #"), 2u);
    EXPECT_EQ(Count_Of(Console(), "New set of ZOV parameters, number "), 2u);
}

}  // namespace
