// Covariances and correlations of the cumulative nuclide yields over the perturbed parameter
// sets of an uncertainty run, within one system and between the two systems of a pair.
//
// The rows are the "*AZcumu*" rows that every perturbed calculation appends to the per-set
// file tmp/<energy-point name>_Single.mvd; between two systems the "ZAcumu" deviation lines
// of tmp/<run name>.mvd. A nuclide (Z, A) sits at position j = A - Amin(Z) + 1 of its Z. A
// covariance exists only for two yields met in every perturbed set (else 0); it is the sum of
// the products of the deviations from the means over the sets divided by N_Sets - 1. A
// correlation divides the covariance by the two standard deviations taken from the same
// deviations (the square roots of the diagonal covariances), kept within [-1, 1]; it is 0
// where a standard deviation is 0. With one perturbed set every covariance is 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/bounded_array.h"

namespace zov::decay {

// One "*AZcumu*" row: set number (from 1), A, Z and the set's cumulative yield (percent).
struct Cumu_Row {
    int64_t Set = 0;
    int64_t A = 0;
    int64_t Z = 0;
    float Y = 0.0f;
};

// A matrix pair over nuclides: Z range Zmin..Zmax, the key table Amin(Z), Amax(Z) (a Z
// without nuclides has Amax 0 and an empty range) and the cells [Z1, j1, Z2, j2] of
// covariances and correlations over Zmin..Zmax x 1..W twice. Empty when Zmin > Zmax.
struct Nuclide_Matrices {
    int64_t Zmin = 0;
    int64_t Zmax = -1;
    int64_t W = 0;
    support::Bounded_array<int64_t> Amin;
    support::Bounded_array<int64_t> Amax;
    support::Bounded_array<float> Cov;
    support::Bounded_array<float> Corr;

    int64_t Amin_of(int64_t Z) const { return Amax.In_Bounds(Z) && Amax(Z) > 0 ? Amin(Z) : 0; }
    int64_t Amax_of(int64_t Z) const { return Amax.In_Bounds(Z) ? Amax(Z) : 0; }
    float Cov_at(int64_t Z1, int64_t j1, int64_t Z2, int64_t j2) const {
        return Cov.In_Bounds(Z1, j1, Z2, j2) ? Cov(Z1, j1, Z2, j2) : 0.0f;
    }
    float Corr_at(int64_t Z1, int64_t j1, int64_t Z2, int64_t j2) const {
        return Corr.In_Bounds(Z1, j1, Z2, j2) ? Corr(Z1, j1, Z2, j2) : 0.0f;
    }
};

// ---- state of the covariance step of the cumulative yields: created empty at the start of
//      the decay work of every calculation, filled by the nominal calculation of an
//      uncertainty run, printed by its results file
struct Cumu_Covariance_State {
    Nuclide_Matrices One;  // within the system
    Nuclide_Matrices Two;  // first system (Z1, j1) against second system (Z2, j2)
    std::vector<Cumu_Row> Rows;
    std::vector<float> Deviations;  // per row: its yield minus the mean of its nuclide
};
inline Cumu_Covariance_State Cumu_Cov;

// The "*AZcumu*" rows of all sections of the per-set file. A row with fewer than four
// fields or a set outside 1..n_sets, Z outside 0..150 or A outside 0..350 is left out, with
// one "<W>" line per file. A missing file gives no rows.
std::vector<Cumu_Row> Read_Cumu_Rows(const std::string& path, int64_t n_sets);

// Means, covariances and correlations of the rows' nuclides into m; the deviation of every
// row from the mean of its nuclide into deviations (same order as the rows).
void Evaluate_Cumu_Covariances(const std::vector<Cumu_Row>& rows, int64_t n_sets, Nuclide_Matrices& m,
                               std::vector<float>& deviations);

// Appends the heading line and one "ZAcumu" line per row (system number, set, name, A, Z,
// deviation) to the deviations file of a pair.
void Append_Cumu_Deviations(const std::string& path, int64_t system, const std::vector<Cumu_Row>& rows,
                            const std::vector<float>& deviations);

// The covariances and correlations between the two systems from the "ZAcumu" lines of the
// deviations file (lines whose first character after blanks is "*" are headings). Lines with
// too few fields or a system outside 1..2, a set outside 1..n_sets, Z outside 0..150 or A
// outside 0..350 are left out, with one "<W>" line per file. A deviation of exactly 0 counts
// as absent.
void Correlate_Cumu_Two_Systems(const std::string& path, int64_t n_sets, Nuclide_Matrices& m);

}  // namespace zov::decay
