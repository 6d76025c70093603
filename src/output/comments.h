// The comments block that ends every calculation's part of the results file: unit and
// normalisation of the yields, the fluctuation of the lowest yields, what the uncertainties
// include (only with the uncertainty analysis) and the shell effects of the symmetric channel.
#pragma once

namespace zov::output {

// Writes the "  <Comments>" ... "  </Comments>" block (13 lines, 23 when run::Run.Err_Analysis
// is on) to the open results file run::Run.Fnum_Out, after what it holds. Fixed text; opens
// and closes nothing.
void Write_Comments();

}  // namespace zov::output
