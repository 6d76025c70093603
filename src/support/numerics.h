// Single-precision numeric functions shared by the whole program, and the conversions of
// reals to integers. Every function here is pure: no state, no side effect.
//
// Precision: arguments and results are float unless a function says otherwise; where a
// step is computed in double the result is rounded to float once at the end.
#pragma once
#include <cstdint>

namespace zov::support {

// The smaller value: b when a >= b, else a. On equal arguments the second one is
// returned; when either is NaN the comparison fails and a is returned.
inline float Min_S(float a, float b) { return (a >= b) ? b : a; }

// The larger value: b when b >= a, else a. On equal arguments the second one is
// returned; when either is NaN the comparison fails and a is returned.
inline float Max_S(float a, float b) { return (b >= a) ? b : a; }

// Complementary error function: Chebyshev fit evaluated in double, rounded to float.
float Erfc_S(float x);
// Error function, 1 - Erfc_S(x) in single precision.
float Erf_S(float x);
// Hyperbolic tangent; the exponential is only taken of non-positive arguments.
float Tanh_S(float x);
// Decimal logarithm: ln(x) in single precision divided in double by ln 10, rounded to float.
// Log_10(0) = -inf, negative or NaN gives NaN, +inf gives +inf.
float Log_10(float x);
// Largest integral value not above x (magnitudes of 2^23 and more are already integral).
float Floor_S(float x);
// Smallest integral value not below x.
float Ceil_S(float x);
// Smooth step from 0 to 1 of width w around 0.
float Erf_Step(float x, float w);
// Mean of Erf_Step over a bin of width dx centred on x.
float Erf_Bin(float x, float w, float dx);
// Polynomial bump between lo and hi: 1 at the middle, 0 at and within 0.001 of both ends
// and outside.
float Bump4(float x, float lo, float hi);
// x rounded to n significant digits, halves away from zero in magnitude.
// 0 gives 0; NaN gives a NaN with the sign bit clear, +-inf a NaN with the sign bit set.
float Round_Sig(float x, int64_t n);
// An integer near x that prefers even integers with strength e (odd ones for e < 0).
int64_t Round_Even_Odd(float x, float e);
// Number of protons in a pre-fission emission code: the octal digits 2 and 4.
int64_t Count_Protons(uint64_t code);

// ---------------------------------------------------------------- conversions
// A real converted to an integer by assignment: nearest, half to even, in single precision.
// NaN gives INT64_MIN; values beyond the 64-bit range saturate.
int64_t CINT(float x);
// The same in double precision.
int64_t CINT_D(double x);
// Integer part: rounds toward minus infinity (saturating; NaN gives INT64_MIN).
int64_t Int_Part(double x);
// Explicit truncation toward zero (saturating; NaN gives INT64_MIN).
int64_t Trunc_Int(double x);
// The one conversion of a real into an array index: nearest, half to even. Returns false
// (out untouched) for NaN, infinity or a magnitude beyond 2^53, so such a value never
// becomes an index.
bool Index_Of(double x, int64_t& out);

}  // namespace zov::support
