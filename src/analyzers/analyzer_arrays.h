// Data arrays of the analyzers that are not accumulator arrays, and the other arrays
// created at the head of every cycle: the sums over perturbed parameter sets, the
// cumulative-yield arrays and the decay table. All live for one cycle; Declare_Analyzers
// re-creates them zeroed with the bounds given at each field.
//
// These arrays have fixed bounds: a fill site whose index may fall outside uses Add_Fixed
// (the add is dropped with one "<W>" line per array and calculation) and Get_Fixed (0
// outside), so nothing is ever written outside an array.
//
// The accumulator arrays among the analyzers are in accum::Acc; the mass grids BEldmTF,
// BEexp, Beta_gs (analyzer "be^g$s$ (Moeller)") and ShellMO are in params::Tables.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/bounded_array.h"

namespace zov::analyzers {

// Fractions of the decays of one nuclide state by mode (0 to 1).
struct Branch_set {
    float Beta_minus = 0.0f;
    float Beta_plus = 0.0f;
    float Beta_n = 0.0f;
    float Beta_2n = 0.0f;
    float Beta_p = 0.0f;
    float Beta_2p = 0.0f;
    float IT = 0.0f;
    float Alpha = 0.0f;
};

// One record of the decay table: a nuclide state, its half-life (s; 1e20 when stable) and
// its branchings into the daughter's ground, first and second isomeric state.
struct BranchData_Rec {
    int64_t Z = 0;
    int64_t A = 0;
    int64_t I_ISO = 0;
    float T_half = 0.0f;
    Branch_set Branch_gs;
    Branch_set Branch_m;
    Branch_set Branch_mm;
};

struct Analyzer_Arrays {
    // ---- analyzer data arrays, zeroed at the cycle head; "single" = float, "double" = double;
    //      bounds inclusive, first index first
    support::Bounded_array<float>
        Beta;  // No. 1, single (-1..7, 1..2, 0..150): Mean fragment deformation at scission
    support::Bounded_array<float>
        Edefo;  // No. 2, single (-1..5, 1..2, 0..150): Fragment deformation energy at scission
    support::Bounded_array<float> Zmean;   // No. 3, single (0..5, 1..2, 0..350): Mean Z at scission
    support::Bounded_array<float> Zshift;  // No. 4, single (0..5, 1..2, 0..350): Z polarisation at scission
    support::Bounded_array<float>
        Temp;  // No. 5, single (0..5, 1..2, 0..350): Nuclear temperature (level-density parameter)
    support::Bounded_array<float>
        TempFF;  // No. 6, single (0..5, 1..2, 0..350): Nuclear temperature (level-density parameter) of FF
    support::Bounded_array<float>
        Eshell;  // No. 7, single (0..5, 1..2, 0..350): Local shell effect over pre-neutron mass
    support::Bounded_array<float> PEOZ;   // No. 8, single (0..7, 1..2, 0..350): Local even-odd effect in Z
    support::Bounded_array<float> PEON;   // No. 9, single (0..7, 1..2, 0..350): Local even-odd effect in N
    support::Bounded_array<float> EPART;  // No. 10, single (0..7, 1..2, 0..350): Energy partition
    support::Bounded_array<float>
        SpinRMSNZ;  // No. 11, single (0..7, 1..2, 1..200, 1..150): RMS spin of fragments
    support::Bounded_array<float>
        EVOD;  // No. 16, single (0..203, 0..136): Even-odd fluctuating binding energy
    support::Bounded_array<float>
        EMpot;  // No. 17, single (0..7, 0..150): Potential energy for first-chance fission
    support::Bounded_array<double> Emultichance;  // No. 18, double (0..1000): E* at fission
    support::Bounded_array<double> ZPROV;         // No. 19, double (0..150): Provisional element distribution
    support::Bounded_array<double> ZMPROV;  // No. 20, double (0..7, 0..150): Provisional element distribution
    support::Bounded_array<double> ZPOST;   // No. 22, double (0..150): Element distribution, post-neutron
    support::Bounded_array<double>
        ZMPOST;                           // No. 23, double (0..7, 0..150): Element distribution, post-neutron
    support::Bounded_array<double> NPRE;  // No. 24, double (0..200): Neutron-number distribution, pre-neutron
    support::Bounded_array<double>
        NMPRE;  // No. 25, double (0..7, 0..200): Neutron-number distribution, pre-neutron
    support::Bounded_array<double>
        NPOST;  // No. 26, double (0..200): Neutron-number distribution, post-neutron
    support::Bounded_array<double>
        NMPOST;  // No. 27, double (0..7, 0..200): Neutron-number distribution, post-neutron
    support::Bounded_array<double> APOST;   // No. 28, double (0..350): Mass distribution, post-neutron
    support::Bounded_array<double> AMPOST;  // No. 29, double (0..7, 0..350): Mass distribution, post-neutron
    support::Bounded_array<double>
        APROV;  // No. 30, double (0..350): Provisional mass distribution, pre-neutron
    support::Bounded_array<double>
        AMPROV;  // No. 31, double (0..7, 0..350): Provisional mass distribution, pre-neutron
    support::Bounded_array<double> APRE;   // No. 32, double (0..350): Mass distribution, pre-neutron
    support::Bounded_array<double> AMPRE;  // No. 33, double (0..7, 0..350): Mass distribution, pre-neutron
    support::Bounded_array<double> SigmaZpre;   // No. 36, double (0..350): Sigma of isobaric Z distribution
    support::Bounded_array<double> SigmaZpost;  // No. 37, double (0..350): Sigma of isobaric Z distribution
    support::Bounded_array<double> Zpolarpre;   // No. 38, double (0..350): Charge polarisation
    support::Bounded_array<double> Zpolarmac;   // No. 39, double (0..350): Charge polarisation, macroscopic
    support::Bounded_array<double> Zpolarpost;  // No. 40, double (0..350): Charge polarisation
    support::Bounded_array<double>
        EdefoA;  // No. 42, double (0..350): Mean deformation energy versus mass number, pre-neutron
    support::Bounded_array<double>
        EintrA;  // No. 46, double (0..350): Mean intrinsic energy versus mass number, pre-neutron
    support::Bounded_array<double>
        EcollA;  // No. 48, double (0..350): Mean collective energy versus mass number, pre-neutron
    support::Bounded_array<double>
        EexcL2dlight;  // No. 50, double (0..1000, 0..50): Intrinsic excitation energy over angular momentum
    support::Bounded_array<double>
        ErotL2dlight;  // No. 51, double (0..500, 0..50): Rotational energy over angular momentum
    support::Bounded_array<double>
        EexcL2dheavy;  // No. 52, double (0..1000, 0..50): Intrinsic excitation energy over angular momentum
    support::Bounded_array<double>
        ErotL2dheavy;  // No. 53, double (0..500, 0..50): Rotational energy over angular momentum
    support::Bounded_array<double> Nmulti2dpre;   // No. 54, double (0..350, 0..20): Prompt-neutron
                                                  // multiplicity (from CN) over pre-neutron mass
    support::Bounded_array<double> Nmulti2dpost;  // No. 55, double (0..350, 0..20): Prompt-neutron
                                                  // multiplicity (from CN) over post-neutron mass
    support::Bounded_array<double> N2dpre;      // No. 56, double (0..350, 0..20): Prompt-neutron multiplicity
                                                // (from fragments) over pre-neutron mass
    support::Bounded_array<double> N2dpost;     // No. 57, double (0..350, 0..20): Prompt-neutron multiplicity
                                                // (from fragments) over post-neutron mass
    support::Bounded_array<double> NmultiApre;  // No. 58, double (0..350): Mean prompt neutron multiplicity
                                                // (from CN) as a function of pre-neutron mass
    support::Bounded_array<double> NmultiApost;  // No. 59, double (0..350): Mean prompt neutron multiplicity
                                                 // (from CN) as a function of post-neutron mass
    support::Bounded_array<double> NApre;   // No. 60, double (0..350): Mean prompt neutron multiplicity (from
                                            // fragments) as a function of pre-neutron mass
    support::Bounded_array<double> NApost;  // No. 61, double (0..350): Mean prompt neutron multiplicity (from
                                            // fragments) as a function of post-neutron mass
    support::Bounded_array<double>
        ENCNtest;  // No. 65, double (0..1000): Prompt neutron-energy spectrum from CN
    support::Bounded_array<double>
        ENfrvar;  // No. 67, double (0..303): Prompt neutron-energy spectrum from fragments, variable binsize
    support::Bounded_array<double>
        ENlight;  // No. 70, double (0..100000): Prompt neutron-energy spectrum from light fragments
    support::Bounded_array<double>
        ENheavy;  // No. 71, double (0..100000): Prompt neutron-energy spectrum from heavy fragments
    support::Bounded_array<double>
        ENM;  // No. 72, double (0..7, 0..100000): Neutron-energy spectrum for mode &
    support::Bounded_array<double> ENApre2d;   // No. 73, double (0..350, 0..1000): Neutron-energy spectrum
                                               // over pre-neutron mass (from fragments)
    support::Bounded_array<double> ENApost2d;  // No. 74, double (0..350, 0..1000): Neutron-energy spectrum
                                               // over post-neutron mass (from fragments)
    support::Bounded_array<double>
        ENApre;  // No. 75, double (0..350): Mean neutron energy over pre-neutron mass (from fragments)
    support::Bounded_array<double>
        ENApost;  // No. 76, double (0..350): Mean neutron energy over post-neutron mass (from fragments)
    support::Bounded_array<double> ENAprefs;  // No. 79, double (0..350): Mean neutron energy over pre-neutron
                                              // mass (from fragments in fragment frame)
    support::Bounded_array<double> ENApostfs;  // No. 80, double (0..350): Mean neutron energy over
                                               // post-neutron mass (from fragments in fragment frame)
    support::Bounded_array<double> NP;         // No. 81, double (0..50): Proton multiplicity
    support::Bounded_array<double> NN;         // No. 82, double (0..50): Neutron multiplicity
    support::Bounded_array<double> NNCN;       // No. 83, double (0..50): Neutron multiplicity (from CN)
    support::Bounded_array<double>
        NNsci;  // No. 84, double (0..50): Neutron multiplicity (between saddle and scission)
    support::Bounded_array<double> NNfr;  // No. 85, double (0..50): Neutron multiplicity (from fragments)
    support::Bounded_array<double>
        NNlight;  // No. 86, double (0..50): Neutron multiplicity (from light fragments)
    support::Bounded_array<double>
        NNheavy;  // No. 87, double (0..50): Neutron multiplicity (from heavy fragments)
    support::Bounded_array<double>
        Ndirlight;  // No. 88, double (-100..100): Neutron angle vs. light fragment (cos)
    support::Bounded_array<double>
        nuTKEpre;  // No. 89, double (0..250, 0..20): Neutron multiplicity vs. TKE (pre-neutron)
    support::Bounded_array<double>
        nuTKEpost;  // No. 90, double (0..250, 0..20): Neutron multiplicity vs. TKE (post-neutron)
    support::Bounded_array<double> DPLOCAL;   // No. 91, double (0..150): Local even-odd effect in Z
    support::Bounded_array<double> DNLOCAL;   // No. 92, double (0..200): Local even-odd effect in N
    support::Bounded_array<double> EkinApre;  // No. 94, double (0..350): Mean Ekin versus A, pre-neutron
    support::Bounded_array<double> Ekinpre;   // No. 95, double (0..300): Fragment kinetic energy, pre-neutron
    support::Bounded_array<double>
        EkinpreM;  // No. 96, double (0..7, 0..300): Fragment kinetic energy, pre-neutron
    support::Bounded_array<double> EkinApost;  // No. 98, double (0..350): Mean Ekin versus A, post-neutron
    support::Bounded_array<double>
        Ekinpost;  // No. 99, double (0..300): Fragment kinetic energy, post-neutron
    support::Bounded_array<double>
        EkinpostM;  // No. 100, double (0..7, 0..300): Fragment kinetic energy, post-neutron
    support::Bounded_array<double> TKEpre;    // No. 103, double (0..300): TKE pre-neutron
    support::Bounded_array<double> TKEApre;   // No. 104, double (0..350): Mean TKE versus A, pre-neutron
    support::Bounded_array<double> TKEpreM;   // No. 105, double (0..7, 0..300): TKE pre-neutron
    support::Bounded_array<double> TKEpost;   // No. 106, double (0..300): TKE post-neutron
    support::Bounded_array<double> TKEpostM;  // No. 107, double (0..7, 0..300): TKE post-neutron
    support::Bounded_array<double> TKEApost;  // No. 108, double (0..350): Mean TKE versus A, post-neutron
    support::Bounded_array<double> TotXE;     // No. 109, double (0..300): Total excitation energy
    support::Bounded_array<double> Qvalues;   // No. 110, double (0..300): Spectrum of Q values
    support::Bounded_array<double> QA;        // No. 112, double (0..350): Mean Q value versus Ap$r$e$
    support::Bounded_array<double>
        NGammatot;  // No. 118, double (0..100): Gamma multiplicity per fission (from fragments)
    support::Bounded_array<double>
        NgammaA;                           // No. 119, double (0..350, 0..100): Gamma multiplicity per fission
    support::Bounded_array<double> Qbeta;  // No. 122, double (0..20000): Q values of beta decay
    support::Bounded_array<double>
        d_APOST;  // No. 125, double (0..2, 0..350): Mass distribution, post neutron (uncertainties)
    support::Bounded_array<double>
        d_ZPOST;  // No. 126, double (0..2, 0..150): Element distribution, post-neutron (uncertainties)
    support::Bounded_array<double>
        ZISOCUMU;  // No. 127, double (0..350, 0..150): Isobaric Z distribution for A = &, cumulative
    support::Bounded_array<float>
        NZPRE;  // No. 128, single (0..200, 0..150): Nuclide distribution, pre-neutron
    support::Bounded_array<float>
        NZMPRE;  // No. 129, single (0..7, 0..200, 0..150): Nuclide distribution of modes, pre-neutron

