// Covariances and correlations of the fragment yields over the perturbed parameter sets.
//
// The nominal calculation of an energy point in the uncertainty mode reads back the per-set
// file tmp/<energy-point name>_Single.mvd that its perturbed sets wrote and derives, for the
// element yields, the pre- and post-neutron mass yields and the pre- and post-neutron nuclide
// yields, the covariance and correlation matrices in stats::Cov. For a pair of systems the
// deviations of every set from the means go to tmp/<run name>.mvd, and the nominal
// calculation of the second system derives the matrices between the two systems from it.
//
// Method (one-index and nuclide yields alike): the yields of one quantity are averaged over
// the samples that have it; the deviation of a sample is its yield minus that mean (single
// precision); for every two samples of the same set, the product of their deviations is added
// to the cell of their two quantities. A cell that all N_Sets sets reached gets the covariance
// sum / (N_Sets - 1); any other cell, and every cell when there is only one set, gets 0.
// Each product is summed into the cell with the smaller quantity first and the cell is
// mirrored, so a matrix is symmetric bit for bit. The correlation of a counted cell is the
// covariance divided by the two standard deviations sqrt(Cov(x, x)) of the same deviations,
// kept within -1..1; it is 0 when either standard deviation is 0.
//
// Lines read back whose numbers are missing or out of range (set 1..N_Sets, system 1..2,
// Z 0..150, A 0..350, a yield or deviation that is no finite number) are skipped with one
// "<W>" line per file and calculation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "stats/covariance_state.h"

namespace zov::stats {

// Limits of the numbers read back from the per-set and deviation files.
inline constexpr int64_t Z_Read_Max = 150;
inline constexpr int64_t A_Read_Max = 350;

// The samples of the per-set file, one per data line of its sections, in file order.
struct Per_Set_Samples {
    std::vector<Yield_sample> Z;                      // "*Z*": set, Z, Y(Z)
    std::vector<Yield_sample> Apre, Apost;            // "*A*": set, A, Y(A) pre- and post-neutron
    std::vector<Nuclide_yield_sample> ZApre, ZApost;  // "*AZ*": set, A, Z, Y(A,Z) pre, post
};

// Reads the sections "*Z*", "*A*" and "*AZ*" of a per-set file (a missing file gives no
// samples). n_sets bounds the set numbers.
Per_Set_Samples Read_Per_Set_File(const std::string& path, int64_t n_sets);

// The covariance method for a one-index yield: the range lo..hi of the samples' Z or A
// (starting from lo = lo_start, hi = 0; empty when there are no samples), the matrices over
// it (left as they are for an empty range), and per sample its deviation from the mean.
void One_Index_Covariances(std::span<const Yield_sample> samples, int64_t lo_start, int64_t n_sets,
                           Index_range& range, Cov_matrix& cov, Corr_matrix& corr,
                           std::vector<float>& deviation);

// The covariance method for nuclide yields over the Z range z: per Z the A range of its
// samples into za_range (Z, 1) = Amin, (Z, 2) = Amax (1000 and 0 for a Z without samples),
// the matrices (Z1, j1, Z2, j2) with j = A - Amin(Z) + 1, and per sample its deviation
// (0 for a sample whose Z lies outside z: it takes no part).
void Nuclide_Covariances(std::span<const Nuclide_yield_sample> samples, Index_range z, int64_t n_sets,
                         support::Bounded_array<int64_t>& za_range, Cov_matrix& cov, Corr_matrix& corr,
                         std::vector<float>& deviation);

// Nominal calculation with uncertainty analysis: the five kinds into stats::Cov from
// tmp/<Run_Name_E>_Single.mvd and, with two systems, their deviations into tmp/<Run_Name>.mvd
// (created by the first system, appended by the second). With one perturbed set it first
// prints that no spreads, covariances or correlations can be determined.
void Evaluate_Covariances();

// One line of the deviation file of a pair.
struct Deviation_line {
    int64_t System = 0;  // member of the pair, 1 or 2
    int64_t Set = 0;     // set number, from 1
    std::string Observable;
    int64_t First = 0;   // Z or A
    int64_t Second = 0;  // Z of a nuclide, else 0
    float Deviation = 0;
};

// The heading line of every observable in the deviation file of a pair.
inline constexpr const char* Deviation_Heading =
    "* System Nr.   Parameterset  Observable     Number (1. 2. dim)        Deviation";

// One sample's line of the deviation file open under fnum: the pair member I_Sys_Pair, the
// set, the observable, its first and second number and the deviation, in 14-column zones.
void Write_Deviation(int64_t fnum, int64_t set, const std::string& observable, int64_t first, int64_t second,
                     float deviation);

// Reads the data lines of a deviation file (a missing file gives none).
std::vector<Deviation_line> Read_Deviation_File(const std::string& path, int64_t n_sets);

// Matrices between the two systems from the deviation lines of one observable: a one-index
// quantity ("Z", "Apre", "Apost"; range from the first numbers, starting from 1000 and 0), and
// nuclides (first number A, second Z) over the Z range z; a line whose Z lies outside z is
// reported on the console with `report` (e.g. "ZOV 9889: Z1 =") and takes no part. A
// deviation of exactly 0 counts as absent.
void Two_System_Covariances(std::span<const Deviation_line> lines, const std::string& observable,
                            int64_t n_sets, Index_range& range, Cov_matrix& cov, Corr_matrix& corr);
void Two_System_Nuclide_Covariances(std::span<const Deviation_line> lines, const std::string& observable,
                                    const std::string& report, Index_range z, int64_t n_sets,
                                    support::Bounded_array<int64_t>& za_range, Cov_matrix& cov,
                                    Corr_matrix& corr);

// Nominal calculation of the second system of a pair: the two-system matrices of stats::Cov
// from tmp/<Run_Name>.mvd.
void Correlate_Two_Systems();

}  // namespace zov::stats
