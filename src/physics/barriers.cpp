/*
 * Evaluates fitted formulas for fission barriers, stiffness against mass asymmetry, channel yields
 * and the saddle-to-scission gain. The stiffness variants build an argument from a fissility and a
 * rotation term, then take the smaller of a rising and a falling power law. BFTF forms a
 * macroscopic barrier and adds what its option selects; the two split functions call it and lower
 * the result for opposite signs of one fitted term.
 */
#include "physics/barriers.h"

#include <cmath>

#include "physics/masses.h"
#include "platform/console.h"
#include "support/numerics.h"
#include "support/portable_math.h"

namespace zov::physics {

using support::CINT;
using support::Max_S;
using support::Min_S;

// The denominator equals 1 + exp(E/T2 - E/T1), so with T1 < T2 the yield follows exp(E/T2 -
// E_ref/0.4) far above the barrier and exp(E/T1 - E_ref/0.4) far below it.
float Mode_Yield(float E, float E_ref, float T1, float T2) {
    const float x = E / T1 - E_ref / 0.4f;
    if (x < -50.0f) return 0.0f;
    const double numerator = support::Exp_D(double(E) / double(T2) - double(E_ref) / 0.4);
    const float denominator = 1.0f + std::exp(-E / (T2 * T1 / (T2 - T1)));
    const float Y = float(numerator / double(denominator));
    return Max_S(Y, 0.0f);
}

// A power law, (x/2.3)^4.58 e^-9.05, which needs x > 0 for the logarithm. It crosses Stiff_Fall
// near x = 33.9; below that point this branch is the smaller.
float Stiff_Rise(float x) {
    return float(support::Exp_D(4.58 * support::Log_D(double(x) / 2.3) - 9.05));
}

float Stiff_Fall(float x) {
    return float(support::Exp_D(12.08 - 3.27 * support::Log_D(double(x) / 2.3)));
}

namespace {

// 600 L^2 / A^(7/3): the rotational part of the stiffness argument (exponent in double).
double Rotation_Term(float A, float L) {
    return double(600.0f * L * L) / support::Pow_D(double(A), 2.3333333333333335);
}

// (1 - c2 I^2) Z^2 / A with I = (A - 2Z)/A.
float Fissility_Term(float Z, float A, float c2) {
    const float I = (A - 2.0f * Z) / A;
    return (1.0f - c2 * I * I) * (Z * Z) / A;
}

// x of the separation-energy variants: rotation plus x0, lifted to 32.4 + 0.1 x below 36.
float Sep_Argument(float A, float L, float x0) {
    float x = float(Rotation_Term(A, L) + double(x0));
    // Both forms give 36 at x = 36, so the lift makes no step; x = 20 becomes 34.4.
    if (x < 36.0f) x = 32.4f + 0.1f * x;
    return x;
}

}  // namespace

float Asym_Curv_Rot(float Z, float A, float L, float c2) {
    const float I0 = 0.19469027f;
    // At I = I0 the division cancels the c2 factor and leaves Z^2/A.
    const float x = float(Rotation_Term(A, L) + double(Fissility_Term(Z, A, c2) / (1.0f - c2 * I0 * I0)));
    return Min_S(Stiff_Rise(x), Stiff_Fall(x));
}

float Asym_Curv_Sep(float Z, float A, float L, float c2) {
    const float x0 = Fissility_Term(Z, A, c2);
    const float x = Sep_Argument(A, L, x0);
    const float Sn = E_LD(Z, A - 1.0f, 0.0f) - E_LD(Z, A, 0.0f);
    const float Sp = E_LD(Z - 1.0f, A - 1.0f, 0.0f) - E_LD(Z, A, 0.0f);
    // Rotation and lift enter only the rising branch; the falling one takes the bare x0. The
    // exponential is 1 for Sn = Sp and grows with their distance either way.
    return Min_S(Stiff_Rise(x), Stiff_Fall(x0)) * std::exp(0.26f * std::fabs(Sn - Sp));
}

float Asym_Curv_S5(float Z, float A, float L, float c2) {
    const float x0 = Fissility_Term(Z, A, c2);
    const float x = Sep_Argument(A, L, x0);
    return Min_S(Stiff_Rise(x), 2.0f * Stiff_Fall(x0));
}

float E_Saddle_Scission(float Z, float A, float E_shift) {
    return Max_S(0.08f * (Z * Z / std::pow(A, 0.333333f) + E_shift) - 93.0f, 0.0f);
}

namespace {

// The macroscopic barrier S F(X) of the Thomas-Fermi-like systematics.
float B_Macroscopic(float Z, float A) {
    const float N = A - Z;
    const float I = (N - Z) / A;
    const float kappa = 1.9f + (Z - 80.0f) / 75.0f;
    const float asym = 1.0f - kappa * I * I;
    const float S = asym * std::pow(A, 0.666667f);
    const float X = Z * Z / (asym * A);
    // The fitted pieces are tested in this order, starting from 0. X = 30 itself belongs to
    // the linear piece above it, so the barrier there is finite and not zero.
    float F = 0.0f;
    if (X < 30.0f) F = 1e10f;
    if (X > 48.5428f) F = 0.0f;
    if (X >= 30.0f && X < 34.15f) F = 0.595553f - 0.124136f * (X - 34.15f);
    // The cubic meets the linear piece at 34.15, both near 0.5956, and reaches 0 at 48.5428. Z =
    // 92, A = 236 gives X near 39.85, F near 0.131 and a barrier of about 4.5 MeV.
    if (X >= 34.15f && X <= 48.5428f) {
        const float u = 48.5428f - X;
        F = 0.000199749f * (u * u * u);
    }
    return S * F;
}

// The Z-dependent corrections of options 1 to 3, applied one after the other to B.
float Add_Z_Corrections(float B, float Z) {
    const double z = Z;
    // Each term is 0 at its own threshold, so B does not jump there. For Z = 92 the first two add
    // -0.825 + 0.7 = -0.125 MeV.
    if (Z > 86.5f) B = float(double(B) - (0.15 * z - 12.975));
    if (Z > 90.0f) B = float(double(B) + (0.35 * z - 31.499999999999996));
    if (Z > 93.0f) B = float(double(B) + (0.15 * z - 13.95));
    if (Z > 95.0f) B = float(double(B) - (0.25 * z - 23.75));
    return B;
}

}  // namespace

float BFTF(int64_t option, float Z, float A) {
    const int64_t Zi = CINT(Z);
    const int64_t Ai = CINT(A);
    const float B_mac = B_Macroscopic(Z, A);
    switch (option) {
        case 0:
            return B_mac;
        case 1:
            return Add_Z_Corrections(B_mac, Z) - Micro_Corr(Zi, Ai) + 14.0f * E_Pair(Zi, Ai) / 12.0f;
        case 2:
            return Add_Z_Corrections(B_mac, Z) - Shell_Smooth(Zi, Ai);
        case 3:
            return Add_Z_Corrections(B_mac, Z) - Micro_Corr(Zi, Ai);
        case 4:
            return B_mac - Shell_Smooth(Zi, Ai);
        case 5:
            return B_mac - Shell_Smooth(Zi, Ai) + 2.0f * E_Pair(Zi, Ai) / 12.0f;
        case 6:
            return Max_S(B_mac + 2.0f * E_Pair(Zi, Ai) / 12.0f, 0.0f);
        default:
            platform::Console_Line("Undefined option in BFTF");
            return 0.0f;
    }
}

namespace {

// Positive for x between about 1076 and 3292, negative outside: Z = 90, A = 232 gives +0.47 and Z
// = 94, A = 240 gives -0.61.
float Barrier_Split(float Z, float A) {
    const float x = Z * Z * Z / A;
    return -(5.40101f + 1.52531e-6f * (x * x) - 0.00666175f * x);
}

}  // namespace

float BFTF_Corr_Pos(int64_t option, float Z, float A) {
    const float B = BFTF(option, Z, A);
    const float y = Barrier_Split(Z, A);
    return y > 0.0f ? B - y : B;
}

float BFTF_Corr_Neg(int64_t option, float Z, float A) {
    const float B = BFTF(option, Z, A);
    const float y = Barrier_Split(Z, A);
    return y < 0.0f ? B + y : B;
}

}  // namespace zov::physics
