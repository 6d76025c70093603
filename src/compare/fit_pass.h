// The fit pass: after every calculation in fit mode the comparison pass runs with the screen
// off and adds, for every matching comparison block, the weighted chi-square of each fit term
// whose key occurs in the fit selection run::Run.Fit_List. Every term is written into the fit
// log tmp/Fitlog<I_thread>.dat of the process; the total of a fit iteration is
// run::Run.Chisqr_Fit_present, which the fit bookkeeping at the head of the next iteration
// compares with Chisqr_Fit_min.
//
// Fit log of one pass (lines end with LF; ";" joins items, "," pads to the next 14-column zone;
// numbers in the plain single-precision form unless said otherwise):
//   at the first calculation of an iteration the head: " "; in iteration 1 the star lines with
//   "' Calculation started on " Output_Time and, when Fitpar.dat gave a best value, the start
//   value with "from Fitpar.dat (best value of previous fit)."; in iteration 2 the start value
//   "from first calculation of present fit." when the first total had to be taken; then
//   "New set of fit parameters #" I_Fit_Set ", D_Par_Fac = " D_Par_Fac, and Output_Time;
//   then one line per selected term, in block order, e.g.
//     "U235T (APOST,JEFF 3.3): Chisqr = " 10 Chi_1 "(/10)"
//     "CF252S (NUBAR): Chisqr = " Chi_Sum , "exp:" value , "ZOV:" Nubar
//   with the tables of the ZPOST, ZVSAPOST and MODES terms before their lines.
// The value written is the term as it enters the total (weighted), in single precision; a
// value that is not finite is written "nan" or "inf" and added as it is, so the total of the
// iteration is not finite and can never count as an improvement. A term whose data set the
// build lacks, and a scalar term whose uncertainty is 0, write why they are left out and add
// nothing.
#pragma once

#include <cstdint>

#include "compare/comparison_blocks.h"

namespace zov::compare {

// ---- state of the fit pass (cycle: reset at the head of every cycle)
struct Fit_State {
    double Chi_Sum = 0.0;     // double: chi-square of the current array or scalar term
    int64_t Chi_Print = 2;    // print level: above 1 the tables of the ZPOST and ZVSAPOST terms
                              //   and the table headings are written (MODES lines always)
    int64_t Fnum_Fitlog = 0;  // file number of the fit log while a pass runs (0: none open)
};

inline Fit_State Fit;

// Head of a cycle: the fit state takes its start values.
void Reset_Fit_Cycle();

// Gives the comparison pass its fit steps: the fit log's open with its head, the fit terms,
// the end of the pass (line ends of the graph files, close of the fit log).
void Install_Fit_Hooks();

// The fit pass for the calculation that has just ended (fit mode): the comparison pass with
// XML_Chi_Pass 0 and its fit steps. Graph files only in the process numbered 1 (as every
// comparison pass with graph output); the fit log in every process.
void Fit_Pass();

// The fit steps of the comparison pass, as Install_Fit_Hooks hands them over:
// Opens the fit log for appending; at the first calculation of an iteration (Fit_First) it
// writes the head, clears Fit_First and sets Chisqr_Fit_present to 0.
void Fit_Log_Open();
// One selected fit term of a matching block: its chi-square, its share of the total and its
// line (and table) in the fit log.
void Fit_Term_Step(const Comparison_Block& block, const Fit_Term& term);
// End of the pass: with graph output the line ends of the files in GRAF become CR LF
// ("cd GRAF/ && todos *", its exit status is not used); the fit log is closed.
void Fit_Pass_End();

}  // namespace zov::compare
