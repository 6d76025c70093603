// Accumulator arrays: the thirty-one growing arrays of doubles into which the multi-chance
// cascade, the event loop, the perturbed-set statistics and the external-yield step put
// their counts and sums.
//
// Every array has a reading routine Get_<name> and an adding routine Add_<name>:
//   - Get_ gives the element at the stored indices, or 0.0 when a tested index lies
//     outside the current bounds; it never changes the array.
//   - Add_ first grows the array (Extend_array_1D/2D/3D) when a tested index lies outside
//     the current bounds, then adds x in double precision.
// An in-bounds call compares against the bounds and touches one element: no allocation,
// no scan (the adders run many times per fission event).
//
// Stored indices: NZPOST, JFRAGpre, JFRAGpost and d_NZPOST take a neutron number N and an
// atomic number Z and store by neutron excess N - Z. d_NZPOST and d_ZISOPOST have a
// selector k (0 deviation, 1 sum, 2 sum of squares) as first index: it is stored as given,
// it is not grown (a growth keeps 0..2 in that dimension), and a k outside 0..2 is never
// written (the add is dropped with one "<W>" line) and reads as 0.
//
// Limits: every bound and index lies within -16,777,216..16,777,216 (the new bounds are
// formed in single precision). A growth beyond that, or one for which no storage is to be
// had, stops the program with an "<E>" message (exit status 1).
//
// Lifetimes (state below):
//   - cycle head: Create_Accumulators re-dimensions every array to its initial bounds,
//     all elements 0, grown bounds of the previous cycle gone;
//   - calculation head (each parameter set): Clear_Calculation_Arrays zeroes the event
//     arrays within their current bounds, keeping grown bounds;
//   - energy point: Clear_Cascade_Spectra (EPCN, ENCN, EgammaCN, before the pre-fission
//     cascade) and Clear_Deviation_Sums (d_NZPOST, d_ZISOPOST, with the other sums);
//   - the arrays are never erased between calculations; the next cycle head replaces them.
#pragma once
#include <cstdint>
#include <string_view>

#include "support/bounded_array.h"

namespace zov::accum {

using Acc_array = support::Bounded_array<double>;

// Largest magnitude of a bound or index of an accumulator array (2^24).
inline constexpr int64_t Index_Limit = 16777216;

struct Accumulators {
    // ---- fragment yields, sums of the event weight (percent); zeroed per calculation
    Acc_array NZPOST;    // [N - Z, Z] post-neutron nuclide yields; initial 0..50, 20..70
    Acc_array ZISOPRE;   // [A, Z] pre-neutron nuclide yields; initial 50..160, 20..80
    Acc_array ZISOPOST;  // [A, Z] post-neutron nuclide yields; initial 50..160, 20..80
    // ---- yield uncertainties over perturbed sets; zeroed per energy point
    Acc_array d_NZPOST;    // [k, N - Z, Z] k: 0 deviation, 1 sum, 2 sum of squares; 0..2, 0..50, 20..70
    Acc_array d_ZISOPOST;  // [k, A, Z] as d_NZPOST by mass number; 0..2, 50..160, 20..80
    // ---- fragment spins, counts; zeroed per calculation
    Acc_array JFRAGpre;   // [N - Z, Z, spin bin] at scission; 0..50, 20..70, 0..20
    Acc_array JFRAGpost;  // [N - Z, Z, spin bin] after prompt neutrons; 0..50, 20..70, 0..20
    // ---- energies at scission over pre-neutron mass; zeroed per calculation
    Acc_array Edefo2d;      // [A, 0.1-MeV bin] deformation energy, event weight; 50..200, 0..100
    Acc_array Eintr2d;      // [A, 0.1-MeV bin] intrinsic energy, event weight; 80..160, 0..50
    Acc_array Ecoll2d;      // [A, 0.1-MeV bin] collective energy, event weight; 80..160, 0..50
    Acc_array Eexc2dlight;  // [A, 0.1-MeV bin] sum of the three, event weight; 80..160, 0..100
    Acc_array AQpre;        // [A, 1-MeV bin] Q value, counts per spin attempt; 0..200, 200..200
    // ---- kinetic energies over mass, counts; zeroed per calculation
    Acc_array AEkinpre;   // [A, MeV] fragment kinetic energy, pre-neutron; 50..200, 80..100
    Acc_array AEkinpost;  // [A, MeV] fragment kinetic energy, post-neutron; 50..200, 80..100
    Acc_array ATKEpre;    // [A, MeV] total kinetic energy, pre-neutron; 50..200, 200..200
    Acc_array ATKEpost;   // [A, MeV] total kinetic energy, post-neutron; 50..200, 200..200
    // ---- particle spectra, counts
    Acc_array EPCN;         // [keV] pre-fission protons; 0..1000; zeroed per energy point
    Acc_array ENCN;         // [keV] pre-fission neutrons; 0..1000; zeroed per energy point
    Acc_array ENsci;        // [keV] neutrons between saddle and scission; 0..1000
    Acc_array ENfr;         // [keV] prompt neutrons, frame of the fissioning nucleus; 0..1000
    Acc_array ENfrfs;       // [keV] prompt neutrons, fragment frame; 0..1000
    Acc_array ENfrC;        // [DN, DZ, keV] prompt neutrons by chance; 0..5, 0..5, 0..1000
    Acc_array ENApre2dfs;   // [A pre, 0.1-MeV bin] fragment-frame neutron energy; 0..200, 0..50
    Acc_array ENApost2dfs;  // [A post, 0.1-MeV bin] fragment-frame neutron energy; 0..200, 0..50
    // ---- gamma spectra, counts
    Acc_array EgammaCN;   // [keV] last pre-fission gamma; 0..1000; zeroed per energy point
    Acc_array Egamma;     // [keV] prompt gammas of the fragments; 0..1000
    Acc_array EgammaL;    // [keV] prompt gammas of the light fragment; 0..1000
    Acc_array EgammaH;    // [keV] prompt gammas of the heavy fragment; 0..1000
    Acc_array EgammaE2;   // [keV] E2 gammas of the yrast cascades; 0..5000
    Acc_array Egammatot;  // [keV] total gamma energy of an event; 0..1000
    Acc_array Eentrance;  // [keV] energy above yrast after the last neutron; 0..1000

