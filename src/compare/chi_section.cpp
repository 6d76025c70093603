/*
 * Writes the chi-square element of the results file by running the comparison pass for each data
 * source and reading the result it leaves in the shared state Cmp. One routine serves both kinds
 * of uncertainty, a member pointer choosing which result it lists. The source number in the run
 * state is changed on the way and restored at the end.
 */
#include "compare/chi_section.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "compare/comparison_pass.h"
#include "output/chi_square.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"

namespace zov::compare {

namespace {

// A result that the section lists: above 0, or NaN (a comparison without an accepted point).
bool Listed(float chi) {
    // NaN fails every ordered comparison, so it needs its own test; 0 is the value each pass
    // starts from.
    return chi > 0.0f || std::isnan(chi);
}

// One half of the section: a pass per data source, each listed result under its heading.
void Section_Half(int64_t file, std::string_view heading, float Compare_State::*result) {
    // The heading waits for the first listed source, so a half without results writes nothing.
    Cmp.Chi_Head_Done = 0;
    for (int64_t source = 0; source <= 3; ++source) {
        run::Run.I_Compare = source;
        Comparison_Pass();
        const float chi = Cmp.*result;
        if (!Listed(chi)) continue;
        if (Cmp.Chi_Head_Done == 0) {
            platform::File_Line(file, " ");
            platform::File_Line(file, heading);
            Cmp.Chi_Head_Done = 1;
        }
        platform::File_Line(file, Source_Heading(source));
        platform::File_Line(file, (support::Line("Chi-square = ") << chi).str());
    }
}

}  // namespace

void Write_Chi_Square_Section() {
    if (run::Run.Fit_Mode || run::Run.Perturbed_Run) return;
    const int64_t file = run::Run.Fnum_Out;
    // Must be set before the halves run: it keeps a block's single set from being listed under all
    // four sources.
    Cmp.XML_Chi_Pass = 1;
    Cmp.I_Compare_Saved = run::Run.I_Compare;

    platform::File_Line(file, "  <CHI_square>");
    platform::File_Line(file, "Reduced CHI_square (ZOV against evaluations and LOHENGRIN experiments)");
    platform::File_Line(file, "FF post-neutron mass distribution");
    platform::File_Line(file, " ");
    platform::File_Line(file, (support::Line("Masses with any yield smaller than ")
                               << output::Yield_min_Chi << "% not included.")
                                  .str());
    Section_Half(file, "Uncertainties taken from evaluation/experiment", &Compare_State::Chi_1);
    Section_Half(file, "Uncertainties taken from ZOV", &Compare_State::Chi_3);
    platform::File_Line(file, "  </CHI_square>");

    run::Run.I_Compare = Cmp.I_Compare_Saved;
    Cmp.XML_Chi_Pass = 0;
}

}  // namespace zov::compare
