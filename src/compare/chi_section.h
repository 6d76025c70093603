// The chi-square section of the results file: the reduced chi-square of the calculated
// post-neutron mass yields against the built-in data of each data source, first with the
// uncertainties of the data, then (uncertainty analysis) with the calculated ones.
#pragma once

namespace zov::compare {

// Writes the element <CHI_square> to the open results file run::Run.Fnum_Out, for the nominal
// calculation outside fit mode (nothing for a perturbed calculation or in fit mode). Runs the
// comparison pass with XML_Chi_Pass 1 (no display, no graph file) for I_Compare 0, 1, 2 and 3,
// twice: the first half lists each source's Chi_1, the second each source's Chi_3, both only
// for a source whose value is above 0 or NaN (no accepted point; written "nan"). Afterwards
// I_Compare is as before and XML_Chi_Pass is 0; Chi_1 and Chi_3 keep the values of the last pass.
void Write_Chi_Square_Section();

}  // namespace zov::compare
