// The plot loop: its instructions, the display passes on the logarithmic and the linear scale,
// the choice of the data source, and the ends of the loop (Q, end of input, the cases that
// show only one pass or none).
#include "compare/plot_loop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compare/comparison_pass.h"
#include "output/display_state.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/line_writer.h"

namespace zov::compare {
namespace {

const std::string Instructions =
    "\n"
    "ZOV is in the loop for graphic output with the following steps:\n"
    " 1. The first plot shows the mass yields on logarithmic scale.\n"
    " 2. Press 'ENTER' to proceed to linear scale.\n"
    " 3. Enter a number to chose other data for new plot:\n"
    "               ENDF/B-VII(0), JEFF3.1.1(1), JEFF3.3(2), LOHENGRIN(3)\n"
    "               and press 'ENTER',\n"
    "    or enter 'Q' and press 'ENTER' to leave the plotting loop!\n"
    "Press 'ENTER' to continue!\n"
    "(Focus must be on the graphic window.)\n";

class Plot_Loop_Test : public ::testing::Test {
  protected:
    void SetUp() override {
        run::Run = run::Run_State{};
        run::Run.I_Energy = run::Run.N_Energies = 1;
        output::Display = output::Display_State{};
        // Every display pass leaves its scale and data source in the console.
        Hooks.Display_Head = [] {
            platform::Console_Write(std::string("[") + (output::Display.Log_Scale == 1 ? "log" : "lin") +
                                    support::Text_Of(run::Run.I_Compare) + "]");
        };
    }
    void TearDown() override {
        platform::Console_Use_Real();
        Hooks = Pass_Hooks{};
        output::Display = output::Display_State{};
        run::Run = run::Run_State{};
    }
    // Runs the loop on the answers; its console text, and the stop that ended it, if any.
    std::string Loop(std::vector<std::string> answers,
                     std::optional<platform::Program_Stop>* stop = nullptr) {
        platform::Console_Use_Script(std::move(answers));
        try {
            Plot_Loop();
        } catch (const platform::Program_Stop& s) {
            if (stop) *stop = s;
        }
        return platform::Console_Captured();
    }
};

TEST_F(Plot_Loop_Test, Log_Then_Linear_Then_The_Choice_Of_Another_Source) {
    const std::string out = Loop({"", "1", "", "", "", "q", "never read"});
    // " " is the prompt of both waits; the answers themselves are not echoed.
    EXPECT_EQ(out, Instructions + "[log2] [lin2] " + Instructions + "[log1] [lin1] " + Instructions +
                       "[log1] [lin1] ");
    EXPECT_EQ(run::Run.I_Compare, 1);
    EXPECT_EQ(run::Run.Answer_End, "q");
    EXPECT_EQ(platform::Console_Script_Left(), 1u);
}

TEST_F(Plot_Loop_Test, An_Answer_Is_Taken_As_The_CINT_Of_Its_Leading_Number) {
    const struct {
        const char* answer;
        int64_t source;
    } cases[] = {{"abc", 0}, {"2.5", 2}, {"3.5", 4}, {" 3,1", 3}, {"7", 7}, {"-1", -1}};
    for (const auto& c : cases) {
        run::Run.I_Compare = 2;
        const std::string out = Loop({"", c.answer, "", "Q"});
        EXPECT_EQ(run::Run.I_Compare, c.source) << c.answer;
        EXPECT_NE(out.find("[log" + support::Text_Of(c.source) + "]"), std::string::npos) << c.answer;
    }
}

TEST_F(Plot_Loop_Test, End_Of_Input_Shows_Both_Scales_And_Leaves_The_Loop) {
    EXPECT_EQ(Loop({}), Instructions + "[log2] [lin2] ");
    EXPECT_EQ(Loop({""}), Instructions + "[log2] [lin2] ");
}

TEST_F(Plot_Loop_Test, Only_The_Logarithmic_Pass_Before_The_Last_Point_In_Perturbed_Runs_And_For_Pairs) {
    // An energy point before the last.
    run::Run.I_Energy = 1;
    run::Run.N_Energies = 2;
    EXPECT_EQ(Loop({"x"}), Instructions + "[log2]");
    // A calculation with perturbed parameters: no instructions either.
    run::Run.N_Energies = 1;
    run::Run.Perturbed_Run = true;
    EXPECT_EQ(Loop({"x"}), "[log2]");
    // The first member of a pair: its own lines, then the logarithmic pass only.
    run::Run.Perturbed_Run = false;
    run::Run.Two_Systems = true;
    run::Run.I_Sys_Pair = 1;
    EXPECT_EQ(Loop({"x"}),
              "\nCalculation of the first system finished.\nPress 'ENTER' to calculate the second system!\n"
              "(Focus must be on graphic window.)\n[log2]");
    // Batch mode prints nothing and reads the two answers at the last point.
    run::Run.Two_Systems = false;
    run::Run.Batch_Mode = true;
    EXPECT_EQ(Loop({"", "Q"}), "[log2] [lin2] ");
    EXPECT_EQ(platform::Console_Script_Left(), 0u);
}

TEST_F(Plot_Loop_Test, Without_Display_An_Interactive_Run_Ends_After_The_Blank_Line) {
    run::Run.Plot_On = false;
    std::optional<platform::Program_Stop> stop;
    EXPECT_EQ(Loop({"x"}, &stop), "\n");
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->exit_status, 0);
    // The first member of a pair goes on (without the lines about ENTER), batch mode too.
    run::Run.Two_Systems = true;
    run::Run.I_Sys_Pair = 1;
    stop.reset();
    EXPECT_EQ(Loop({"x"}, &stop), "\nCalculation of the first system finished.\n");
    EXPECT_FALSE(stop);
    run::Run.Two_Systems = false;
    run::Run.Batch_Mode = true;
    EXPECT_EQ(Loop({"x"}, &stop), "");
    EXPECT_FALSE(stop);
}

}  // namespace
}  // namespace zov::compare
