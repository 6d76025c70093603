// Decay widths of a hot nucleus and the first-chance fission-probability tables.
//
// Decay_Widths gives the widths of gamma, neutron, proton and fission decay (and, in the
// cascade variant, of pre-compound nucleon emission) of a nucleus (Z, A) at excitation energy
// E (MeV) and angular momentum J (hbar). Widths are in relative units: only their ratios
// matter. Single precision throughout, except that the level densities are held in double and
// the width ratios formed in double, so that the widths stay finite at high energies.
// No random draws. Reads the model parameters Tscale, Econd and Etrans and the mass tables.
//
// The terms that do not depend on E and J (separation energies, the proton's Coulomb barrier,
// the barriers, af/an, the moment of inertia) are computed once per nucleus and kept in a small
// cache (Width_Cache below), with results identical to a computation at every call. The cache
// is emptied by Clear_Width_Cache, which the cascade and the tables call before they start,
// so that the masses and barriers of the current tables are used.
#pragma once

#include <array>
#include <cstdint>

namespace zov::entrance {

enum class Width_Variant {
    Table,    // the first-chance tables: 0.25 MeV shift of the barrier transmissions
    Cascade,  // the pre-fission cascade: no shift, pre-compound width when asked for
};

// What Decay_Widths gives (single precision).
struct Decay_Width_Values {
    float GN = 0, GP = 0, GF = 0, Ggamma = 0;  // neutron, proton, fission and gamma widths
    float G_pc = 0;                      // pre-compound width (cascade variant with pre-compound emission)
    float G_part = 0;                    // GN + GP + G_pc
    float P_pc = 0;                      // G_pc / G_part (0 when G_part is 0)
    bool Precompound_Over = false;       // G_part is 0: the pre-compound phase of the cascade ends
    float Pfis = 0, PN = 0, Pgamma = 0;  // GF, GN, Ggamma over their sum with GP (and G_pc)
    float af_an = 0;                     // level-density parameter ratio saddle / ground state
    float Red_diss = 0;                  // reduction of the fission width by dissipation
    float GAmod = 0;                     // transmission factors of barrier A (inner) and B (outer)
    float GBmod = 0;
    float S_n = 0, S_p = 0;  // neutron and proton separation energies (MeV)
    float B_p = 0;           // S_p plus the proton's Coulomb barrier (MeV)
};

// Widths of (Z, A) (reals holding whole numbers) at E and J. `precompound`: the cascade's
// pre-compound phase lasts and the option is EN or EP; only the cascade variant uses it.
Decay_Width_Values Decay_Widths(float Z, float A, float E, float J, Width_Variant variant,
                                bool precompound = false);

// Factor of the fission width near the barrier; x is the energy above the higher barrier (MeV),
// parity_class 2 for an even-even, 1 for an odd-A, 0 for an odd-odd nucleus. Even-even nuclei
// ramp from 0.1 to 1 over the pairing gap g = 24/sqrt(A), odd-A nuclei from 0.5 to 1 over half
// of it (1 from 12/sqrt(A) on), odd-odd nuclei keep their width.
float Fission_Pairing_Factor(int parity_class, float x, float A);

// Writes tmp/<Run_Name>.pfis (and, when Spin_CN > 0, tmp/<Run_Name>.pfis2) for the compound
// nucleus of the energy point: the first-chance fission probability over excitation energies
// 4.0 to 80.0 MeV in 0.1-MeV steps, appended to earlier blocks. Each file is opened under a
// file number of its own; a file that cannot be written stops the program (exit status 1).
void First_Chance_Tables();

// ---- energy-independent terms of one nucleus, cached
struct Width_Nucleus_Terms {
    int64_t Z = -1, A = -1;  // the nucleus (rounded); -1 marks an empty entry
    float theta = 0;         // rigid moment of inertia
    float S_n = 0, S_p = 0, B_p = 0;
    float B_A = 0, B_B = 0;    // option-1 barriers with the even-N term
    float B_A3 = 0, B_B3 = 0;  // option-3 barriers
    float B_max = 0, B3_max = 0;
    float af_an = 0;
    float A1_pow_n = 0;                 // (A-1)^0.66667 of the neutron width
    float A1_pow_p = 0;                 // (A-1)^0.666667 of the proton width
    float A_pow_g = 0;                  // A^1.6 of the gamma width
    bool daughter_n_even_even = false;  // (Z, A-1) is even-even
    int parity_class = 0;               // 2 even-even, 1 odd A, 0 odd-odd
};
struct Width_Cache {
    std::array<Width_Nucleus_Terms, 32> entry{};
};
inline Width_Cache Width_Terms;

inline void Clear_Width_Cache() {
    Width_Terms = Width_Cache{};
}

}  // namespace zov::entrance
