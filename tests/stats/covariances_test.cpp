// Covariances and correlations over the perturbed sets: read-back of the per-set file, the
// five kinds of one system, the deviation file of a pair and the matrices between two systems.
#include "stats/covariances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "support/random.h"
#include "uncertainty_fixture.h"

namespace {

namespace stats = zov::stats;
using stats::Corr_Of;
using stats::Cov;
using stats::Cov_Of;
using zov_test::Count_Of;
using zov_test::Slurp;
zov::run::Run_State& St = zov::run::Run;

// The data lines of one set in the per-set file.
struct Group {
    int64_t set;
    std::map<int64_t, double> Z;                                          // Z -> Y(Z)
    std::map<int64_t, std::pair<double, double>> A;                       // A -> pre, post
    std::map<std::pair<int64_t, int64_t>, std::pair<double, double>> AZ;  // (A, Z) -> pre, post
};

std::string Text_Of(const std::vector<Group>& groups) {
    std::string t = "* This file provides the multi-variate distributions of ZOV\n";
    for (const Group& g : groups) {
        const std::string s = std::to_string(g.set);
        t += "*\n* Output written on 01.01.2026, 00:00:00\n' 5 0.5 1\n*\n* Perturbed parameter set #" + s +
             "\n*\n";
        t += "* Set     Z         Y(Z)\n*Z*\n";
        for (const auto& [z, y] : g.Z)
            t += "  " + s + "   " + std::to_string(z) + "\t " + std::to_string(y) + "\n";
        t += "*\n* Set  A\n*A*\n";
        for (const auto& [a, y] : g.A)
            t += s + " " + std::to_string(a) + " " + std::to_string(y.first) + " " +
                 std::to_string(y.second) + "\n";
        t += "*\n*AZ*\n";
        for (const auto& [az, y] : g.AZ)
            t += s + " " + std::to_string(az.first) + " " + std::to_string(az.second) + " " +
                 std::to_string(y.first) + " " + std::to_string(y.second) + "\n";
        t += "*\n*AZcumu*\n" + s + " 100 40 99\n";  // sections of cumulative yields are not read here
    }
    return t;
}

struct Covariances : zov_test::Uncertainty_Fixture {
    void Evaluate(const std::vector<Group>& groups) {
        zov_test::Put(Single_File(), Text_Of(groups));
        stats::Reset_Covariance_State();
        stats::Evaluate_Covariances();
    }
};

// Three sets: Z 40 = 1, 2, 3 and Z 41 = 2, 4, 6 (means 2 and 4); Z 42 only in two sets.
std::vector<Group> Three_Sets() {
    std::vector<Group> g;
    for (int64_t k = 1; k <= 3; ++k) {
        Group s{k, {}, {}, {}};
        s.Z[40] = static_cast<double>(k);
        s.Z[41] = 2.0 * static_cast<double>(k);
        if (k < 3) s.Z[42] = 1.0 + 0.5 * static_cast<double>(k);
        // Masses: A 100 pre 1, 2, 3 / post 3, 2, 1; A 101 post constant (no spread).
        s.A[100] = {static_cast<double>(k), 4.0 - static_cast<double>(k)};
        s.A[101] = {2.0 * static_cast<double>(k), 5.0};
        // Nuclides: Z 40 at A 100 and 102, Z 41 at A 101..103 (A 102 only in set 1).
        s.AZ[{100, 40}] = {static_cast<double>(k), 0.0};
        s.AZ[{102, 40}] = {0.5, 2.0 * static_cast<double>(k)};
        s.AZ[{101, 41}] = {static_cast<double>(k), 1.0};
        if (k == 1) s.AZ[{102, 41}] = {1.0, 1.0};
        s.AZ[{103, 41}] = {4.0 - static_cast<double>(k), static_cast<double>(k)};
        g.push_back(s);
    }
    return g;
}

TEST_F(Covariances, One_Index_Yields_Of_Three_Sets) {
    St.N_Sets = 3;
    Evaluate(Three_Sets());
    EXPECT_EQ(Console(), "");
    EXPECT_EQ(Cov.Range_Z.lo, 40);
    EXPECT_EQ(Cov.Range_Z.hi, 42);
    EXPECT_EQ(Cov_Of(Cov.Cov_Z, 40, 40), 1.0f);
    EXPECT_EQ(Cov_Of(Cov.Cov_Z, 40, 41), 2.0f);
    EXPECT_EQ(Cov_Of(Cov.Cov_Z, 41, 40), 2.0f);
    EXPECT_EQ(Cov_Of(Cov.Cov_Z, 41, 41), 4.0f);
    EXPECT_EQ(Corr_Of(Cov.Corr_Z, 40, 41), 1.0f);
    EXPECT_EQ(Corr_Of(Cov.Corr_Z, 40, 40), 1.0f);
    EXPECT_EQ(Cov.Cov_Z(40, 41).N_contrib, 3);
    // A Z present in only two of the three sets: all its cells 0, itself included.
    for (int64_t z = 40; z <= 42; ++z) {
        EXPECT_EQ(Cov_Of(Cov.Cov_Z, 42, z), 0.0f) << z;
        EXPECT_EQ(Cov_Of(Cov.Cov_Z, z, 42), 0.0f) << z;
        EXPECT_EQ(Corr_Of(Cov.Corr_Z, 42, z), 0.0f) << z;
    }
    // Masses: pre-neutron and post-neutron from the same lines.
    EXPECT_EQ(Cov.Range_Apre.lo, 100);
    EXPECT_EQ(Cov.Range_Apre.hi, 101);
    EXPECT_EQ(Cov_Of(Cov.Cov_Apre, 100, 101), 2.0f);
    EXPECT_EQ(Corr_Of(Cov.Corr_Apre, 101, 100), 1.0f);
    EXPECT_EQ(Cov_Of(Cov.Cov_Apost, 100, 100), 1.0f);
    // A yield without spread: covariance 0 and no correlation.
    EXPECT_EQ(Cov_Of(Cov.Cov_Apost, 101, 101), 0.0f);
    EXPECT_EQ(Corr_Of(Cov.Corr_Apost, 100, 101), 0.0f);
    EXPECT_EQ(Corr_Of(Cov.Corr_Apost, 101, 101), 0.0f);
}

TEST_F(Covariances, Nuclide_Yields_By_Z_And_Position) {
    St.N_Sets = 3;
    Evaluate(Three_Sets());
    // The Z range is that of the element yields; Z 42 has no nuclides: an empty A range.
    ASSERT_EQ(Cov.ZA_Range_post.LBound(1), 40);
    ASSERT_EQ(Cov.ZA_Range_post.UBound(1), 42);
    EXPECT_EQ(Cov.ZA_Range_post(40, 1), 100);
    EXPECT_EQ(Cov.ZA_Range_post(40, 2), 102);
    EXPECT_EQ(Cov.ZA_Range_post(41, 1), 101);
    EXPECT_EQ(Cov.ZA_Range_post(41, 2), 103);
    EXPECT_EQ(Cov.ZA_Range_post(42, 1), 1000);
    EXPECT_EQ(Cov.ZA_Range_post(42, 2), 0);
    EXPECT_EQ(Cov.Cov_ZApost.UBound(2), 3);  // NA = 3
    // Position j = A - Amin(Z) + 1: (102, 40) is j 3, (103, 41) is j 3, (101, 41) is j 1.
    EXPECT_EQ(Cov_Of(Cov.Cov_ZApost, 40, 3, 41, 3), 2.0f);
    EXPECT_EQ(Corr_Of(Cov.Corr_ZApost, 41, 3, 40, 3), 1.0f);
    EXPECT_EQ(Cov_Of(Cov.Cov_ZApre, 40, 1, 41, 3), -1.0f);
    EXPECT_EQ(Corr_Of(Cov.Corr_ZApre, 40, 1, 41, 3), -1.0f);
    EXPECT_EQ(Corr_Of(Cov.Corr_ZApre, 41, 1, 41, 1), 1.0f);
    // A nuclide of one set only, and one whose yields are all 0 (no spread).
    EXPECT_EQ(Cov_Of(Cov.Cov_ZApre, 41, 2, 41, 2), 0.0f);
    EXPECT_EQ(Cov_Of(Cov.Cov_ZApost, 40, 1, 40, 1), 0.0f);
    EXPECT_EQ(Corr_Of(Cov.Corr_ZApost, 40, 1, 40, 3), 0.0f);
}

TEST_F(Covariances, One_Set_Gives_No_Spreads) {
    St.N_Sets = 1;
    std::vector<Group> g = Three_Sets();
    g.resize(1);
    Evaluate(g);
    EXPECT_EQ(
        Console(),
        "<W> One perturbed parameter set: no spreads, covariances or correlations can be determined.\n");
    EXPECT_EQ(Cov.Range_Z.lo, 40);
    for (int64_t a = 40; a <= 42; ++a)
        for (int64_t b = 40; b <= 42; ++b) {
            EXPECT_EQ(Cov_Of(Cov.Cov_Z, a, b), 0.0f);
            EXPECT_EQ(Corr_Of(Cov.Corr_Z, a, b), 0.0f);
        }
    EXPECT_EQ(Cov_Of(Cov.Cov_ZApost, 40, 1, 40, 1), 0.0f);
}

TEST_F(Covariances, Missing_File_Gives_Empty_Ranges) {
    St.N_Sets = 3;
    stats::Evaluate_Covariances();
    EXPECT_EQ(Console(), "");
    for (const stats::Index_range* r : {&Cov.Range_Z, &Cov.Range_Apre, &Cov.Range_Apost})
        EXPECT_LT(r->hi, r->lo);
    EXPECT_EQ(Cov.Cov_Z.UBound(1), 1);  // as re-created
    EXPECT_EQ(Cov.ZA_Range_pre.UBound(1), 1);
    EXPECT_EQ(Cov.ZA_Range_pre(1, 2), 0);
}

// Lines with missing fields or numbers out of range are dropped with one warning; the rest
// gives the matrices of the good lines.
TEST_F(Covariances, Bad_Lines_Are_Skipped_With_One_Warning) {
    St.N_Sets = 3;
    std::string text = Text_Of(Three_Sets());
    const std::string bad =
        "*Z*\n2 40\n4 40 1.0\n0 40 1.0\n1 151 1.0\n1 -3 1.0\n1 40 1e999\nabc 40 1\n"
        "*A*\n1 351 1 1\n1 100 1\n*AZ*\n1 100 151 1 1\n1 400 40 1 1\n1 100 40 1\n";
    zov_test::Put(Single_File(), text + bad);
    stats::Evaluate_Covariances();
    EXPECT_EQ(Console(),
              "<W> Lines of file " + Single_File() + " with missing or out-of-range numbers are skipped.\n");
    EXPECT_EQ(Cov.Range_Z.hi, 42);
    EXPECT_EQ(Cov_Of(Cov.Cov_Z, 40, 41), 2.0f);
    EXPECT_EQ(Cov.Range_Apre.hi, 101);
    EXPECT_EQ(Cov_Of(Cov.Cov_ZApost, 40, 3, 41, 3), 2.0f);
}

// A seeded set of 20 perturbed sets with spreads of 0.1 %: the kind of data where a
// standard deviation from single-precision sums of squares drifts from the covariance.
std::vector<Group> Seeded_Sets(int64_t n_sets) {
    zov::support::Seed_Rnd(20240611u);
    zov::support::Clear_Gauss_Cache();
    std::vector<Group> g;
    for (int64_t k = 1; k <= n_sets; ++k) {
        Group s{k, {}, {}, {}};
        for (int64_t z = 30; z <= 62; ++z) {
            const double base = 6.0 * std::exp(-0.5 * std::pow((z - 46) / 6.0, 2)) + 0.01;
            s.Z[z] = base * (1.0 + 0.001 * zov::support::Gauss_Rnd(0.0f, 1.0f));
            for (int64_t a = 2 * z + 10; a <= 2 * z + 22; ++a) {
                const double y = base / 10 * (1.0 + 0.001 * zov::support::Gauss_Rnd(0.0f, 1.0f));
                s.AZ[{a, z}] = {y, y * (1.0 + 0.001 * zov::support::Gauss_Rnd(0.0f, 1.0f))};
            }
        }
        for (int64_t a = 75; a <= 160; ++a) {
            const double base = 3.0 * std::exp(-0.5 * std::pow((a - 118) / 15.0, 2)) + 0.01;
            s.A[a] = {base * (1.0 + 0.001 * zov::support::Gauss_Rnd(0.0f, 1.0f)),
                      base * (1.0 + 0.001 * zov::support::Gauss_Rnd(0.0f, 1.0f))};
        }
        g.push_back(s);
    }
    return g;
}

// Every cell (a, b) equals (b, a) bit for bit; correlations within -1..1, the diagonal 1.
template <class Cell>
void Expect_Symmetric(const zov::support::Bounded_array<Cell>& m, const char* name) {
    const size_t n = static_cast<size_t>(std::sqrt(static_cast<double>(m.Size())));
    ASSERT_EQ(n * n, m.Size()) << name;
    const Cell* d = m.Data();
    size_t asymmetric = 0;
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b)
            if (std::memcmp(&d[a * n + b], &d[b * n + a], sizeof(Cell)) != 0) ++asymmetric;
    EXPECT_EQ(asymmetric, 0u) << name;
}

