// State of the covariance evaluation of an uncertainty run: the covariance and correlation
// matrices of the fragment yields over the perturbed parameter sets, with their index ranges
// and the A ranges of the nuclide matrices, for one system and between the two systems of a
// pair. The evaluation fills them in the nominal calculation; the results file prints them.
//
// Lifetime: Reset_Covariance_State at the start of the statistics of every calculation
// re-creates every matrix with bounds 0..1 in every dimension (the ZA ranges 0..1 x 0..2),
// zero contents, and all range limits 0; the matrices then live until the next calculation.
#pragma once

#include <cstdint>

#include "support/bounded_array.h"

namespace zov::stats {

// One sample of a one-index yield read back from the per-set file.
struct Yield_sample {
    int64_t I_set = 0;  // set number, from 1
    int64_t I_ZA = 0;   // Z or A
    float Y_set = 0;    // single: the yield of that set
};

// One sample of a nuclide yield.
struct Nuclide_yield_sample {
    int64_t I_set = 0;
    int64_t A = 0;
    int64_t Z = 0;
    float Y_set = 0;
};

// A covariance cell: first the sum of products, then the covariance; and the number of sets
// that contributed to it.
struct Cov_cell {
    float Cov_sum = 0;  // single
    int64_t N_contrib = 0;
};

// A correlation cell.
struct Corr_cell {
    float Corr = 0;  // single: correlation coefficient
};

// Index range lo..hi of a one-index matrix (Z or A).
struct Index_range {
    int64_t lo = 0;
    int64_t hi = 0;
};

using Cov_matrix = support::Bounded_array<Cov_cell>;
using Corr_matrix = support::Bounded_array<Corr_cell>;

struct Covariance_State {
    // ---- one system: one-index matrices [x, x] over their ranges
    Index_range Range_Z;      // element yields
    Index_range Range_Apre;   // pre-neutron mass yields
    Index_range Range_Apost;  // post-neutron mass yields
    Cov_matrix Cov_Z, Cov_Apre, Cov_Apost;
    Corr_matrix Corr_Z, Corr_Apre, Corr_Apost;
    // ---- one system: nuclide matrices [Z, j, Z, j] over Range_Z, j = A - Amin(Z) + 1;
    //      ZA ranges [Z, 0..2]: index 1 Amin(Z), index 2 Amax(Z)
    support::Bounded_array<int64_t> ZA_Range_pre, ZA_Range_post;
    Cov_matrix Cov_ZApre, Cov_ZApost;
    Corr_matrix Corr_ZApre, Corr_ZApost;

    // ---- two systems (second system of a pair): first index the first system
    Index_range Range2_Z, Range2_Apre, Range2_Apost;
    Cov_matrix Cov2_Z, Cov2_Apre, Cov2_Apost;
    Corr_matrix Corr2_Z, Corr2_Apre, Corr2_Apost;
    support::Bounded_array<int64_t> ZA2_Range_pre, ZA2_Range_post;  // over Range2_Z
    Cov_matrix Cov2_ZApre, Cov2_ZApost;
    Corr_matrix Corr2_ZApre, Corr2_ZApost;
};

inline Covariance_State Cov;

// Start of the statistics of every calculation: every matrix 0..1 in each dimension, zero;
// the ZA ranges 0..1 x 0..2; every range limit 0.
void Reset_Covariance_State();

// A covariance / correlation of a two-index or four-index matrix; 0 outside its bounds.
float Cov_Of(const Cov_matrix& m, int64_t i, int64_t j);
float Corr_Of(const Corr_matrix& m, int64_t i, int64_t j);
float Cov_Of(const Cov_matrix& m, int64_t z1, int64_t j1, int64_t z2, int64_t j2);
float Corr_Of(const Corr_matrix& m, int64_t z1, int64_t j1, int64_t z2, int64_t j2);

}  // namespace zov::stats
