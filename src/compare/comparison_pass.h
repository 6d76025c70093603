// The comparison pass: for the calculation that has just ended it walks the comparison blocks
// in table order and runs every block that matches the calculation: first its standard
// comparisons of post-neutron mass yields with APOST, then, in the fit pass, its fit terms.
// It serves the chi-square section of the results file (XML_Chi_Pass 1), the display of the
// plot loop and the fit pass (Fit_Mode).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "compare/comparison_blocks.h"

namespace zov::compare {

// ---- state of the comparisons (program run; the section keeps XML_Chi_Pass at 0 outside it)
struct Compare_State {
    float Chi_1 = 0.0f;           // single: chi-square of the last standard comparison against the
                                  //   data uncertainties; 0 at the start of every pass
    float Chi_3 = 0.0f;           // single: the same against the calculated deviations d_APOST(0, A);
                                  //   0 without uncertainty analysis and at the start of every pass
    int64_t XML_Chi_Pass = 0;     // 1 while the chi-square section of the results file runs
    int64_t I_Compare_Saved = 0;  // I_Compare at the start of the section, restored at its end
    int64_t Chi_Head_Done = 0;    // the heading of the current half of the section is written
};

inline Compare_State Cmp;

// Steps of the pass that belong to the display and the fit; empty (null) until they are
// built. The graph-output steps run only when output::Display.Grf_On is 1 (so never in the
// chi-square section), the fit steps only in fit mode.
struct Pass_Hooks {
    // Head of a pass with graph output: open the display when Screen_On, head of the graph file.
    std::function<void()> Display_Head;
    // Plot the set at the reader's position (positioned there by the pass) and write it into
    // the graph file: system label, set label, legend flag, mass step of the set's values.
    std::function<void(std::string_view, std::string_view, int64_t, int64_t)> Plot_Data_Set;
    // Show and write the chi-square caption: caption label, chi-square.
    std::function<void(std::string_view, float)> Show_ChiSqr;
    // End of a pass with graph output: close the graph file, in fit mode convert its line ends,
    // move the text cursor to row 45.
    std::function<void()> Display_Tail;
    // Fit pass: open the fit log (with its head at the first calculation of an iteration), one
    // selected fit term of a matching block, close the fit log.
    std::function<void()> Fit_Log_Open;
    std::function<void(const Comparison_Block&, const Fit_Term&)> Fit_Term_Step;
    std::function<void()> Fit_Log_Close;
};

inline Pass_Hooks Hooks;

// The comparison pass for the current calculation (run::Run, the analyzers). Sets Grf_On (and
// Screen_On with graph output), resets Chi_1 and Chi_3 to 0, then runs the matching blocks:
// - a standard comparison of a set: in a block with several sets only the set of source
//   I_Compare; in a block with one set that set always, but in the chi-square section only in
//   the pass of its own source. A set that the built-in data lack is no set: nothing is compared
//   and Chi_1, Chi_3 keep their values. Otherwise the set is plotted (graph output only), compared
//   by ChiSqr_vs_Data into Chi_1 and Chi_3, and labelled with Chi_1 (graph output only);
// - a fit term: only in fit mode outside the section, when its key occurs in Fit_List.
void Comparison_Pass();

}  // namespace zov::compare
