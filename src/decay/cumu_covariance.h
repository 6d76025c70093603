// Covariances and correlations of the cumulative nuclide yields over the perturbed parameter
// sets of an uncertainty run, within one system and between the two systems of a pair.
//
// The rows are the "*AZcumu*" rows that every perturbed calculation appends to the per-set
// file tmp/<energy-point name>_Single.mvd; between two systems the "ZAcumu" deviation lines
// of tmp/<run name>.mvd. The Z range runs from the smallest to the largest Z of the rows
// (1000 to 0 without rows); a nuclide (Z, A) sits at position j = A - Amin(Z) + 1 of its Z,
// the key table [Z, 1] = Amin(Z), [Z, 2] = Amax(Z) (1000 and 0 for a Z without rows). The
// matrices are those of the covariance method of the nuclide yields (stats/covariances.h):
// a covariance only for two yields met in every perturbed set, symmetric, correlations over
// sqrt(Cov(x, x)) within [-1, 1], all 0 with one perturbed set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stats/covariance_state.h"
#include "support/bounded_array.h"

namespace zov::decay {

// One system or a pair: the Z range, the key table and the matrices [Z1, j1, Z2, j2].
struct Cumu_Matrices {
    stats::Index_range Range_Z{1000, 0};
    support::Bounded_array<int64_t> ZA_Range;
    stats::Cov_matrix Cov;
    stats::Corr_matrix Corr;
};

// ---- state of the covariance step of the cumulative yields: created empty at the start of
//      the decay work of every calculation, filled by the nominal calculation of an
//      uncertainty run and printed by its results file
struct Cumu_Covariance_State {
    Cumu_Matrices One;  // within the system
    Cumu_Matrices Two;  // first system (Z1, j1) against second system (Z2, j2)
};
inline Cumu_Covariance_State Cumu_Cov;

// The "*AZcumu*" rows of all sections of the per-set file: set number, A, Z, yield. A row
// with fewer than four fields, a set outside 1..n_sets, Z outside 0..150, A outside 0..350 or
// a yield that is no finite number is skipped, with one "<W>" line per file. A missing file
// gives no rows.
std::vector<stats::Nuclide_yield_sample> Read_Cumu_Rows(const std::string& path, int64_t n_sets);

// The matrices of the rows into m, and the deviation of every row from the mean of its
// nuclide (same order as the rows).
void Evaluate_Cumu_Covariances(const std::vector<stats::Nuclide_yield_sample>& rows, int64_t n_sets,
                               Cumu_Matrices& m, std::vector<float>& deviations);

// Appends the heading line and one "ZAcumu" line per row (pair member, set, name, A, Z,
// deviation, in 14-column zones) to the deviations file of a pair.
void Append_Cumu_Deviations(const std::string& path, const std::vector<stats::Nuclide_yield_sample>& rows,
                            const std::vector<float>& deviations);

// The matrices between the two systems from the "ZAcumu" lines of the deviations file, Z
// range from their Z (the file is read as stats::Read_Deviation_File reads it). A deviation
// of exactly 0 counts as absent.
void Correlate_Cumu_Two_Systems(const std::string& path, int64_t n_sets, Cumu_Matrices& m);

}  // namespace zov::decay