void Expect_Correlations(const stats::Cov_matrix& cov, const stats::Corr_matrix& corr, const char* name) {
    const size_t n = static_cast<size_t>(std::sqrt(static_cast<double>(cov.Size())));
    size_t diagonal = 0, outside = 0, not_one = 0;
    for (size_t a = 0; a < n; ++a) {
        for (size_t b = 0; b < n; ++b) {
            const float r = corr.Data()[a * n + b].Corr;
            if (!(r >= -1.0f && r <= 1.0f)) ++outside;
        }
        if (cov.Data()[a * n + a].Cov_sum > 0.0f) {
            ++diagonal;
            if (corr.Data()[a * n + a].Corr != 1.0f) ++not_one;
        }
    }
    EXPECT_GT(diagonal, 10u) << name;
    EXPECT_EQ(outside, 0u) << name;
    EXPECT_EQ(not_one, 0u) << name;
}

TEST_F(Covariances, Seeded_Sets_Give_Symmetric_Matrices_And_Bounded_Correlations) {
    St.N_Sets = 20;
    const std::vector<Group> groups = Seeded_Sets(St.N_Sets);
    Evaluate(groups);
    Expect_Symmetric(Cov.Cov_Z, "Cov_Z");
    Expect_Symmetric(Cov.Cov_Apre, "Cov_Apre");
    Expect_Symmetric(Cov.Cov_Apost, "Cov_Apost");
    Expect_Symmetric(Cov.Cov_ZApre, "Cov_ZApre");
    Expect_Symmetric(Cov.Cov_ZApost, "Cov_ZApost");
    Expect_Symmetric(Cov.Corr_Z, "Corr_Z");
    Expect_Symmetric(Cov.Corr_ZApost, "Corr_ZApost");
    Expect_Correlations(Cov.Cov_Z, Cov.Corr_Z, "Z");
    Expect_Correlations(Cov.Cov_Apre, Cov.Corr_Apre, "Apre");
    Expect_Correlations(Cov.Cov_Apost, Cov.Corr_Apost, "Apost");
    Expect_Correlations(Cov.Cov_ZApre, Cov.Corr_ZApre, "ZApre");
    Expect_Correlations(Cov.Cov_ZApost, Cov.Corr_ZApost, "ZApost");

    // On these data a one-pass deviation from single squares is far from sqrt(Cov(x, x)):
    // dividing by it would put diagonal correlations visibly away from 1.
    float worst = 1.0f;
    for (int64_t z = 30; z <= 62; ++z) {
        double s1 = 0, s2 = 0;
        for (const Group& g : groups) {
            const float y = static_cast<float>(g.Z.at(z));
            s1 += y;
            s2 += y * y;
        }
        const double n = static_cast<double>(St.N_Sets);
        const double sd = std::sqrt(std::max(0.0, (s2 - s1 * s1 / n) / (n - 1)));
        const float c = Cov_Of(Cov.Cov_Z, z, z);
        if (sd > 0) worst = std::max(worst, std::fabs(static_cast<float>(c / (sd * sd)) - 1.0f) + 1.0f);
    }
    EXPECT_GT(worst, 1.01f);
}

