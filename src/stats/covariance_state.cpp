/*
 * Brings the shared Cov to its start state and reads single cells from its matrices. The
 * evaluation gives a matrix new bounds only when it has samples, so one without samples keeps the
 * zero cells set here.
 */
#include "stats/covariance_state.h"

namespace zov::stats {

void Reset_Covariance_State() {
    Cov = Covariance_State{};
    for (Cov_matrix* m :
         {&Cov.Cov_Z, &Cov.Cov_Apre, &Cov.Cov_Apost, &Cov.Cov2_Z, &Cov.Cov2_Apre, &Cov.Cov2_Apost})
        m->Redim({0, 1}, {0, 1});
    for (Corr_matrix* m :
         {&Cov.Corr_Z, &Cov.Corr_Apre, &Cov.Corr_Apost, &Cov.Corr2_Z, &Cov.Corr2_Apre, &Cov.Corr2_Apost})
        m->Redim({0, 1}, {0, 1});
    for (Cov_matrix* m : {&Cov.Cov_ZApre, &Cov.Cov_ZApost, &Cov.Cov2_ZApre, &Cov.Cov2_ZApost})
        m->Redim({0, 1}, {0, 1}, {0, 1}, {0, 1});
    for (Corr_matrix* m : {&Cov.Corr_ZApre, &Cov.Corr_ZApost, &Cov.Corr2_ZApre, &Cov.Corr2_ZApost})
        m->Redim({0, 1}, {0, 1}, {0, 1}, {0, 1});
    for (support::Bounded_array<int64_t>* r :
         {&Cov.ZA_Range_pre, &Cov.ZA_Range_post, &Cov.ZA2_Range_pre, &Cov.ZA2_Range_post})
        r->Redim({0, 1}, {0, 2});
}

// A 0 can also come from a cell inside the bounds, because the evaluation zeroes the covariance of
// a cell that not every set reached.
float Cov_Of(const Cov_matrix& m, int64_t i, int64_t j) {
    return m.In_Bounds(i, j) ? m(i, j).Cov_sum : 0.0f;
}
float Corr_Of(const Corr_matrix& m, int64_t i, int64_t j) {
    return m.In_Bounds(i, j) ? m(i, j).Corr : 0.0f;
}
// j1 and j2 count from the smallest A of their Z: with Amin 90, A = 95 is j = 6.
float Cov_Of(const Cov_matrix& m, int64_t z1, int64_t j1, int64_t z2, int64_t j2) {
    return m.In_Bounds(z1, j1, z2, j2) ? m(z1, j1, z2, j2).Cov_sum : 0.0f;
}
float Corr_Of(const Corr_matrix& m, int64_t z1, int64_t j1, int64_t z2, int64_t j2) {
    return m.In_Bounds(z1, j1, z2, j2) ? m(z1, j1, z2, j2).Corr : 0.0f;
}

}  // namespace zov::stats
