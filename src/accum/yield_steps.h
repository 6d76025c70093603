// Steps on the yield accumulators that later stages of a calculation run: the sums of the
// yields over perturbed parameter sets with their evaluation into standard deviations, and
// the normalisation of the isobaric yields in place.
#pragma once
#include <cstdint>

#include "accum/accumulators.h"

namespace zov::accum {

// Standard deviation from the sum s1 and the sum of squares s2 of n values (double):
// sqrt((s2 - s1^2 / n) / (n - 1)); 0 for fewer than two values and for a variance below 0
// (or not a number).
double Deviation(double s1, double s2, double n);

// After a perturbed calculation: for A = 20..A_CN-20 and Z = 10..Z_CN-10 (compound nucleus
// as entered) every positive yield y of ZISOPOST is added to d_ZISOPOST at k = 1 and y^2
// at k = 2.
void Add_ZISOPOST_Sums(int64_t A_CN, int64_t Z_CN);

// After a perturbed calculation: for every cell of NZPOST's current bounds (N - Z outer,
// Z inner), zero yields included, y is added to d_NZPOST at k = 1 and y^2 at k = 2.
void Add_NZPOST_Sums();

// Nominal calculation: for every cell of the yield array's current bounds, with y the
// nominal yield and n = n_sets: when y > 0, D = sqrt((S2 - S1^2/n) / (n - 1)) from the sums
// is added at k = 0, otherwise y itself; then a value at k = 0 above y or equal to 0 is
// replaced by y. With fewer than two sets, or a variance that rounding makes negative, D is
// 0 (so k = 0 ends as the nominal yield): no NaN reaches the results.
void Evaluate_ZISOPOST_Deviations(int64_t n_sets);
void Evaluate_NZPOST_Deviations(int64_t n_sets);

// Normalisation of ZISOPRE or ZISOPOST in place: S = the sum over A 1..300, Z 1..100 read
// through the bounds (accumulated in single precision); when S > 0 every element within the
// current bounds becomes element / S * Yield_Mode_sel * 200, rounded to single precision and
// stored as a double. When S <= 0 the array stays as it is.
void Normalise_Isobaric_Yields(Acc_array& yields, float Yield_Mode_sel);

}  // namespace zov::accum