// A pair of systems: both nominal calculations write their deviations, the second derives
// the matrices between the two.
TEST_F(Covariances, Two_Identical_Systems) {
    St.N_Sets = 20;
    St.Two_Systems = true;
    const std::vector<Group> groups = Seeded_Sets(St.N_Sets);
    St.I_Sys_Pair = 1;
    Evaluate(groups);
    const stats::Covariance_State first = Cov;
    St.I_Sys_Pair = 2;
    Evaluate(groups);
    stats::Correlate_Two_Systems();
    EXPECT_EQ(Console(), "");

    const std::string dev = Slurp(Deviation_File());
    EXPECT_EQ(
        Count_Of(dev, "* System Nr.   Parameterset  Observable     Number (1. 2. dim)        Deviation\n"),
        10u);
    for (const char* obs : {"Z", "Apre", "Apost", "ZApre", "ZApost"}) {
        for (int system = 1; system <= 2; ++system) {
            std::string prefix = " " + std::to_string(system);
            prefix += std::string(14 - prefix.size(), ' ') + " 20";
            prefix += std::string(28 - prefix.size(), ' ') + obs;
            prefix += std::string(42 - prefix.size(), ' ');
            EXPECT_NE(dev.find("\n" + prefix), std::string::npos) << obs << " system " << system;
        }
    }
    // Same ranges as each system's own; the cross-correlation diagonal is 1.
    EXPECT_EQ(Cov.Range2_Z.lo, 30);
    EXPECT_EQ(Cov.Range2_Z.hi, 62);
    EXPECT_EQ(Cov.Range2_Apost.lo, first.Range_Apost.lo);
    EXPECT_EQ(Cov.Range2_Apost.hi, first.Range_Apost.hi);
    for (int64_t z = 30; z <= 62; ++z) {
        EXPECT_EQ(Corr_Of(Cov.Corr2_Z, z, z), 1.0f) << z;
        EXPECT_FLOAT_EQ(Cov_Of(Cov.Cov2_Z, z, z), Cov_Of(first.Cov_Z, z, z)) << z;
    }
    for (int64_t a = 75; a <= 160; ++a) EXPECT_EQ(Corr_Of(Cov.Corr2_Apre, a, a), 1.0f) << a;
    Expect_Correlations(Cov.Cov2_ZApost, Cov.Corr2_ZApost, "ZApost, two systems");
    EXPECT_EQ(Cov.ZA2_Range_post(46, 1), first.ZA_Range_post(46, 1));
    EXPECT_EQ(Cov.ZA2_Range_post(46, 2), first.ZA_Range_post(46, 2));
    EXPECT_EQ(Corr_Of(Cov.Corr2_ZApost, 46, 3, 46, 3), 1.0f);
}

