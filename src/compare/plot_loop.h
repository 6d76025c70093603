// The plot loop after a calculation outside fit mode: the comparison of the calculated mass
// yields with the chosen data source on the logarithmic scale, and after the nominal
// calculation of the last energy point of a single system, on ENTER, on the linear scale, then
// the choice of another data source ("Q" leaves the loop).
#pragma once

namespace zov::compare {

// Steps, repeated until one returns:
// 1. Interactively, outside the perturbed calculations: an empty line; then after the first
//    system of a pair "Calculation of the first system finished." (with the display also the
//    two lines about ENTER); else without display the end of the program (Program_Stop 0);
//    else the instructions of the loop.
// 2. Without display: return.
// 3. The display pass on the logarithmic scale (Log_Scale 1).
// 4. Return for two systems, a repeated run, a perturbed calculation or an energy point before
//    the last.
// 5. Wait for an input line (prompt " "); the display pass on the linear scale (Log_Scale 0).
// 6. Read the answer into Answer_End (prompt " "): "q" or "Q" first, or the end of the input,
//    returns; an empty answer repeats with the same source; any other answer sets I_Compare to
//    its leading number (CINT, halves to even; 0 when it begins with none) and repeats.
void Plot_Loop();

}  // namespace zov::compare
