// Temperatures, level densities and moments of inertia of a nucleus.
//
// Pure functions of their arguments and of the mass tables (through the mass routines);
// energies in MeV, moments of inertia in hbar^2/MeV. Flags f_shell / f_pair = 1 take the
// nucleus's shell / pairing correction into account, any other value leaves it out.
// Tscale, Econd and Etrans are the model parameters of the same names, passed by the caller.
#pragma once

#include <cstdint>

namespace zov::physics {

// Shell-damping rate (per MeV): shell and back-shift corrections fade in as exp(-gamma E).
inline constexpr float Shell_Damping = 0.055f;

// Constant-temperature parameter f / ((0.057 + 0.00193 dU) A^(2/3)).
float T_Const_Temp(float A, float dU, float f);

// Fermi-gas temperature sqrt(E / (0.094 A)); 0 for an energy below 0.
float T_Fermi_Gas(float E, float A);

// Level-density parameter a = 0.078 A + 0.115 A^(2/3) (1/MeV); Z is not used.
float LD_Param(float Z, float A);

// Level densities at excitation energy E: constant temperature (Rho_CT), back-shifted Fermi gas
// joined to it at Etrans (Rho_FG), and the composite (Rho_CT below Etrans, Rho_FG from it on).
// x multiplies the Fermi-gas level-density parameter; Tscale is not used.
//
// Every intermediate is double. The result is the single-precision value wherever that is
// finite. A density beyond the single-precision range (high energies in heavy nuclei, about
// 3.6e42 for A = 236 at 120 MeV) keeps a single-precision mantissa with the exponent range of
// double instead of overflowing, so callers that hold the densities in double and form ratios
// of them (decay widths) get finite ratios. Callers must not store a density in a float.
double Rho_CT(int64_t Z, int64_t A, int64_t f_shell, int64_t f_pair, float E, float Tscale, float Econd,
              float Etrans, float x);
double Rho_FG(int64_t Z, int64_t A, int64_t f_shell, int64_t f_pair, float E, float Tscale, float Econd,
              float Etrans, float x);
double Rho_Composite(int64_t Z, int64_t A, int64_t f_shell, int64_t f_pair, float E, float Tscale,
                     float Econd, float Etrans, float x);

// Nuclear temperature: the larger of the constant-temperature value and the inverse
// logarithmic derivative of a Fermi-gas density over 0.1 MeV (0 when the effective energy is
// 0.5 MeV or less). T_Nucleus takes the shell correction and the pairing energy from the tables
// of the nucleus (Z, A rounded half to even), T_Nucleus_Given takes them as dU and P.
// Single precision throughout; only where the Fermi-gas density would overflow a single
// (high energies in heavy nuclei) its logarithms are taken in double. Etrans is not used.
float T_Nucleus(int64_t f_shell, int64_t f_pair, float Z, float A, float E, float Tscale, float Econd,
                float Etrans);
float T_Nucleus_Given(float Z, float A, float E, float dU, float P, float Tscale, float Econd, float Etrans);

// Rigid-body moment of inertia 0.45 x 1.3456 A^1.6667 / 103.8415 (Z is not used).
float J_Rigid(float Z, float A);

// Reduction factor of the moment of inertia near the closed shells 20, 28, 50, 82, 126 and in
// the region around N = 56, Z = 40; never above 1.
float J_Shell_Factor(float Z, float A);

// Effective moment of inertia J_Rigid x J_Shell_Factor.
float J_Eff(float Z, float A);

}  // namespace zov::physics
