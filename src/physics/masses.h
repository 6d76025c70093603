// Nuclear masses: liquid drop, pairing, macroscopic and ground-state masses, shell terms.
//
// A mass here is the negative binding energy in MeV (about -28.3 for the alpha particle),
// never an atomic mass: a neutron separation energy is Mass(Z, A-1) - Mass(Z, A).
// Results are single precision; intermediate arithmetic is done in double precision and
// rounded to single once at the end. No random draws.
//
// State read: the grids BEldmTF, BEexp and ShellMO of params::Tables, indexed [N, Z] over
// N 0..203, Z 0..136. A nucleus outside a grid (N or Z below 0, N above 203, Z above 136)
// or a grid not yet created reads as the grid's empty value: no experimental mass, liquid
// drop 0 (never used then) and shell effect 0. So outside the grids Mass_GS is the
// liquid-drop formula plus pairing, and Shell_Table is 0.
#pragma once

#include <cstdint>

namespace zov::physics {

// ---- state: powers of whole numbers that the mass formulas take again and again (A^(2/3),
// A^(1/3), Z^2.39 for A, Z = 0..Power_Memo_Max), each computed once with Pow_D on first use
// (NaN marks one not yet computed), so the memo gives the same bits as the call. Program run.
inline constexpr int Power_Memo_Max = 400;
struct Power_Memo {
    double two_thirds[Power_Memo_Max + 1];
    double one_third[Power_Memo_Max + 1];
    double z_239[Power_Memo_Max + 1];
    Power_Memo();
};
inline Power_Memo Mass_Powers;

// Liquid-drop mass with quadrupole deformation beta (Z, A, beta real).
float E_LD(float Z, float A, float beta);

// Pairing energy: -24/sqrt(A) even-even, -12/sqrt(A) odd-A, 0 odd-odd.
float E_Pair(int64_t Z, int64_t A);

// Deformation energy of the liquid drop: E_LD(Z, A, beta) - E_LD(Z, A, 0).
float E_Defo_LD(float Z, float A, float beta);

// Macroscopic mass: built on BEldmTF when BEexp has the nucleus, else on E_LD; plus
// 24/sqrt(A) - 1.433e-5 Z^2.39.
float Mass_Mac(float Z, float A, float beta);

// Ground-state mass: the experimental value when present, else macroscopic mass + shell
// correction + pairing.
float Mass_GS(int64_t Z, int64_t A);

// Ground-state shell correction from ShellMO; a positive value is scaled by 0.3.
float Shell_Table(int64_t Z, int64_t A);

// Empirical shell correction smoothed over neighbours: the nucleus with weight 1/2, and
// (Z, A-1), (Z, A+1), (Z+1, A+1), (Z-1, A-1) (N-1, N+1, Z+1, Z-1) with 1/8 each.
float Shell_Smooth(int64_t Z, int64_t A);

// Mass_GS(Z, A) - Mass_Mac(Z, A, 0); contains the pairing for nuclei without BEexp.
float Micro_Corr(int64_t Z, int64_t A);

// Mass without pairing: Mass_Mac(Z, A, 0) + Shell_Table at the rounded Z, A. A negative Z
// or A is announced on the console first ("U_Mass: Z, A" with the two values).
float U_Mass(float Z, float A);

}  // namespace zov::physics
