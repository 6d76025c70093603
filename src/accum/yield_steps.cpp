/*
 * Turns yields from repeated calculations into uncertainties and scales isobaric yields. The Add
 * steps run once per perturbed parameter set and build a sum and a sum of squares per cell in the
 * d_ arrays. The Evaluate steps then read those sums beside the nominal yield and write the result
 * at k = 0, so they must follow all the Add steps. Normalisation works on one array alone.
 */
#include "accum/yield_steps.h"

#include <cmath>

namespace zov::accum {

double Deviation(double s1, double s2, double n) {
    if (!(n >= 2.0)) return 0.0;
    // Values 1, 2 and 3 give s1 = 6, s2 = 14, so (14 - 36 / 3) / 2 = 1.
    const double var = (s2 - s1 * s1 / n) / (n - 1.0);
    return (var > 0.0) ? std::sqrt(var) : 0.0;
}

void Add_ZISOPOST_Sums(int64_t A_CN, int64_t Z_CN) {
    for (int64_t A = 20; A <= A_CN - 20; ++A) {
        for (int64_t Z = 10; Z <= Z_CN - 10; ++Z) {
            const double y = Get_ZISOPOST(A, Z);
            // Skipping a zero yield leaves both sums unchanged; the set still counts through
            // n_sets in the evaluation.
            if (y > 0.0) {
                Add_d_ZISOPOST(1, A, Z, y);
                Add_d_ZISOPOST(2, A, Z, y * y);
            }
        }
    }
}

void Add_NZPOST_Sums() {
    // The bounds are taken once: the adds go to d_NZPOST and do not change NZPOST.
    const int64_t l1 = Acc.NZPOST.LBound(1), u1 = Acc.NZPOST.UBound(1);
    const int64_t l2 = Acc.NZPOST.LBound(2), u2 = Acc.NZPOST.UBound(2);
    for (int64_t d = l1; d <= u1; ++d) {
        for (int64_t Z = l2; Z <= u2; ++Z) {
            const double y = Get_NZPOST(d + Z, Z);
            Add_d_NZPOST(1, d + Z, Z, y);
            Add_d_NZPOST(2, d + Z, Z, y * y);
        }
    }
}

void Evaluate_ZISOPOST_Deviations(int64_t n_sets) {
    const double n = static_cast<double>(n_sets);
    const int64_t l1 = Acc.ZISOPOST.LBound(1), u1 = Acc.ZISOPOST.UBound(1);
    const int64_t l2 = Acc.ZISOPOST.LBound(2), u2 = Acc.ZISOPOST.UBound(2);
    for (int64_t A = l1; A <= u1; ++A) {
        for (int64_t Z = l2; Z <= u2; ++Z) {
            const double y = Get_ZISOPOST(A, Z);
            if (y > 0.0) {
                // This adds rather than assigns, so k = 0 must still be 0 here; a second
                // evaluation without clearing would pile up.
                Add_d_ZISOPOST(0, A, Z, Deviation(Get_d_ZISOPOST(1, A, Z), Get_d_ZISOPOST(2, A, Z), n));
            } else {
                Add_d_ZISOPOST(0, A, Z, y);
            }
            const double v = Get_d_ZISOPOST(0, A, Z);
            if (v > y || v == 0.0) Acc.d_ZISOPOST(0, A, Z) = y;
        }
    }
}

void Evaluate_NZPOST_Deviations(int64_t n_sets) {
    const double n = static_cast<double>(n_sets);
    const int64_t l1 = Acc.NZPOST.LBound(1), u1 = Acc.NZPOST.UBound(1);
    const int64_t l2 = Acc.NZPOST.LBound(2), u2 = Acc.NZPOST.UBound(2);
    for (int64_t d = l1; d <= u1; ++d) {
        for (int64_t Z = l2; Z <= u2; ++Z) {
            const int64_t N = d + Z;
            const double y = Get_NZPOST(N, Z);
            if (y > 0.0) {
                Add_d_NZPOST(0, N, Z, Deviation(Get_d_NZPOST(1, N, Z), Get_d_NZPOST(2, N, Z), n));
            } else {
                Add_d_NZPOST(0, N, Z, y);
            }
            const double v = Get_d_NZPOST(0, N, Z);
            // The accessors take N and Z, but the array itself is indexed by d = N - Z, hence d
            // here.
            if (v > y || v == 0.0) Acc.d_NZPOST(0, d, Z) = y;
        }
    }
}

void Normalise_Isobaric_Yields(Acc_array& yields, float Yield_Mode_sel) {
    float S = 0.0f;
    for (int64_t A = 1; A <= 300; ++A) {
        for (int64_t Z = 1; Z <= 100; ++Z) {
            // Rounding to single after every add makes the total depend on the loop order.
            S = static_cast<float>(static_cast<double>(S) + detail::Get_2D(yields, A, Z));
        }
    }
    if (!(S > 0.0f)) return;
    const double s = static_cast<double>(S);
    const double f = static_cast<double>(Yield_Mode_sel);
    for (int64_t A = yields.LBound(1); A <= yields.UBound(1); ++A) {
        for (int64_t Z = yields.LBound(2); Z <= yields.UBound(2); ++Z) {
            // With S = 2 and a factor of 1, a yield of 0.5 becomes 50. Cells outside the summed
            // range are scaled too.
            yields(A, Z) = static_cast<double>(static_cast<float>(yields(A, Z) / s * f * 200.0));
        }
    }
}

}  // namespace zov::accum
