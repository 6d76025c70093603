#include "physics/level_density.h"

#include <cmath>

#include "physics/masses.h"
#include "support/numerics.h"
#include "support/portable_math.h"

namespace zov::physics {

using support::CINT;
using support::Max_S;
using support::Min_S;

float T_Const_Temp(float A, float dU, float f) {
    return f / ((0.057f + 0.00193f * dU) * std::pow(A, 0.6666667f));
}

float T_Fermi_Gas(float E, float A) {
    const float ratio = E / (0.094f * A);
    return ratio > 0.0f ? std::sqrt(ratio) : 0.0f;
}

float LD_Param(float /*Z*/, float A) {
    return 0.078f * A + 0.115f * std::pow(A, 0.6666667f);
}

namespace {

// The density rounded to single precision. Beyond the single-precision range the mantissa is
// rounded to single precision and the exponent kept: the value stays finite instead of becoming
// infinite, and a last-bit difference of the double functions between platforms is rounded
// away there just as within the range.
double Single_Where_Finite(double rho) {
    const float single = float(rho);
    if (std::isfinite(single) || !std::isfinite(rho)) return double(single);
    int exponent = 0;
    const double mantissa = std::frexp(rho, &exponent);
    return std::ldexp(double(float(mantissa)), exponent);
}

// The odd-even part of the ground-state correction that the smoothed shell correction leaves.
double Pairing_Remainder(int64_t Z, int64_t A) {
    return double(Micro_Corr(Z, A)) - double(Shell_Smooth(Z, A));
}

}  // namespace

double Rho_CT(int64_t Z, int64_t A, int64_t f_shell, int64_t f_pair, float E, float /*Tscale*/,
              float /*Econd*/, float /*Etrans*/, float /*x*/) {
    double dU = 0.0;
    if (f_shell == 1) {
        dU = Shell_Smooth(Z, A);
        if (Z > 92) dU += 0.1 * double(Z - 92);
    }
    const double T = 1.0 / ((0.057 + 0.00193 * dU) * support::Pow_D(double(A), 0.6666667));
    double Eeff = double(E) + 24.0 / std::sqrt(double(A));
    if (f_pair == 1) Eeff += Pairing_Remainder(Z, A);
    return Single_Where_Finite(support::Exp_D(Eeff / T) / T);
}

double Rho_FG(int64_t Z, int64_t A, int64_t f_shell, int64_t f_pair, float E, float Tscale, float Econd,
              float Etrans, float x) {
    const double ax = double(LD_Param(float(Z), float(A))) * double(x);
    const double pairing = f_pair == 1 ? Pairing_Remainder(Z, A) : 0.0;
    const double U = double(E) - double(Econd) + pairing;
    const double Um = double(Etrans) - double(Econd) + pairing;
    // Match the back shift so that the Fermi gas equals the constant-temperature density at Etrans.
    const double rho_m = Rho_CT(Z, A, f_shell, f_pair, Etrans, Tscale, Econd, Etrans, x);
    const double c = support::Log_D(0.5 * rho_m * support::Pow_D(Um, 1.25) * support::Pow_D(ax, 0.25) /
                                    1.7722866585290316);
    const double Dm = Um - (c / 2.0) * (c / 2.0) / ax;
    const double gamma = Shell_Damping;
    const double D_E =
        Dm * (1.0 - support::Exp_D(-gamma * double(E))) / (1.0 - support::Exp_D(-gamma * double(Etrans)));
    const double arg = (U - D_E) * ax;
    const double root = arg > 0.0 ? std::sqrt(arg) : 0.0;  // a negative energy has no Fermi-gas term
    return Single_Where_Finite(3.544573317058063 / (support::Pow_D(ax, 0.25) * support::Pow_D(U, 1.25)) *
                               support::Exp_D(2.0 * root));
}

double Rho_Composite(int64_t Z, int64_t A, int64_t f_shell, int64_t f_pair, float E, float Tscale,
                     float Econd, float Etrans, float x) {
    if (E < Etrans) return Rho_CT(Z, A, f_shell, f_pair, E, Tscale, Econd, Etrans, x);
    return Rho_FG(Z, A, f_shell, f_pair, E, Tscale, Econd, Etrans, x);
}

namespace {

// ln of the Fermi-gas density exp(2 sqrt(a u)) / u^1.25, in double.
double Ln_Rho_Fermi_D(float a, float u) {
    const double ud = u;
    return support::Log_D(support::Exp_D(2.0 * std::sqrt(double(a) * ud)) / support::Pow_D(ud, 1.25));
}

// The Fermi-gas density exp(2 sqrt(a u)) / u^1.25 in single precision (infinite beyond the
// single range).
float Rho_Fermi_S(float a, float u) {
    return std::exp(2.0f * std::sqrt(a * u)) / std::pow(u, 1.25f);
}

// 0.1 over the change of ln rho between u and u_plus (the energies 0.1 MeV apart), in single
// precision. Where the density of u_plus overflows a single (2 sqrt(a u) above about 88.7,
// excitation energies above about 90 MeV in the actinides) the difference would be inf - inf
// or 0.1 / inf and the larger-of rule would fall back to the constant-temperature value, far
// below the Fermi-gas temperature: there the logarithms are taken in double.
float T_Fermi_Step(float a, float u, float u_plus) {
    const float rho = Rho_Fermi_S(a, u);
    const float rho_plus = Rho_Fermi_S(a, u_plus);
    if (std::isfinite(rho_plus) && std::isfinite(rho)) return 0.1f / (std::log(rho_plus) - std::log(rho));
    return float(0.1 / (Ln_Rho_Fermi_D(a, u_plus) - Ln_Rho_Fermi_D(a, u)));
}

}  // namespace

float T_Nucleus(int64_t f_shell, int64_t f_pair, float Z, float A, float E, float Tscale, float Econd,
                float /*Etrans*/) {
    const float a = 0.95f * LD_Param(Z, A);
    const int64_t Zi = CINT(Z);
    const int64_t Ai = CINT(A);
    const float dU = f_shell == 1 ? Shell_Table(Zi, Ai) : 0.0f;
    const float P = f_pair == 1 ? E_Pair(Zi, Ai) : 0.0f;
    const float T_CT = T_Const_Temp(A, dU, Tscale);
    auto U = [&](float e) { return (e - Econd + P) + dU * (1.0f - std::exp(-Shell_Damping * e)); };
    const float U_E = U(E);
    float T_FG = 0.0f;
    if (U_E > 0.5f) T_FG = T_Fermi_Step(a, U_E, U(E + 0.1f));
    return Max_S(T_CT, T_FG);
}

float T_Nucleus_Given(float Z, float A, float E, float dU, float P, float Tscale, float Econd,
                      float /*Etrans*/) {
    const float a = 0.95f * LD_Param(Z, A);
    const float U = (E - Econd) + P + dU * (1.0f - std::exp(-Shell_Damping * E));
    float T_FG = 0.0f;
    if (U > 0.5f) T_FG = T_Fermi_Step(a, U, U + 0.1f);
    return Max_S(T_Const_Temp(A, dU, Tscale), T_FG);
}

float J_Rigid(float /*Z*/, float A) {
    return 0.45f * 1.3456f * std::pow(A, 1.6667f) / 103.8415f;
}

float J_Shell_Factor(float Z, float A) {
    const float N = A - Z;
    const float magic[] = {20.0f, 28.0f, 50.0f, 82.0f, 126.0f};
    float dZ = 100.0f;
    float dN = 100.0f;
    for (float m : magic) {
        dZ = Min_S(dZ, std::fabs(m - Z));
        dN = Min_S(dN, std::fabs(m - N));
    }
    const float d56 = std::fabs(56.0f - N);
    const float scale = std::pow(140.0f / A, 1.5f);
    const float root = std::sqrt(A / 140.0f);
    const float sZ = dZ < 10.0f ? Max_S(0.33f * (6.0f * root - dZ) * scale, 0.0f) : 0.0f;
    const float sN = dN < 10.0f ? Max_S(0.42f * (8.0f * root - dN) * scale, 0.0f) : 0.0f;
    const float s56 =
        d56 < 6.0f ? Max_S((1.0f - 0.18f * std::fabs(40.0f - Z)) * (6.8f - 1.7f * d56), 0.0f) : 0.0f;
    return 1.0f / (Max_S(sN, s56) + sZ + 1.0f);
}

float J_Eff(float Z, float A) {
    return J_Rigid(Z, A) * J_Shell_Factor(Z, A);
}

}  // namespace zov::physics
