// The comparison pass: which blocks match a calculation, which of their sets are compared in
// which pass, the graph-output and fit steps that only the display and the fit pass reach.
#include "compare/comparison_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compare_fixture.h"
#include "run/run_state.h"
#include "support/line_writer.h"

namespace zov::compare {
namespace {

// The fixture swaps the hooks of the pass for lambdas that each append one text to steps, so a
// test can compare the order of the calls as a plain list of strings. The lambdas hold a pointer
// to the fixture and must not be called after it is gone.
class ComparisonPassTest : public Compare_Fixture {
  protected:
    // Records every step of the pass that the display and the fit provide.
    void Record() {
        Hooks.Display_Head = [this] { steps.push_back("head"); };
        // Reading Imin moves the shared reader on by one item. The standard comparison test still
        // expects a chi of exactly 1 after this hook has run, so the pass has to position the
        // reader again before it compares. The fourth argument stays unnamed and is not recorded.
        Hooks.Plot_Data_Set = [this](std::string_view system, std::string_view set, int64_t legend, int64_t) {
            // The pass has positioned the reader at the set: its first item is Imin.
            steps.push_back("plot " + std::string(system) + " / " + std::string(set) + " from " +
                            support::Text_Of(support::Data_Reader.Read_Int()) + (legend ? " legend" : ""));
        };
        // Caption and number are joined without a separator here, so the blank in "chi ENDF 1" has
        // to come from the caption or from Str_Single.
        Hooks.Show_ChiSqr = [this](std::string_view caption, float chi) {
            steps.push_back("chi " + std::string(caption) + support::Str_Single(chi));
        };
        Hooks.Display_Tail = [this] { steps.push_back("tail"); };
        Hooks.Fit_Log_Open = [this] { steps.push_back("log open"); };
        Hooks.Fit_Term_Step = [this](const Comparison_Block& block, const Fit_Term& term) {
            steps.push_back("term " + block.Label + " " + term.Key + " " + term.Set_Name + " x" +
                            support::Text_Of(term.Weight));
        };
        Hooks.Fit_Log_Close = [this] { steps.push_back("log close"); };
    }
    // The plotted sets of one display pass.
    std::vector<std::string> Plots() {
        // Clearing first lets a test call this once per case; without it the plots of the earlier
        // cases would be returned again.
        steps.clear();
        Comparison_Pass();
        std::vector<std::string> plots;
        for (const std::string& s : steps) {
            // The 5 characters cut off are the mark "plot " itself: "plot U235T / JEFF 3.3 from 56
            // legend" comes back as "U235T / JEFF 3.3 from 56 legend".
            if (s.starts_with("plot ")) plots.push_back(s.substr(5));
        }
        return plots;
    }
    std::vector<std::string> steps;
};

// One calculation and the sets it must plot. An empty list stands for two different outcomes: no
// block matches the calculation, or a block matches but has no set for the chosen source.
struct Display_Case {
    const char* what;
    int64_t Z, A, Emode;
    float Energy;
    const char* file;
    int64_t I_Compare;
    std::vector<std::string> plots;
};

TEST_F(ComparisonPassTest, Display_Compares_The_Set_Of_The_Chosen_Source_Or_A_Systems_Only_Set) {
    using run::Emode_EM;
    using run::Emode_EN;
    using run::Emode_GS;
    // U235T has several sets, so I_Compare must name one that exists: 0, 2 and 3 find a set, 1 and
    // 7 plot nothing, and there is no fallback to another source. CF252S and CM248F plot their one
    // set although the source asked for is a different one. With neutrons A counts the compound
    // nucleus, hence 236 for U235T. The two EM cases show that the file name is compared with
    // regard to case.
    const std::vector<Display_Case> cases = {
        {"U235T, JEFF-3.3", 92, 236, Emode_EN, 2.53e-8f, "", 2, {"U235T / JEFF 3.3 from 56 legend"}},
        {"U235T, LOHENGRIN only", 92, 236, Emode_EN, 2.53e-8f, "", 3, {"U235T / LOHENGRIN from 69 legend"}},
        {"U235T, ENDF", 92, 236, Emode_EN, 0.05f, "", 0, {"U235T / ENDF B VII from 66 legend"}},
        {"U235T, source 7", 92, 236, Emode_EN, 2.53e-8f, "", 7, {}},
        {"U235T, JEFF-3.1.1 has no set", 92, 236, Emode_EN, 2.53e-8f, "", 1, {}},
        {"CF252S whatever the source",
         98,
         252,
         Emode_GS,
         0.0f,
         "",
         2,
         {"CF252S / ENDF B VII from 66 legend"}},
        {"CM248F, its ENDF/B-VI set", 96, 249, Emode_EN, 0.5f, "", 3, {"CM248F / ENDF B VI from 66 legend"}},
        {"AM242T, JEFF-3.1.1 set of Am-242m absent", 95, 243, Emode_EN, 0.0f, "", 1, {}},
        {"U238HE, JEFF-3.3", 92, 239, Emode_EN, 14.0f, "", 2, {"U238HE / JEFF 3.3 from 50 legend"}},
        {"EM with in/U235F.dat",
         92,
         236,
         Emode_EM,
         0.0f,
         "in/U235F.dat",
         0,
         {"U235F / ENDF B VII from 66 legend"}},
        {"EM with in/u235f.dat", 92, 236, Emode_EM, 0.0f, "in/u235f.dat", 0, {}},
        {"92/240 thermal has no block", 92, 240, Emode_EN, 2.53e-8f, "", 2, {}},
        {"U235 between the energy classes", 92, 236, Emode_EN, 0.1f, "", 0, {}},
    };
    Record();
    for (const Display_Case& c : cases) {
        SCOPED_TRACE(c.what);
        System(c.Z, c.A, c.Emode, c.Energy, c.file);
        run::Run.I_Compare = c.I_Compare;
        EXPECT_EQ(Plots(), c.plots);
        EXPECT_EQ(Cmp.XML_Chi_Pass, 0);
    }
}

TEST_F(ComparisonPassTest, Standard_Comparison_Plots_Compares_And_Labels_In_That_Order) {
    Record();
    System(98, 252, run::Emode_GS, 0.0f);
    Model_From("CF252S_APOST_ENDF7");
    Comparison_Pass();
    // The set is plotted under its full name "ENDF B VII" while the chi is captioned with the
    // short "ENDF". The value is 1 because Model_From has placed the yields to give that result
    // against this very set.
    EXPECT_EQ(steps, (std::vector<std::string>{"head", "plot CF252S / ENDF B VII from 66 legend",
                                               "chi ENDF 1", "tail"}));
    EXPECT_EQ(Cmp.Chi_1, 1.0f);
    EXPECT_EQ(Cmp.Chi_3, 0.0f);
    EXPECT_TRUE(output::Display.Screen_On);
    // U238S is captioned with the whole source name.
    System(92, 238, run::Emode_GS, 0.0f);
    steps.clear();
    Comparison_Pass();
    // This has to be an ASSERT: with fewer steps the next line would read past the end of the
    // vector.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_TRUE(steps[2].starts_with("chi ENDF B VII ")) << steps[2];
}

TEST_F(ComparisonPassTest, A_Pass_Starts_From_Zero_And_A_Missing_Set_Leaves_The_Results_As_They_Are) {
    System(92, 236, run::Emode_EN, 2.53e-8f);
    // The values 5 and 6 are leftovers that no step of this pass would produce. Finding 0
    // afterwards shows both halves of the rule: the pass clears the results at its start, and the
    // missing set writes nothing over them.
    Cmp.Chi_1 = 5.0f;
    Cmp.Chi_3 = 6.0f;
    run::Run.I_Compare = 1;  // the JEFF-3.1.1 set of U235T is not built in
    Comparison_Pass();
    EXPECT_EQ(Cmp.Chi_1, 0.0f);
    EXPECT_EQ(Cmp.Chi_3, 0.0f);
}

TEST_F(ComparisonPassTest, Only_The_Interactive_Program_Or_The_First_Batch_Process_Writes_Graph_Output) {
    Record();
    System(98, 252, run::Emode_GS, 0.0f);
    for (const int64_t thread : {0, 1, 2}) {
        SCOPED_TRACE(thread);
        run::Run.I_thread = thread;
        // Screen_On is put back before each pass, so that a true value afterwards can only have
        // been set by the pass for processes 0 and 1, and process 2 must leave it false.
        output::Display.Screen_On = false;
        steps.clear();
        Comparison_Pass();
        EXPECT_EQ(output::Display.Grf_On, thread <= 1 ? 1 : 0);
        EXPECT_EQ(output::Display.Screen_On, thread <= 1);
        EXPECT_EQ(steps.size(), thread <= 1 ? 4u : 0u);
    }
    // The set is compared all the same.
    EXPECT_TRUE(std::isnan(Cmp.Chi_1));
}

TEST_F(ComparisonPassTest, Fit_Pass_Runs_The_Selected_Terms_Of_Matching_Blocks_With_The_Screen_Off) {
    Record();
    run::Run.Fit_Mode = true;
    run::Run.Fit_List = "ZVSAPOST";  // contains APOST: selects the APOST terms too
    System(92, 236, run::Emode_EN, 2.53e-8f);
    run::Run.I_Compare = 2;
    Comparison_Pass();
    // The standard comparison of the chosen source comes first, inside the open fit log. The terms
    // follow for both APOST sets, whatever I_Compare says, each with its weight behind the "x".
    // The graph output ends before the log is closed.
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "head", "log open", "plot U235T / JEFF 3.3 from 56 legend", "chi JEFF nan",
                         "term U235T APOST U235T_APOST_JEFF33 x10", "term U235T APOST U235T_APOST_LOH x10",
                         "term U235T ZVSAPOST U235T_ZVSAPOST x1", "tail", "log close"}));
    EXPECT_FALSE(output::Display.Screen_On);

    // A later process writes no graph output but keeps its fit log.
    run::Run.I_thread = 2;
    // The list names NUBAR first, yet ZEO is expected first: the terms run in the order of the
    // block, and the list merely selects them.
    run::Run.Fit_List = "NUBAR,ZEO";
    steps.clear();
    Comparison_Pass();
    EXPECT_EQ(steps, (std::vector<std::string>{"log open", "term U235T ZEO U235T_Zeo x1",
                                               "term U235T NUBAR U235T_NUBAR x10", "log close"}));
}

