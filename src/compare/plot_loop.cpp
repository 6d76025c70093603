#include "compare/plot_loop.h"

#include <string>

#include "compare/comparison_pass.h"
#include "output/display_state.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/numerics.h"
#include "support/text.h"

namespace zov::compare {

namespace {

using platform::Console_Line;

void Print_Instructions() {
    Console_Line("ZOV is in the loop for graphic output with the following steps:");
    Console_Line(" 1. The first plot shows the mass yields on logarithmic scale.");
    Console_Line(" 2. Press 'ENTER' to proceed to linear scale.");
    Console_Line(" 3. Enter a number to chose other data for new plot:");
    Console_Line("               ENDF/B-VII(0), JEFF3.1.1(1), JEFF3.3(2), LOHENGRIN(3)");
    Console_Line("               and press 'ENTER',");
    Console_Line("    or enter 'Q' and press 'ENTER' to leave the plotting loop!");
    Console_Line("Press 'ENTER' to continue!");
    Console_Line("(Focus must be on the graphic window.)");
}

}  // namespace

void Plot_Loop() {
    run::Run_State& r = run::Run;
    for (;;) {
        if (!r.Perturbed_Run && !r.Batch_Mode && !r.Repeat_Run) {
            Console_Line("");
            if (r.I_Sys_Pair == 1 && r.Two_Systems) {
                Console_Line("Calculation of the first system finished.");
                if (r.Plot_On) {
                    Console_Line("Press 'ENTER' to calculate the second system!");
                    Console_Line("(Focus must be on graphic window.)");
                }
            } else if (!r.Plot_On) {
                // An interactive run without display ends after its last nominal calculation.
                throw platform::Program_Stop{0, ""};
            } else {
                Print_Instructions();
            }
        }
        if (!r.Plot_On) return;

        output::Display.Log_Scale = 1;
        Comparison_Pass();
        if (r.Two_Systems || r.Repeat_Run) return;
        if (!(r.I_Energy == r.N_Energies && !r.Perturbed_Run)) return;

        // ENTER (its text is not used; at the end of the input the wait returns at once).
        std::string enter;
        platform::Console_Read_Line(" ", enter);
        output::Display.Log_Scale = 0;
        Comparison_Pass();

        // At the end of the input the loop is left as after "Q", so the run goes on.
        if (!platform::Console_Read_Line(" ", r.Answer_End)) return;
        if (r.Answer_End.empty()) continue;
        if (r.Answer_End[0] == 'q' || r.Answer_End[0] == 'Q') return;
        r.I_Compare = support::CINT(static_cast<float>(support::Val(r.Answer_End)));
    }
}

}  // namespace zov::compare