// Deviation lines read back: a nuclide outside the Z range of the "Z" lines is reported and
// takes no part; a Z without lines has no A range; a deviation of 0 counts as absent;
// unreadable lines are skipped with one warning.
TEST_F(Covariances, Deviation_File_Of_A_Pair) {
    St.N_Sets = 2;
    std::string t = "* System Nr.   Parameterset  Observable\n";
    for (int s = 1; s <= 2; ++s) {
        for (int k = 1; k <= 2; ++k) {
            const std::string p = std::to_string(s) + " " + std::to_string(k) + " ";
            const double d = k == 1 ? 0.5 : -0.5;
            t += p + "Z 40 0 " + std::to_string(d) + "\n";
            t += p + "Z 42 0 " + std::to_string(s * d) + "\n";
            t += p + "ZApost 100 40 " + std::to_string(d) + "\n";
            t += p + "ZApost 101 40 " + std::to_string(k == 1 ? 0.0 : d) + "\n";  // absent in set 1
            t += p + "ZApre 100 40 " + std::to_string(d) + "\n";
        }
    }
    t += "  1 1 ZApre 90 35 0.1\n";                                  // Z 35 outside 40..42
    t += "1 1 Z 40 0\n3 1 Z 40 0 1\n1 3 Z 40 0 1\n1 1 Z 151 0 1\n";  // unreadable
    zov_test::Put(Deviation_File(), t);
    stats::Correlate_Two_Systems();
    EXPECT_EQ(Console(), "<W> Lines of file " + Deviation_File() +
                             " with missing or out-of-range numbers are skipped.\nZOV 9889: Z1 = 35\n");
    EXPECT_EQ(Cov.Range2_Z.lo, 40);
    EXPECT_EQ(Cov.Range2_Z.hi, 42);
    // (0.5 x 0.5 + 0.5 x 0.5) / 1; system 2 of Z 42 has twice the deviations.
    EXPECT_EQ(Cov_Of(Cov.Cov2_Z, 40, 40), 0.5f);
    EXPECT_EQ(Cov_Of(Cov.Cov2_Z, 40, 42), 1.0f);
    EXPECT_EQ(Corr_Of(Cov.Corr2_Z, 40, 42), 1.0f);
    EXPECT_EQ(Cov_Of(Cov.Cov2_Z, 41, 41), 0.0f);
    EXPECT_EQ(Cov.ZA2_Range_post(40, 1), 100);
    EXPECT_EQ(Cov.ZA2_Range_post(40, 2), 101);
    EXPECT_EQ(Cov.ZA2_Range_post(41, 1), 1000);
    EXPECT_EQ(Cov.ZA2_Range_post(41, 2), 0);
    EXPECT_EQ(Cov_Of(Cov.Cov2_ZApost, 40, 1, 40, 1), 0.5f);
    EXPECT_EQ(Cov_Of(Cov.Cov2_ZApost, 40, 1, 40, 2), 0.0f);  // not all sets
    EXPECT_EQ(Corr_Of(Cov.Corr2_ZApost, 40, 2, 40, 2), 0.0f);
    EXPECT_EQ(Corr_Of(Cov.Corr2_ZApre, 40, 1, 40, 1), 1.0f);
}

}  // namespace
