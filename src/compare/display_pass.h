// The display and graph-file part of a comparison pass with graph output (output::Display
// .Grf_On 1): the head that opens the graphics window and the graph file
// GRAF/<Run_Name_E>_Apost.grf and draws the axes and the calculated yields, the tail that
// closes the file, and the graph files of the fit terms (_Apre.grf, _Zpost.grf).
//
// Graph file of a pass (lines end with LF; numbers in 14-column zones):
//   1  Plot_Title
//   2  "C: " + Output_Time as "dd.mm.yyyy, hh:mm:ss"
//   3  "X: Post-neutron mass"
//   4  "Y: Yield / %"
//   5  "P: SCALING(0.6) SYMBOL(2)"
//   6  "H: X Y(ZOV),NTR11 DY+-"
//   with the screen on, per shown mass A: A, APOST(A), d_APOST(0, A); then per channel 0..7
//   "H: X Y(ZOV),LTG0" and per shown mass A: A, AMPOST(channel, A);
//   then the series of the data sets and the chi-square labels (output/data_set_display.h).
// A mass is shown where its yield exceeds the lower end of the plot: 10^Y_min on the
// logarithmic display, 0 on the linear one.
#pragma once

#include <cstdint>
#include <string>

namespace zov::compare {

// ---- state of the display passes (program run)
struct Display_Pass_State {
    // "ZOV " Version ": Mass yields for Z=" Z_CN ", A=" A_CN and the energy part; formed when
    // the screen is on, kept otherwise (empty until first formed), so a fit pass writes the
    // title of the last display of the program run.
    std::string Plot_Title;
    // Plot range of the current pass: mass numbers X_min..X_max (X_max = X_min + 110), yields
    // Y_min..Y_max (decimal logarithms of percent on the logarithmic display, percent on the
    // linear one). Single precision.
    int64_t X_min = 0;
    int64_t X_max = 0;
    float Y_min = 0.0f;
    float Y_max = 0.0f;
};

inline Display_Pass_State Plot;

// The title of the current system (run::Run): for Emode 0 ", E* over Eb = ", for 1 ", E* = ",
// for 2 " (CN), En = " followed by the energy ("%.7g") and " MeV"; nothing for other options.
std::string Form_Plot_Title();

// The plot range for the current calculation and output::Display.Log_Scale: X_min =
// 10 (CINT(A_CN / 2) div 10) - 50 (halves to even, in double), X_max = X_min + 110; on the
// logarithmic scale Y_min -3.3 when the last excitation-energy bin had at least 900,000
// events, else -2.3, and Y_max 1.3; on the linear scale 0 and 14.
void Set_Plot_Range();

// Head of a pass with graph output. With the screen on: the title, the window (opened or, when
// open, cleared and retitled), black on white, cleared; axis labels, the viewport (50, 20) to
// (480, 300) in 0xFFFFFF96 framed in black, world coordinates, grid lines, the calculated
// yields (red discs and uncertainty lines) and channel curves (green). In every case: the
// graph file on a free number (output::Display.Fnum_Grf) with lines 1 to 6 and, with the
// screen on, the model and channel sections; on the console " " and "    nu-bar = " with
// Nubar rounded to 4 digits.
void Display_Head();

// End of a pass with graph output: the graph file is closed, the window shows what the pass
// drew, and the text cursor goes to row 45.
void Display_Tail();

// Gives the comparison pass its display steps (head, data sets, chi-square labels, tail).
void Install_Display();

// The graph files of the fit terms: closes the graph file of the pass and opens, under the
// same number, GRAF/<Run_Name_E>_Apre.grf or _Zpost.grf with its head
//   Plot_Title; "X: Apre" or "X: Fragment Z"; "Y: Yield / %"; "P: SCALING(0.6) SYMBOL(2)";
//   "H: X  Y(Data),LT7  DY  Y(ZOV),LRT11  ".
// What the pass writes afterwards goes into that file; the tail closes it.
enum class Term_Graph { Apre, Zpost };
void Open_Term_Graph_File(Term_Graph kind);

// One data line of such a file: i, Y, dY (single precision) and the calculated value (double).
void Term_Graph_Line(int64_t i, float Y, float dY, double calculated);

}  // namespace zov::compare
