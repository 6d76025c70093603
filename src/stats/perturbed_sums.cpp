// Sums over the perturbed parameter sets of an energy point and their standard deviations.
#include "stats/perturbed_sums.h"

#include <array>

#include "accum/accumulators.h"
#include "accum/yield_steps.h"
#include "analyzers/analyzer_arrays.h"
#include "run/run_state.h"
#include "stats/covariance_state.h"
#include "stats/covariances.h"
#include "stats/set_files.h"

namespace zov::stats {

namespace {

using analyzers::Arr;
using analyzers::Get_Fixed;
using run::Run;

// Mean of i (times `scale`) over the distribution X from index `from` to its upper bound:
// S / W with W the sum of the counts and S the sum of x(i) X(i) (double); 0 when W is 0.
// x(i) = i, or for energies in keV bins i / 1000 in single precision.
template <class Get>
double Mean_Of(int64_t from, int64_t to, bool kev, Get X) {
    double w = 0.0, s = 0.0;
    for (int64_t i = from; i <= to; ++i) {
        const double x = kev ? static_cast<double>(static_cast<float>(i) / 1000.0f) : static_cast<double>(i);
        const double c = X(i);
        w += c;
        s += x * c;
    }
    return w > 0.0 ? s / w : 0.0;
}

double Mean_Of(const support::Bounded_array<double>& X, int64_t from, bool kev) {
    return Mean_Of(from, X.UBound(1), kev, [&X](int64_t i) { return X(i); });
}

// The fourteen sums arrays in the order of their mean values.
std::array<support::Bounded_array<double>*, 14> Scalar_Sums() {
    return {&Arr.NNCN_sums,    &Arr.NNsci_sums,  &Arr.NNfr_sums,      &Arr.NNlight_sums, &Arr.NNheavy_sums,
            &Arr.Nu_tot_sums,  &Arr.ENfr_sums,   &Arr.NGammatot_sums, &Arr.Egamma_sums,  &Arr.Egammatot_sums,
            &Arr.Qvalues_sums, &Arr.TKEpre_sums, &Arr.TKEpost_sums,   &Arr.TotXE_sums};
}

// The fourteen mean values of the calculation.
std::array<double, 14> Mean_Values() {
    const accum::Acc_array& ENfr = accum::Acc.ENfr;
    const double nncn = Mean_Of(Arr.NNCN, 0, false);
    const double nnsci = Mean_Of(Arr.NNsci, 0, false);
    const double nnfr = Mean_Of(Arr.NNfr, 0, false);
    return {nncn,
            nnsci,
            nnfr,
            Mean_Of(Arr.NNlight, 0, false),
            Mean_Of(Arr.NNheavy, 0, false),
            nncn + nnsci + nnfr,
            Mean_Of(ENfr.LBound(1), ENfr.UBound(1), true, [](int64_t i) { return accum::Get_ENfr(i); }),
            Mean_Of(Arr.NGammatot, 0, false),
            Mean_Of(accum::Acc.Egamma, 1, true),
            Mean_Of(accum::Acc.Egammatot, 1, true),
            Mean_Of(Arr.Qvalues, 1, false),
            Mean_Of(Arr.TKEpre, 1, false),
            Mean_Of(Arr.TKEpost, 1, false),
            Mean_Of(Arr.TotXE, 1, false)};
}

// Index 0 of a sums array of a yield: the deviation over the sets when any set had the yield,
// else the nominal yield y; a deviation of 0 or one above y becomes y.
void Finish_Yield(support::Bounded_array<double>& d, int64_t i, double y) {
    if (!d.In_Bounds(0, i)) return;
    double v = d(1, i) > 0.0 ? accum::Deviation(d(1, i), d(2, i), static_cast<double>(Run.N_Sets)) : y;
    if (v == 0.0 || v > y) v = y;
    d(0, i) = v;
}

}  // namespace

void Accumulate_Perturbed_Set() {
    // 1.-3. Post-neutron mass, element and isobaric yields.
    for (int64_t A = 20; A <= Run.A_CN - 20; ++A) {
        const double y = Get_Fixed(Arr.APOST, A);
        if (y > 0.0 && Arr.d_APOST.In_Bounds(2, A)) {
            Arr.d_APOST(1, A) += y;
            Arr.d_APOST(2, A) += y * y;
        }
    }
    for (int64_t Z = 10; Z <= Run.Z_CN - 10; ++Z) {
        const double y = Get_Fixed(Arr.ZPOST, Z);
        if (y > 0.0 && Arr.d_ZPOST.In_Bounds(2, Z)) {
            Arr.d_ZPOST(1, Z) += y;
            Arr.d_ZPOST(2, Z) += y * y;
        }
    }
    accum::Add_ZISOPOST_Sums(Run.A_CN, Run.Z_CN);
    // 4. The mean values.
    const std::array<double, 14> m = Mean_Values();
    const auto sums = Scalar_Sums();
    for (size_t k = 0; k < sums.size(); ++k) {
        (*sums[k])(1) += m[k];
        (*sums[k])(2) += m[k] * m[k];
    }
    // 5. The set's group in the per-set file.
    Write_Per_Set_Group();
    // 6. Post-neutron nuclide yields.
    accum::Add_NZPOST_Sums();
}

void Finish_Perturbed_Sums() {
    // 7. Mass and element yields.
    for (int64_t A = 20; A <= 190; ++A) Finish_Yield(Arr.d_APOST, A, Get_Fixed(Arr.APOST, A));
    for (int64_t Z = 20; Z <= 70; ++Z) Finish_Yield(Arr.d_ZPOST, Z, Get_Fixed(Arr.ZPOST, Z));
    // 8. Isobaric and nuclide yields.
    accum::Evaluate_ZISOPOST_Deviations(Run.N_Sets);
    accum::Evaluate_NZPOST_Deviations(Run.N_Sets);
    // 9. The mean values.
    for (support::Bounded_array<double>* s : Scalar_Sums())
        (*s)(0) = accum::Deviation((*s)(1), (*s)(2), static_cast<double>(Run.N_Sets));
}

void Uncertainty_Statistics() {
    Reset_Covariance_State();
    if (!Run.Err_Analysis) return;
    if (Run.Perturbed_Run) {
        Accumulate_Perturbed_Set();
        return;
    }
    Evaluate_Covariances();
    Finish_Perturbed_Sums();
    if (Run.Two_Systems && Run.I_Sys_Pair == 2) Correlate_Two_Systems();
}

}  // namespace zov::stats
