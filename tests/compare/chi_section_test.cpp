// The chi-square section of the results file, written for model yields made from the
// built-in sets: its lines per system, with and without the uncertainty analysis, results of
// comparisons without an accepted point, and the calculations that write none.
#include "compare/chi_section.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compare_fixture.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/text.h"

namespace zov::compare {
namespace {

namespace fs = std::filesystem;

// The five lines every written section starts with, at indices 0 to 4. The tests count on this:
// the first block of results starts at index 5, so its first chi-square stands in lines[8].
const std::vector<std::string> Opening = {
    "  <CHI_square>",
    "Reduced CHI_square (ZOV against evaluations and LOHENGRIN experiments)",
    "FF post-neutron mass distribution",
    " ",
    "Masses with any yield smaller than  0.01% not included.",
};

// Gives each test a temporary folder of its own on top of the base fixture, which sizes the model
// arrays and resets the global state afterwards.
class ChiSectionTest : public Compare_Fixture {
  protected:
    void SetUp() override {
        Compare_Fixture::SetUp();
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/zov_chi_section_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // Files are closed before their folder is removed, and the base class comes last because
        // it replaces the run state that still holds the file number.
        platform::File_Close_All();
        fs::remove_all(dir_);
        Compare_Fixture::TearDown();
    }
    // The lines the section writes into a fresh results file.
    std::vector<std::string> Section() {
        const fs::path path = dir_ / "results.dat";
        // The section takes no arguments: it gets its output file through this number, which must
        // be set and opened before the call.
        run::Run.Fnum_Out = platform::File_Free_Number();
        platform::File_Open(run::Run.Fnum_Out, path.string(), platform::File_Mode::Write);
        Write_Chi_Square_Section();
        // Closing comes before the read below, so that buffered text has reached the file.
        platform::File_Close(run::Run.Fnum_Out);
        std::vector<std::string> lines;
        std::ifstream in(path);
        // An empty file gives an empty vector, which is how a test sees that no section was
        // written.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The head is taken by value, so appending the tail leaves the shared Opening unchanged.
    static std::vector<std::string> Lines(std::vector<std::string> head,
                                          const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }
    // The number of a "Chi-square = " line.
    static double Value(const std::string& line) {
        EXPECT_TRUE(line.starts_with("Chi-square =  ")) << line;
        // The prefix has 14 characters. Cutting at 13 keeps its second blank, so Val gets " 0.25"
        // for a result of 0.25.
        return support::Val(line.substr(13));
    }
    fs::path dir_;
};

TEST_F(ChiSectionTest, U235_Thermal_Lists_ENDF_JEFF33_And_LOHENGRIN) {
    System(92, 236, run::Emode_EN, 2.53e-8f);
    Model_From("U235T_APOST_ENDF7");
    // An arbitrary setting that must come back unchanged after the section, checked at the end of
    // the test.
    run::Run.I_Compare = 3;
    const std::vector<std::string> lines = Section();
    // Fatal on a mismatch, because the lines below are read by fixed index.
    ASSERT_EQ(lines.size(), 14u);
    const std::vector<std::string> expected =
        Lines(Opening,
              {" ", "Uncertainties taken from evaluation/experiment", "ZOV --- ENDF/B-VII", "Chi-square =  1",
               "ZOV --- JEFF 3.3", lines[10], "ZOV --- LOHENGRIN experiment", lines[12], "  </CHI_square>"});
    EXPECT_EQ(lines, expected);
    // The tolerance is relative, since the printed value has fewer digits than the double
    // precision sum. A nan would fail here too.
    EXPECT_NEAR(Value(lines[10]), Plain_Chi("U235T_APOST_JEFF33", false), 1e-5 * Value(lines[10]));
    EXPECT_NEAR(Value(lines[12]), Plain_Chi("U235T_APOST_LOH", false), 1e-5 * Value(lines[12]));
    EXPECT_EQ(run::Run.I_Compare, 3);
    EXPECT_EQ(Cmp.XML_Chi_Pass, 0);
}

TEST_F(ChiSectionTest, Uncertainty_Analysis_Adds_The_Results_Against_The_Calculated_Deviations) {
    System(92, 236, run::Emode_EN, 2.53e-8f);
    Model_From("U235T_APOST_ENDF7", 2.0);  // d_APOST = 2 dY: chi-square 0.25 against ENDF
    run::Run.Err_Analysis = true;
    const std::vector<std::string> lines = Section();
    // The 14 lines of the plain section plus 8: a blank, a heading and three pairs of source and
    // value.
    ASSERT_EQ(lines.size(), 22u);
    // The model deviation must not enter the first block, so this stays 1.
    EXPECT_EQ(lines[8], "Chi-square =  1");
    const std::vector<std::string> second = {" ",
                                             "Uncertainties taken from ZOV",
                                             "ZOV --- ENDF/B-VII",
                                             "Chi-square =  0.25",
                                             "ZOV --- JEFF 3.3",
                                             lines[18],
                                             "ZOV --- LOHENGRIN experiment",
                                             lines[20],
                                             "  </CHI_square>"};
    // The second block starts at index 13, where the closing tag stands without the uncertainty
    // analysis.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 13, lines.end()), second);
    EXPECT_NEAR(Value(lines[18]), Plain_Chi("U235T_APOST_JEFF33", true), 1e-5 * Value(lines[18]));
    EXPECT_NEAR(Value(lines[20]), Plain_Chi("U235T_APOST_LOH", true), 1e-5 * Value(lines[20]));
}

TEST_F(ChiSectionTest, A_System_With_One_Set_Lists_It_Under_Its_Own_Source) {
    struct Case {
        int64_t Z, A, Emode;
        float Energy;
        const char* set;
        const char* heading;
    };
    // The state is not reset between the two cases. Model_From overwrites just the masses of its
    // set, so yields of the first case may remain outside that range and must not change the
    // result.
    for (const Case& c : {Case{98, 252, run::Emode_GS, 0.0f, "CF252S_APOST_ENDF7", "ZOV --- ENDF/B-VII"},
                          Case{92, 237, run::Emode_EN, 2.53e-8f, "U236T_APOST_JEFF33", "ZOV --- JEFF 3.3"}}) {
        SCOPED_TRACE(c.set);
        System(c.Z, c.A, c.Emode, c.Energy);
        Model_From(c.set);
        EXPECT_EQ(Section(), Lines(Opening, {" ", "Uncertainties taken from evaluation/experiment", c.heading,
                                             "Chi-square =  1", "  </CHI_square>"}));
    }
}

// Yields and the uncertainty analysis are both set, so the missing blocks can come only from the
// system, which has no set to compare with.
TEST_F(ChiSectionTest, A_System_Without_Data_Writes_The_Frame_Only) {
    System(92, 240, run::Emode_GS, 0.0f);
    Model_From("U235T_APOST_ENDF7");
    run::Run.Err_Analysis = true;
    EXPECT_EQ(Section(), Lines(Opening, {"  </CHI_square>"}));
}

TEST_F(ChiSectionTest, A_Comparison_Without_Accepted_Point_Is_Listed_As_Nan) {
    // Model yields all 0: no mass passes the threshold in any comparison.
    System(92, 236, run::Emode_EN, 2.53e-8f);
    run::Run.Err_Analysis = true;
    const std::vector<std::string> lines = Section();
    // The frame keeps its full length: a comparison without points still gets its heading and its
    // value line.
    ASSERT_EQ(lines.size(), 22u);
    for (const size_t i : {8u, 10u, 12u, 16u, 18u, 20u}) EXPECT_EQ(lines[i], "Chi-square =  nan");
}

TEST_F(ChiSectionTest, Perturbed_And_Fit_Calculations_Write_No_Section) {
    System(92, 236, run::Emode_EN, 2.53e-8f);
    Model_From("U235T_APOST_ENDF7");
    run::Run.I_Compare = 2;
    for (const bool fit : {false, true}) {
        run::Run.Fit_Mode = fit;
        // Exactly one of the two flags is on in each pass, so each must suppress the section by
        // itself.
        run::Run.Perturbed_Run = !fit;
        EXPECT_TRUE(Section().empty());
        EXPECT_EQ(run::Run.I_Compare, 2);
        // Still at its initial value, so no comparison result was stored either.
        EXPECT_EQ(Cmp.Chi_1, 0.0f);
    }
}

TEST_F(ChiSectionTest, The_Section_Draws_Nothing_And_Restores_The_Source) {
    int steps = 0;
    // The four hooks share one counter, so a call of any of them shows. They refer to a local
    // variable, and the base TearDown drops them.
    Hooks.Display_Head = [&] { ++steps; };
    Hooks.Plot_Data_Set = [&](std::string_view, std::string_view, int64_t, int64_t) { ++steps; };
    Hooks.Show_ChiSqr = [&](std::string_view, float) { ++steps; };
    Hooks.Display_Tail = [&] { ++steps; };
    System(98, 252, run::Emode_GS, 0.0f);
    Model_From("CF252S_APOST_ENDF7");
    run::Run.I_thread = 0;
    run::Run.I_Compare = 7;
    output::Display.Screen_On = true;
    // Five opening lines, then a blank, a heading, one source with its value, and the closing tag.
    EXPECT_EQ(Section().size(), 10u);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(output::Display.Grf_On, 0);
    EXPECT_TRUE(output::Display.Screen_On);  // a pass without graph output leaves it
    EXPECT_EQ(run::Run.I_Compare, 7);
    EXPECT_EQ(Cmp.XML_Chi_Pass, 0);
}

}  // namespace
}  // namespace zov::compare
