/*
 * Walks the comparison blocks for the current calculation and leaves the chi-square results in the
 * shared state Cmp. Matching blocks run their data sets first, then any selected fit terms;
 * display and fit work goes through optional hooks, which are tested before each call.
 */
#include "compare/comparison_pass.h"

#include <string>

#include "output/chi_square.h"
#include "output/display_state.h"
#include "run/run_state.h"
#include "support/table_reader.h"

namespace zov::compare {

namespace {

bool Graph_Output() {
    return output::Display.Grf_On == 1;
}

void Standard_Comparison(const Block_Set& set) {
    // A missing table would read as zeros: a set the data lack is not compared at all.
    if (!support::Table_Exists(set.Name)) return;
    if (Graph_Output() && Hooks.Plot_Data_Set) {
        support::Data_Reader.Restore(set.Name);
        Hooks.Plot_Data_Set(set.System_Label, set.Set_Label, 1, 1);
    }
    // The plot step reads from the same reader, so the set is positioned anew for the comparison.
    support::Data_Reader.Restore(set.Name);
    output::ChiSqr_vs_Data(Cmp.Chi_1, Cmp.Chi_3);
    if (Graph_Output() && Hooks.Show_ChiSqr) Hooks.Show_ChiSqr(set.Caption_Label, Cmp.Chi_1);
}

void Run_Block(const Comparison_Block& block) {
    const bool one_set = block.Sets.size() == 1;
    for (const Block_Set& set : block.Sets) {
        const bool own_source = run::Run.I_Compare == set.Source;
        // Outside the chi-square section a lone set is compared whatever source is chosen; several
        // sets need I_Compare to pick one.
        if (own_source || (one_set && Cmp.XML_Chi_Pass != 1)) Standard_Comparison(set);
    }
    if (!run::Run.Fit_Mode || Cmp.XML_Chi_Pass == 1 || !Hooks.Fit_Term_Step) return;
    for (const Fit_Term& term : block.Terms) {
        if (run::Run.Fit_List.find(term.Key) != std::string::npos) Hooks.Fit_Term_Step(block, term);
    }
}

}  // namespace

void Comparison_Pass() {
    const bool fit = run::Run.Fit_Mode;
    // Set first, since Graph_Output reads it throughout the pass; a thread number above 1 gets no
    // graph output.
    output::Display.Grf_On = (Cmp.XML_Chi_Pass == 0 && run::Run.I_thread <= 1) ? 1 : 0;
    if (Graph_Output()) {
        output::Display.Screen_On = !fit;
        if (Hooks.Display_Head) Hooks.Display_Head();
    }
    if (fit && Hooks.Fit_Log_Open) Hooks.Fit_Log_Open();

    // Clears the previous calculation's values, so a pass without a comparison leaves 0.
    Cmp.Chi_1 = 0.0f;
    Cmp.Chi_3 = 0.0f;
    for (const Comparison_Block& block : Comparison_Blocks()) {
        if (Block_Matches(block)) Run_Block(block);
    }

    if (Graph_Output() && Hooks.Display_Tail) Hooks.Display_Tail();
    if (fit && Hooks.Fit_Log_Close) Hooks.Fit_Log_Close();
}

}  // namespace zov::compare
