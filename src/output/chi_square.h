// The reduced chi-square of the calculated post-neutron mass yields against one built-in
// comparison set.
#pragma once

#include <cstdint>

namespace zov::output {

// Yield threshold of the chi-square, in percent: a mass counts only where both the data
// yield and the calculated yield lie above it (as a single-precision number 0.0099999998).
inline constexpr float Yield_min_Chi = 0.01f;

// Reads one array set from the built-in table reader, which the caller has positioned at
// the set's first item: Imin, Imax (integers), Y(Imin..Imax), then dY(Imin..Imax) (single
// precision); it takes exactly 2 + 2 (Imax - Imin + 1) items and leaves the reader on the
// item after dY(Imax).
//
// Over the masses A with APOST(A) > Yield_min_Chi (in double precision) and Y(A) >
// Yield_min_Chi (in single precision), both strict, it forms
//   Chi_1 = mean of ((Y - APOST) / dY)^2,
//   Chi_3 = mean of ((Y - APOST) / d_APOST(0, A))^2, only when Err_Analysis is set (else 0);
// each quotient in double precision rounded to single, squared and summed in single, the sum
// divided by the count in double and rounded to single. A mass whose d_APOST(0, A) is 0 (the
// uncertainty analysis leaves it unset) is left out of the second sum and its count, so
// Chi_3 is never infinite. A mean over no mass is NaN with the sign bit clear. A mass
// outside the bounds of APOST reads 0 and is never counted.
//
// Reads analyzers::Arr.APOST, row 0 of analyzers::Arr.d_APOST (only with Err_Analysis) and
// run::Run.Err_Analysis; writes nothing else, draws nothing.
void ChiSqr_vs_Data(float& Chi_1, float& Chi_3);

// The calculated post-neutron yield APOST(A) and its deviation d_APOST(0, A), in percent;
// 0 outside the arrays' bounds.
double Model_Yield(int64_t A);
double Model_Deviation(int64_t A);

}  // namespace zov::output
