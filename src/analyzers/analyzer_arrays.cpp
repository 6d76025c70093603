/*
 * Manages the lifetime of the fixed-bound analyzer arrays, finds bins in a spectrum of variable
 * bin width, and limits warnings about dropped values. Two resets work at different levels: one
 * clears the distributions for each calculation, the other clears the sums that must survive
 * across the parameter sets of an energy point. Warned_Fixed links the first reset to the
 * warnings, since emptying it lets each array warn again.
 */
#include "analyzers/analyzer_arrays.h"

#include <algorithm>
#include <string>

#include "accum/accumulators.h"
#include "platform/console.h"

namespace zov::analyzers {

namespace {

template <class T>
void Zero(support::Bounded_array<T>& a) {
    a.Fill(T{});
}

}  // namespace

void Reset_Calculation_Arrays() {
    // Fixed distributions of the calculation, single precision first.
    for (auto* a : {&Arr.EMpot, &Arr.NZPRE, &Arr.NZMPRE}) Zero(*a);
    // A braced list needs a single pointer type, so the double arrays cannot join the float loop
    // above. A new per-calculation distribution must be added to the list of its type, or its
    // counts carry over into the next calculation.
    for (auto* a :
         {&Arr.Emultichance, &Arr.ZPROV,        &Arr.ZMPROV,      &Arr.ZPOST,        &Arr.ZMPOST,
          &Arr.NPRE,         &Arr.NMPRE,        &Arr.NPOST,       &Arr.NMPOST,       &Arr.APOST,
          &Arr.AMPOST,       &Arr.APROV,        &Arr.AMPROV,      &Arr.APRE,         &Arr.AMPRE,
          &Arr.SigmaZpre,    &Arr.SigmaZpost,   &Arr.Zpolarpre,   &Arr.Zpolarmac,    &Arr.Zpolarpost,
          &Arr.EdefoA,       &Arr.EintrA,       &Arr.EcollA,      &Arr.EexcL2dlight, &Arr.ErotL2dlight,
          &Arr.EexcL2dheavy, &Arr.ErotL2dheavy, &Arr.Nmulti2dpre, &Arr.Nmulti2dpost, &Arr.N2dpre,
          &Arr.N2dpost,      &Arr.NmultiApre,   &Arr.NmultiApost, &Arr.NApre,        &Arr.NApost,
          &Arr.ENfrvar,      &Arr.ENlight,      &Arr.ENheavy,     &Arr.ENM,          &Arr.ENApre2d,
          &Arr.ENApost2d,    &Arr.ENApre,       &Arr.ENApost,     &Arr.ENAprefs,     &Arr.ENApostfs,
          &Arr.NP,           &Arr.NNCN,         &Arr.NNsci,       &Arr.NNfr,         &Arr.NN,
          &Arr.NNlight,      &Arr.NNheavy,      &Arr.Ndirlight,   &Arr.nuTKEpre,     &Arr.nuTKEpost,
          &Arr.DPLOCAL,      &Arr.DNLOCAL,      &Arr.EkinApre,    &Arr.Ekinpre,      &Arr.EkinpreM,
          &Arr.EkinApost,    &Arr.Ekinpost,     &Arr.EkinpostM,   &Arr.TKEpre,       &Arr.TKEApre,
          &Arr.TKEpreM,      &Arr.TKEpost,      &Arr.TKEpostM,    &Arr.TKEApost,     &Arr.TotXE,
          &Arr.Qvalues,      &Arr.QA,           &Arr.NGammatot,   &Arr.NgammaA,      &Arr.Qbeta}) {
        Zero(*a);
    }
    accum::Clear_Calculation_Arrays();
    Arr.Warned_Fixed.clear();
}

void Clear_Energy_Point_Sums() {
    accum::Clear_Deviation_Sums();
    Zero(Arr.d_APOST);
    Zero(Arr.d_ZPOST);
    for (auto* s :
         {&Arr.NNCN_sums, &Arr.NNsci_sums, &Arr.NNfr_sums, &Arr.NNlight_sums, &Arr.NNheavy_sums,
          &Arr.Nu_tot_sums, &Arr.ENfr_sums, &Arr.NGammatot_sums, &Arr.Egamma_sums, &Arr.Egammatot_sums,
          &Arr.Qvalues_sums, &Arr.TKEpre_sums, &Arr.TKEpost_sums, &Arr.TotXE_sums}) {
        Zero(*s);
    }
    // The delayed-neutron sums too: a point without uncertainty analysis adds to them and
    // prints none, so they must not reach the spread of a later point.
    Zero(Arr.Nu_delayed_sums);
}

bool ENfrvar_Bin(double E_eV, int64_t& j) {
    const auto& e = Arr.ENfrvar_Edges;
    // Limiting the search to the shorter of the two arrays keeps every edge read and every
    // returned bin within bounds.
    const int64_t last = std::min(Arr.ENfrvar.UBound(1), e.UBound(1));
    // The negated comparison also turns away NaN, which would otherwise fail each test in the
    // search.
    if (last < 1 || !(E_eV >= e(0))) return false;
    // First edge above E among edges 1..last.
    int64_t lo = 1, hi = last + 1;
    // Edges 1..lo-1 are at or below E and edges hi..last are above it. The starting hi = last + 1
    // is never read, because mid stays below hi. With edges 0, 1, 2, 4 and E = 2.5, mid = 2 moves
    // lo to 3, then mid = 3 moves hi to 3, giving bin 3.
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (E_eV < e(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    // No edge lies above E: an energy equal to the last edge ends here, as bins exclude their
    // upper edge.
    if (lo > last) return false;
    j = lo;
    return true;
}

namespace detail {

void Warn_Dropped(const void* array, std::string_view name) {
    // Arrays are told apart by address, not by name, so Add_Fixed and Set_Fixed share one warning
    // per array.
    if (std::find(Arr.Warned_Fixed.begin(), Arr.Warned_Fixed.end(), array) != Arr.Warned_Fixed.end()) {
        return;
    }
    Arr.Warned_Fixed.push_back(array);
    platform::Console_Line("<W> Index outside the bounds of array " + std::string(name) +
                           "; value not added.");
}

}  // namespace detail

}  // namespace zov::analyzers