    // ---- bin edges of ENfrvar in eV (0..303), filled with the declaration
    support::Bounded_array<double> ENfrvar_Edges;

    // ---- sums over perturbed parameter sets: 1 sum, 2 sum of squares, 0 deviation; (0..2)
    support::Bounded_array<double> NNCN_sums;
    support::Bounded_array<double> NNsci_sums;
    support::Bounded_array<double> NNfr_sums;
    support::Bounded_array<double> NNlight_sums;
    support::Bounded_array<double> NNheavy_sums;
    support::Bounded_array<double> Nu_tot_sums;
    support::Bounded_array<double> ENfr_sums;
    support::Bounded_array<double> NGammatot_sums;
    support::Bounded_array<double> Egamma_sums;
    support::Bounded_array<double> Egammatot_sums;
    support::Bounded_array<double> Qvalues_sums;
    support::Bounded_array<double> TKEpre_sums;
    support::Bounded_array<double> TKEpost_sums;
    support::Bounded_array<double> TotXE_sums;

    // ---- cumulative yields and decay data, created with the analyzers
    support::Bounded_array<float> Ycumu_NZI;            // single (0..250, 0..120, 0..3): N, Z, state
    support::Bounded_array<double> Ycumu_NZI_sums;      // double (0..2, 0..250, 0..120, 0..3)
    support::Bounded_array<float> Ycumu_NZ;             // single (0..250, 0..120)
    support::Bounded_array<double> Ycumu_NZ_sums;       // double (0..2, 0..250, 0..120)
    support::Bounded_array<double> Nu_delayed_sums;     // double (0..2)
    support::Bounded_array<std::string> Antinu_List;    // text (0..1)
    support::Bounded_array<BranchData_Rec> BranchData;  // records (0..3425)
    support::Bounded_array<int64_t> N_stab;             // 64-bit integer (0..90)

