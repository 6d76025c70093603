// Sums over the perturbed parameter sets of an energy point and their standard deviations.
//
// In the uncertainty mode every perturbed calculation adds its post-neutron mass, element,
// isobaric and nuclide yields and fourteen mean values (neutron and gamma multiplicities and
// energies, Q value, kinetic and excitation energies) to sums (index 1) and sums of squares
// (index 2) of the arrays analyzers::Arr.d_APOST, d_ZPOST, the *_sums arrays and
// accum::Acc.d_ZISOPOST, d_NZPOST, and writes its group into the per-set file
// tmp/<energy-point name>_Single.mvd. The nominal calculation turns the sums into standard
// deviations (index 0), which the results file prints as uncertainties.
#pragma once

namespace zov::stats {

// After the mean-value curves of a perturbed calculation with uncertainty analysis: the sums
// of the yields and mean values, and the set's group in the per-set file.
// Reads: Z_CN, A_CN, I_Set (run::Run); APOST, ZPOST, ZISOPOST, NZPOST and the distributions of
// the mean values.
void Accumulate_Perturbed_Set();

// Nominal calculation with uncertainty analysis, after the covariances: index 0 of every sums
// array becomes the standard deviation over the N_Sets sets; for the yields a deviation that
// is 0 or larger than the nominal yield becomes the yield, and a yield no set had gets its
// own value (A 20..190 and Z 20..70 of d_APOST and d_ZPOST; every cell of d_ZISOPOST and
// d_NZPOST within the bounds of the yields).
void Finish_Perturbed_Sums();

// Step 5 of every calculation, after the mean-value curves: the covariance state re-created;
// then with uncertainty analysis, for a perturbed calculation its sums, for the nominal one
// the covariances, the standard deviations and, for the second system of a pair, the
// matrices between the two systems.
void Uncertainty_Statistics();

}  // namespace zov::stats
