// Fission barriers and closed-form systematics of the fission channels.
//
// Pure functions: arguments and results are single precision (MeV for energies) unless a
// routine says otherwise; none of them touches program state or draws random numbers.
// The supported-region test and the default symmetric shell effect live in physics/range.h.
#pragma once

#include <cstdint>

namespace zov::physics {

// Unnormalised yield of a fission channel. E: excitation energy of the channel above its
// barrier; E_ref: excitation energy of the symmetric super-long channel; T1: the channel's
// temperature parameter; T2: the constant-temperature parameter of the fissioning nucleus.
// 0 when E/T1 - E_ref/0.4 < -50; the exponential of the numerator is taken in double.
float Mode_Yield(float E, float E_ref, float T1, float T2);

// The rising and the falling branch of the stiffness fit against mass asymmetry
// (computed in double, result single).
float Stiff_Rise(float x);
float Stiff_Fall(float x);

// Stiffness of the potential against mass asymmetry. L: angular momentum of the nucleus
// (hbar); c2: coefficient of the I^2 term (the model parameter kappa).
float Asym_Curv_Rot(float Z, float A, float L, float c2);  // with rotation, normalised to I0
float Asym_Curv_Sep(float Z, float A, float L, float c2);  // with the separation-energy factor
float Asym_Curv_S5(float Z, float A, float L, float c2);   // the variant of channel S5

// Potential-energy gain from saddle to scission (MeV, never below 0); E_shift is added to
// Z^2/A^(1/3).
float E_Saddle_Scission(float Z, float A, float E_shift);

// Fission barrier (MeV) of the macroscopic systematics with microscopic corrections.
// option 0: macroscopic; 1 to 3: with the Z-dependent correction and shell/pairing terms;
// 4, 5: with the smoothed shell correction; 6: macroscopic plus pairing, not below 0.
// Any other option writes "Undefined option in BFTF" to the console and gives 0.
// Reads the mass tables through the mass routines (options 1 to 6).
float BFTF(int64_t option, float Z, float A);

// Inner and outer barrier: one equals BFTF(option, Z, A), the other is lower by |y| with
// y = -(5.40101 + 1.52531e-6 x^2 - 0.00666175 x), x = Z^3/A.
float BFTF_Corr_Pos(int64_t option, float Z, float A);
float BFTF_Corr_Neg(int64_t option, float Z, float A);

}  // namespace zov::physics