    // ---- fixed arrays that have dropped an add outside their bounds in this calculation
    std::vector<const void*> Warned_Fixed;
};

inline Analyzer_Arrays Arr;

// ---------------------------------------------------------------- lifetimes
// Head of every calculation (each parameter set): every element of the distributions the
// events fill is set to 0, accumulator arrays included (they keep their grown bounds); the
// per-calculation warnings are re-armed. Not touched: EPCN, ENCN, EgammaCN (energy point),
// the uncertainty arrays, ZISOCUMU and the per-bin set-up tables.
void Reset_Calculation_Arrays();
// Head of every energy point: d_NZPOST, d_ZISOPOST, d_APOST, d_ZPOST and elements 0..2 of
// the fourteen sums arrays and of Nu_delayed_sums set to 0.
void Clear_Energy_Point_Sums();

// Bin of ENfrvar for a neutron energy in eV: the first j from 1 to the upper bound of
// ENfrvar with ENfrvar_Edges(j - 1) <= E < ENfrvar_Edges(j), found by bisection over the
// rising edges. False when no bin takes E (below 0, from the last edge on, or NaN).
bool ENfrvar_Bin(double E_eV, int64_t& j);

// ---------------------------------------------------------------- fixed-bound access
namespace detail {
void Warn_Dropped(const void* array, std::string_view name);
}

// Adds x at the indices when they lie within the bounds of the fixed array; otherwise the
// add is dropped and the first drop of the array in the calculation prints one "<W>" line.
template <class T, class... I>
void Add_Fixed(support::Bounded_array<T>& a, std::string_view name, double x, I... idx) {
    if (a.In_Bounds(static_cast<int64_t>(idx)...)) {
        T& e = a(static_cast<int64_t>(idx)...);
        e = static_cast<T>(static_cast<double>(e) + x);  // one rounding into the element type
    } else {
        detail::Warn_Dropped(&a, name);
    }
}

// Sets the element at the indices to x when they lie within the bounds of the fixed array;
// otherwise nothing is written and the first miss of the array in the calculation prints the
// same "<W>" line as Add_Fixed.
template <class T, class... I>
void Set_Fixed(support::Bounded_array<T>& a, std::string_view name, T x, I... idx) {
    if (a.In_Bounds(static_cast<int64_t>(idx)...)) {
        a(static_cast<int64_t>(idx)...) = x;
    } else {
        detail::Warn_Dropped(&a, name);
    }
}

// The element at the indices, or 0 outside the bounds.
template <class T, class... I>
T Get_Fixed(const support::Bounded_array<T>& a, I... idx) {
    return a.In_Bounds(static_cast<int64_t>(idx)...) ? a(static_cast<int64_t>(idx)...) : T{};
}

}  // namespace zov::analyzers