    // ---- dropped adds of a selector outside 0..2: one "<W>" line per array and calculation
    bool Warned_d_NZPOST = false;
    bool Warned_d_ZISOPOST = false;
};

inline Accumulators Acc;

// ---------------------------------------------------------------- growth
// Grow an array so that in every dimension it covers both its current and the wanted
// bounds: new lower = Min_S(current lower, wanted lower), new upper = Max_S(current upper,
// wanted upper), both formed in single precision and rounded half to even. Every old
// element keeps its value at its indices, every new one is 0.0; the storage is always
// replaced, also when the bounds stay. An erased array counts as bounds 0..-1 in every
// dimension. `name` only names the array in the error stop (a bound beyond +-2^24, or no
// storage to be had).
void Extend_array_1D(Acc_array& a, int64_t wl1, int64_t wu1, std::string_view name = "");
void Extend_array_2D(Acc_array& a, int64_t wl1, int64_t wu1, int64_t wl2, int64_t wu2,
                     std::string_view name = "");
void Extend_array_3D(Acc_array& a, int64_t wl1, int64_t wu1, int64_t wl2, int64_t wu2, int64_t wl3,
                     int64_t wu3, std::string_view name = "");

// ---------------------------------------------------------------- lifetimes
// Cycle head: every array re-dimensioned to its initial bounds, all elements 0.
void Create_Accumulators();
// Calculation head: zero (within current bounds) every array the events fill, that is all
// but EPCN, ENCN, EgammaCN, d_NZPOST and d_ZISOPOST; re-arms the per-calculation warnings.
void Clear_Calculation_Arrays();
// Energy point, before the pre-fission cascade: zero EPCN, ENCN and EgammaCN.
void Clear_Cascade_Spectra();
// Energy point head: zero d_NZPOST and d_ZISOPOST (all three selectors).
void Clear_Deviation_Sums();

// ---------------------------------------------------------------- routines
namespace detail {
// Out-of-line growth paths: widen exactly to the index in the dimensions that miss it.
void Grow_1D(Acc_array& a, int64_t i, std::string_view name);
void Grow_2D(Acc_array& a, int64_t i, int64_t j, std::string_view name);
void Grow_3D(Acc_array& a, int64_t i, int64_t j, int64_t k, std::string_view name);
// Selector arrays: dimension 1 is asked for as 0..2.
void Grow_Selector(Acc_array& a, int64_t j, int64_t k, std::string_view name);
void Drop_Selector(bool& warned, std::string_view name, int64_t sel);
// Stored index N - Z. A difference that leaves the 64-bit range gives INT64_MIN, which no
// array covers: the reading routine gives 0 and the adding routine stops at the limit.
inline int64_t Excess(int64_t n, int64_t z) {
    int64_t d;
    if (__builtin_sub_overflow(n, z, &d)) return INT64_MIN;
    return d;
}

inline double Get_1D(const Acc_array& a, int64_t i) {
    return a.In_Bounds(i) ? a(i) : 0.0;
}
inline double Get_2D(const Acc_array& a, int64_t i, int64_t j) {
    return a.In_Bounds(i, j) ? a(i, j) : 0.0;
}
inline double Get_3D(const Acc_array& a, int64_t i, int64_t j, int64_t k) {
    return a.In_Bounds(i, j, k) ? a(i, j, k) : 0.0;
}
inline void Add_1D(Acc_array& a, int64_t i, double x, std::string_view name) {
    if (!a.In_Bounds(i)) Grow_1D(a, i, name);
    a(i) += x;
}
inline void Add_2D(Acc_array& a, int64_t i, int64_t j, double x, std::string_view name) {
    if (!a.In_Bounds(i, j)) Grow_2D(a, i, j, name);
    a(i, j) += x;
}
inline void Add_3D(Acc_array& a, int64_t i, int64_t j, int64_t k, double x, std::string_view name) {
    if (!a.In_Bounds(i, j, k)) Grow_3D(a, i, j, k, name);
    a(i, j, k) += x;
}
// Selector arrays: only dimensions 2 and 3 are tested against the bounds.
inline bool Sel_In(const Acc_array& a, int64_t j, int64_t k) {
    return a.Dims() == 3 && j >= a.LBound(2) && j <= a.UBound(2) && k >= a.LBound(3) && k <= a.UBound(3);
}
inline double Get_Sel(const Acc_array& a, int64_t s, int64_t j, int64_t k) {
    // The selector is no tested index of the routines; it is checked here only so that a
    // value outside 0..2, which lies outside the storage, reads as 0.
    if (!Sel_In(a, j, k) || s < a.LBound(1) || s > a.UBound(1)) return 0.0;
    return a(s, j, k);
}
inline void Add_Sel(Acc_array& a, bool& warned, int64_t s, int64_t j, int64_t k, double x,
                    std::string_view name) {
    if (!Sel_In(a, j, k)) Grow_Selector(a, j, k, name);
    if (s < a.LBound(1) || s > a.UBound(1)) {
        Drop_Selector(warned, name, s);
        return;
    }
    a(s, j, k) += x;
}
}  // namespace detail

// Fragment yields.
inline double Get_NZPOST(int64_t N, int64_t Z) {
    return detail::Get_2D(Acc.NZPOST, detail::Excess(N, Z), Z);
}
inline void Add_NZPOST(int64_t N, int64_t Z, double x) {
    detail::Add_2D(Acc.NZPOST, detail::Excess(N, Z), Z, x, "NZPOST");
}
inline double Get_ZISOPRE(int64_t A, int64_t Z) {
    return detail::Get_2D(Acc.ZISOPRE, A, Z);
}
inline void Add_ZISOPRE(int64_t A, int64_t Z, double x) {
    detail::Add_2D(Acc.ZISOPRE, A, Z, x, "ZISOPRE");
}
inline double Get_ZISOPOST(int64_t A, int64_t Z) {
    return detail::Get_2D(Acc.ZISOPOST, A, Z);
}
inline void Add_ZISOPOST(int64_t A, int64_t Z, double x) {
    detail::Add_2D(Acc.ZISOPOST, A, Z, x, "ZISOPOST");
}

// Yield uncertainties (selector k first).
inline double Get_d_NZPOST(int64_t k, int64_t N, int64_t Z) {
    return detail::Get_Sel(Acc.d_NZPOST, k, detail::Excess(N, Z), Z);
}
inline void Add_d_NZPOST(int64_t k, int64_t N, int64_t Z, double x) {
    detail::Add_Sel(Acc.d_NZPOST, Acc.Warned_d_NZPOST, k, detail::Excess(N, Z), Z, x, "d_NZPOST");
}
inline double Get_d_ZISOPOST(int64_t k, int64_t A, int64_t Z) {
    return detail::Get_Sel(Acc.d_ZISOPOST, k, A, Z);
}
inline void Add_d_ZISOPOST(int64_t k, int64_t A, int64_t Z, double x) {
    detail::Add_Sel(Acc.d_ZISOPOST, Acc.Warned_d_ZISOPOST, k, A, Z, x, "d_ZISOPOST");
}

// Fragment spins (k the spin bin).
inline double Get_JFRAGpre(int64_t N, int64_t Z, int64_t k) {
    return detail::Get_3D(Acc.JFRAGpre, detail::Excess(N, Z), Z, k);
}
inline void Add_JFRAGpre(int64_t N, int64_t Z, int64_t k, double x) {
    detail::Add_3D(Acc.JFRAGpre, detail::Excess(N, Z), Z, k, x, "JFRAGpre");
}
inline double Get_JFRAGpost(int64_t N, int64_t Z, int64_t k) {
    return detail::Get_3D(Acc.JFRAGpost, detail::Excess(N, Z), Z, k);
}
inline void Add_JFRAGpost(int64_t N, int64_t Z, int64_t k, double x) {
    detail::Add_3D(Acc.JFRAGpost, detail::Excess(N, Z), Z, k, x, "JFRAGpost");
}

// Energies at scission over pre-neutron mass number.
inline double Get_Edefo2d(int64_t A, int64_t i) {
    return detail::Get_2D(Acc.Edefo2d, A, i);
}
inline void Add_Edefo2d(int64_t A, int64_t i, double x) {
    detail::Add_2D(Acc.Edefo2d, A, i, x, "Edefo2d");
}
inline double Get_Eintr2d(int64_t A, int64_t i) {
    return detail::Get_2D(Acc.Eintr2d, A, i);
}
inline void Add_Eintr2d(int64_t A, int64_t i, double x) {
    detail::Add_2D(Acc.Eintr2d, A, i, x, "Eintr2d");
}
inline double Get_Ecoll2d(int64_t A, int64_t i) {
    return detail::Get_2D(Acc.Ecoll2d, A, i);
}
inline void Add_Ecoll2d(int64_t A, int64_t i, double x) {
    detail::Add_2D(Acc.Ecoll2d, A, i, x, "Ecoll2d");
}
inline double Get_Eexc2dlight(int64_t A, int64_t i) {
    return detail::Get_2D(Acc.Eexc2dlight, A, i);
}
inline void Add_Eexc2dlight(int64_t A, int64_t i, double x) {
    detail::Add_2D(Acc.Eexc2dlight, A, i, x, "Eexc2dlight");
}
inline double Get_AQpre(int64_t A, int64_t q) {
    return detail::Get_2D(Acc.AQpre, A, q);
}
inline void Add_AQpre(int64_t A, int64_t q, double x) {
    detail::Add_2D(Acc.AQpre, A, q, x, "AQpre");
}

// Kinetic energies over mass number.
inline double Get_AEkinpre(int64_t A, int64_t E) {
    return detail::Get_2D(Acc.AEkinpre, A, E);
}
inline void Add_AEkinpre(int64_t A, int64_t E, double x) {
    detail::Add_2D(Acc.AEkinpre, A, E, x, "AEkinpre");
}
inline double Get_AEkinpost(int64_t A, int64_t E) {
    return detail::Get_2D(Acc.AEkinpost, A, E);
}
inline void Add_AEkinpost(int64_t A, int64_t E, double x) {
    detail::Add_2D(Acc.AEkinpost, A, E, x, "AEkinpost");
}
inline double Get_ATKEpre(int64_t A, int64_t E) {
    return detail::Get_2D(Acc.ATKEpre, A, E);
}
inline void Add_ATKEpre(int64_t A, int64_t E, double x) {
    detail::Add_2D(Acc.ATKEpre, A, E, x, "ATKEpre");
}
inline double Get_ATKEpost(int64_t A, int64_t E) {
    return detail::Get_2D(Acc.ATKEpost, A, E);
}
inline void Add_ATKEpost(int64_t A, int64_t E, double x) {
    detail::Add_2D(Acc.ATKEpost, A, E, x, "ATKEpost");
}

// Neutron and proton spectra.
inline double Get_EPCN(int64_t i) {
    return detail::Get_1D(Acc.EPCN, i);
}
inline void Add_EPCN(int64_t i, double x) {
    detail::Add_1D(Acc.EPCN, i, x, "EPCN");
}
inline double Get_ENCN(int64_t i) {
    return detail::Get_1D(Acc.ENCN, i);
}
inline void Add_ENCN(int64_t i, double x) {
    detail::Add_1D(Acc.ENCN, i, x, "ENCN");
}
inline double Get_ENsci(int64_t i) {
    return detail::Get_1D(Acc.ENsci, i);
}
inline void Add_ENsci(int64_t i, double x) {
    detail::Add_1D(Acc.ENsci, i, x, "ENsci");
}
inline double Get_ENfr(int64_t i) {
    return detail::Get_1D(Acc.ENfr, i);
}
inline void Add_ENfr(int64_t i, double x) {
    detail::Add_1D(Acc.ENfr, i, x, "ENfr");
}
inline double Get_ENfrfs(int64_t i) {
    return detail::Get_1D(Acc.ENfrfs, i);
}
inline void Add_ENfrfs(int64_t i, double x) {
    detail::Add_1D(Acc.ENfrfs, i, x, "ENfrfs");
}
inline double Get_ENfrC(int64_t DN, int64_t DZ, int64_t i) {
    return detail::Get_3D(Acc.ENfrC, DN, DZ, i);
}
inline void Add_ENfrC(int64_t DN, int64_t DZ, int64_t i, double x) {
    detail::Add_3D(Acc.ENfrC, DN, DZ, i, x, "ENfrC");
}
// A neutron of the light fragment enters ENfrC only while DN and DZ lie below the current
// upper bounds of its first two axes (a neutron of the heavy fragment always enters), so the
// bounds that earlier events have grown decide which light-fragment neutrons count.
inline bool ENfrC_Takes_Light(int64_t DN, int64_t DZ) {
    return DN < Acc.ENfrC.UBound(1) && DZ < Acc.ENfrC.UBound(2);
}
inline double Get_ENApre2dfs(int64_t A, int64_t i) {
    return detail::Get_2D(Acc.ENApre2dfs, A, i);
}
inline void Add_ENApre2dfs(int64_t A, int64_t i, double x) {
    detail::Add_2D(Acc.ENApre2dfs, A, i, x, "ENApre2dfs");
}
inline double Get_ENApost2dfs(int64_t A, int64_t i) {
    return detail::Get_2D(Acc.ENApost2dfs, A, i);
}
inline void Add_ENApost2dfs(int64_t A, int64_t i, double x) {
    detail::Add_2D(Acc.ENApost2dfs, A, i, x, "ENApost2dfs");
}

// Gamma spectra.
inline double Get_EgammaCN(int64_t i) {
    return detail::Get_1D(Acc.EgammaCN, i);
}
inline void Add_EgammaCN(int64_t i, double x) {
    detail::Add_1D(Acc.EgammaCN, i, x, "EgammaCN");
}
inline double Get_Egamma(int64_t i) {
    return detail::Get_1D(Acc.Egamma, i);
}
inline void Add_Egamma(int64_t i, double x) {
    detail::Add_1D(Acc.Egamma, i, x, "Egamma");
}
inline double Get_EgammaL(int64_t i) {
    return detail::Get_1D(Acc.EgammaL, i);
}
inline void Add_EgammaL(int64_t i, double x) {
    detail::Add_1D(Acc.EgammaL, i, x, "EgammaL");
}
inline double Get_EgammaH(int64_t i) {
    return detail::Get_1D(Acc.EgammaH, i);
}
inline void Add_EgammaH(int64_t i, double x) {
    detail::Add_1D(Acc.EgammaH, i, x, "EgammaH");
}
inline double Get_EgammaE2(int64_t i) {
    return detail::Get_1D(Acc.EgammaE2, i);
}
inline void Add_EgammaE2(int64_t i, double x) {
    detail::Add_1D(Acc.EgammaE2, i, x, "EgammaE2");
}
inline double Get_Egammatot(int64_t i) {
    return detail::Get_1D(Acc.Egammatot, i);
}
inline void Add_Egammatot(int64_t i, double x) {
    detail::Add_1D(Acc.Egammatot, i, x, "Egammatot");
}
inline double Get_Eentrance(int64_t i) {
    return detail::Get_1D(Acc.Eentrance, i);
}
inline void Add_Eentrance(int64_t i, double x) {
    detail::Add_1D(Acc.Eentrance, i, x, "Eentrance");
}

}  // namespace zov::accum
