// Cumulative yields: the sums of Ycumu_NZI over the perturbed parameter sets of an energy
// point with their standard deviations, the nuclide totals ZISOCUMU, the <Cumu> element of
// the results file with the matrices of an uncertainty run, the end of <Delayed>, and the
// per-set sections "*AZcumu*" and "*AZIcumu*" of tmp/<energy-point name>_Single.mvd.
//
// Ycumu_NZI_sums (double, [k 0..2, N 0..250, Z 0..120, I 0..3]): k = 1 sum, 2 sum of squares
// of Ycumu_NZI over the calculations, 0 the standard deviation from the last perturbed
// calculation on; states 0..2, N 10..190, Z 10..90. The run on externally given yields
// leaves the sums, the per-set file and the matrices alone.
#pragma once

#include <cstdint>
#include <string>

namespace zov::decay {

// The per-set file of the energy point and the deviations file of the run (a pair).
std::string Single_MVD_File();
std::string Pair_MVD_File();

// All of Ycumu_NZI_sums set to 0 (the first perturbed calculation of an energy point).
void Clear_Cumulative_Sums();

// After the beta-plus pass: Ycumu_NZI added to the sums, and in the last perturbed
// calculation the standard deviations (the current yield where the sum is 0; a deviation of
// 0 or above the yield becomes the yield).
void Add_Cumulative_Sums();

// Nuclide totals, the <Cumu> element (rows A 20..A_CN-20, Z 10..Z_CN-10 with
// 10 < N < N_fis - 10, states 0..2), the closing of <Delayed>, and the per-set sections of a
// perturbed calculation. N_fis: the neutron number of the fissioning nucleus at fission.
void Publish_Cumulative_Yields(int64_t N_fis);

}  // namespace zov::decay