struct Window_Case {
    int64_t A;
    float Energy;
    std::vector<std::string> terms;
};

TEST_F(ComparisonPassTest, Bi_Windows_Compare_Bi205_In_Single_And_Bi209_In_Double_Precision) {
    Record();
    run::Run.Fit_Mode = true;
    run::Run.Fit_List = "MODES";
    run::Run.I_thread = 2;
    const std::string b209_28 = "term BI209_28.5 MODES BI209_28_5MeV_MODES x1";
    const std::string b209_31 = "term BI209_31.7 MODES BI209_31_7MeV_MODES x1";
    // A window is open below a distance of 2 from its centre, edges excluded. At 30.5 the distance
    // to 28.5 is exactly 2 and drops out, while 31.7 is 1.2 away and stays; at 26.5 neither is
    // left.
    const std::vector<Window_Case> cases = {
        {209, 30.0f, {b209_28, b209_31}},
        // 31.7 - 29.7f is 1.99999924 in double (inside); in single it would be exactly 2.
        {209, 29.7f, {b209_28, b209_31}},
        {209, 30.5f, {b209_31}},
        {209, 26.6f, {b209_28}},
        {209, 26.5f, {}},
        {209, 33.8f, {}},
        // Bi205: |Energy - E0| < 2 with E0 22, 26, 31; 24 lies on the edges of two windows.
        {205, 24.0f, {}},
        {205, 23.9f, {"term BI205_22 MODES BI205_22MeV_MODES x1"}},
        {205, 29.5f, {"term BI205_31 MODES BI205_31MeV_MODES x1"}},
    };
    for (const Window_Case& c : cases) {
        SCOPED_TRACE(support::Text_Of(c.A) + " at " + support::Text_Of(c.Energy));
        System(83, c.A, run::Emode_GS, c.Energy);
        steps.clear();
        Comparison_Pass();
        // The log is opened and closed even when no window matches, so a case with an empty term
        // list still expects two steps.
        std::vector<std::string> expected = {"log open"};
        expected.insert(expected.end(), c.terms.begin(), c.terms.end());
        expected.push_back("log close");
        EXPECT_EQ(steps, expected);
    }
}

