// Double-precision elementary functions that give the same bits on every build.
//
// The C library's double exp, log, pow, sin and cos are not the same code on x86-64 and
// on i386 and differ in the last bit for a small share of arguments; since doubles are
// written with 16 significant digits, such a difference reaches the output files. These
// functions use nothing but IEEE double additions, multiplications and divisions (plus
// exact bit operations), so with SSE2 arithmetic and no contraction they round the same
// way everywhere.
//
// Accuracy: the error is below one unit in the last place (faithful rounding; in most
// cases the result is the correctly rounded one). Special values follow the C library:
// NaN in gives NaN out, overflow gives +inf, underflow gives subnormals and then 0.
// Use them wherever a double result is computed from a double argument; single-precision
// calls (expf, logf, powf) already agree between the builds and stay as they are.
#pragma once

namespace zov::support {

// e^x. +inf above 709.78..., 0 below -745.13..., subnormal results in between.
double Exp_D(double x);
// Natural logarithm. Log_D(0) = -inf, negative x gives NaN, Log_D(+inf) = +inf.
double Log_D(double x);
// x^y with the C library's special cases: y = 0 or x = 1 give 1 (even with a NaN),
// x = 0 gives 0 or inf (signed for odd integral y), x < 0 needs an integral y (else NaN;
// the sign follows the parity of y), |x| = 1 with y = +-inf gives 1, infinities as the
// limits.
double Pow_D(double x, double y);
// Cosine and sine of x in radians. Arguments up to about 1.6e6 in magnitude are reduced
// with pi/2 to 119 bits; beyond that the reduction loses accuracy (the results stay the
// same on every build). +-inf and NaN give NaN.
double Cos_D(double x);
double Sin_D(double x);

}  // namespace zov::support
