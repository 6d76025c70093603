// The display of one comparison: a built-in data set beside the calculated mass yields
// (Plot_Data_Set) and the label with its chi-square (Show_ChiSqr), each on the screen and as
// lines of the open graph file.
//
// Both act only when output::Display.Grf_On is exactly 1; they draw only while Screen_On is
// on (the graphics window is then open, black on the pass's background, with the world
// coordinates of the mass-yield plot) and take the positions of the logarithmic display when
// Log_Scale is 1, of the linear one otherwise. They write to the file open under Fnum_Grf
// (a write to a number that is not open does nothing) and read run::Run.A_CN.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::output {

// One data set at the position of the built-in table reader (the caller has positioned it at
// the set's Imin), as a series of the graph file and, with the screen on, one error bar per
// mass number and, when Legend_On is non-zero, the legend "black: " + Source_label + " for " +
// System_tag at world (CINT(A_CN / 2 - 10), 1.2 or 13.5). The file gets the lines
//   "W: " Source_label " for " System_tag " / XREL(0.1) yrel(0.8)"
//   "H:  X  Y(" Source_label "),NT7  DY+-"
// and per mass i = Imin, Imin + Mass_Step, ... up to Imax the line i, Y(i), dY(i) (integer and
// two single-precision values in 14-column zones). It reads Imin, Imax, the yields of those
// masses ((Imax - Imin) div Mass_Step + 1 of them) and as many uncertainties, nothing more;
// with Imax < Imin only the two bounds (and no point). A set measured at every second mass
// (Hg180_APRE) is read with Mass_Step 2, every other set with 1. With Grf_On other than 1 it
// reads, draws and writes nothing.
void Plot_Data_Set(std::string_view System_tag, std::string_view Source_label, int64_t Legend_On,
                   int64_t Mass_Step = 1);

// The chi-square label of a comparison: with the screen on, three texts at world x = 10
// (CINT(A_CN / 2) div 10) - 50 and y = 1.12, 0.96, 0.82 (logarithmic) or 13.4, 12.9, 12.4:
// "Chi-sqr=" + the number, "(ZOV-" + label + ",", " Yields>0.01%)"; in the graph file the line
//   "W: Chi-sqr=" number "(ZOV-" label "," " Yields>0.01%) / XREL(0.1) YREL(0.85) S(5)".
// The number is Chi_Text(chi).
void Show_ChiSqr(std::string_view label, float chi);

// chi rounded to 2 significant digits (Round_Sig), in the form "%.7g" without a leading
// blank; a NaN (no point compared, or an infinite chi, which the rounding makes a NaN with
// its sign bit set) is "nan".
std::string Chi_Text(float chi);

}  // namespace zov::output