TEST_F(ComparisonPassTest, Energy_Classes_At_Their_Edges) {
    struct Edge {
        int64_t Z, A, Emode;
        float Energy;
        bool match;
    };
    // Label of the block that the case should or should not run: the first of the system.
    const std::vector<std::pair<std::string, Edge>> cases = {
        {"U235T", {92, 236, run::Emode_EN, 0.05f, true}},  // 0.05f <= 0.05f in single precision
        {"U235T", {92, 236, run::Emode_EN, 0.0500001f, false}},
        {"U235F", {92, 236, run::Emode_EN, 0.4f, true}},
        {"U235F", {92, 236, run::Emode_EN, 2.0f, true}},
        {"U235F", {92, 236, run::Emode_EN, 2.0000002f, false}},
        {"U235HE", {92, 236, run::Emode_EN, 13.5f, true}},
        {"U235HE", {92, 236, run::Emode_EN, 14.5f, true}},
        {"U235HE", {92, 236, run::Emode_ES, 14.0f, false}},
        {"CF252S", {98, 252, run::Emode_GS, 0.0f, true}},
        {"CF252S", {98, 252, run::Emode_GS, 1e-30f, false}},
        {"U232em", {92, 232, run::Emode_GS, 11.0001f, true}},
        {"U232em", {92, 232, run::Emode_GS, 11.0f, false}},
        {"Hg180", {80, 180, run::Emode_GS, 1.5f, true}},
        {"At213", {85, 213, run::Emode_EB, 10.0f, true}},
        {"Pa233", {91, 233, run::Emode_EP, 28.5f, true}},
        {"Pa233", {91, 233, run::Emode_EN, 28.0f, false}},
    };
    for (const auto& [label, e] : cases) {
        SCOPED_TRACE(label + " at " + support::Text_Of(e.Energy));
        System(e.Z, e.A, e.Emode, e.Energy);
        // The flag stays false when no block bears the label. Each label therefore also occurs in
        // a case that must match, which proves its spelling.
        bool ran = false;
        for (const Comparison_Block& block : Comparison_Blocks()) {
            if (block.Label == label) ran = Block_Matches(block);
        }
        EXPECT_EQ(ran, e.match);
    }
}

}  // namespace
}  // namespace zov::compare
