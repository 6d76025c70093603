// The uncertainty analysis as a whole run: U-235 thermal-neutron fission (92/236, option EN at
// 2.53e-08 MeV) at statistics factor 0.09 with the options COV and COR, so three perturbed
// parameter sets of 3000 events and the nominal calculation of 9000, with a fixed cycle seed.
//
// The nominal results file out/ZOV_92_236_n.dat, the parameter sets tmp/ZOV_92_236_n.par and
// the per-set file tmp/Z92_A236_n_E2.53e-08MeV_Single.mvd are compared byte for byte (dates
// masked) with tests/e2e/golden/uncertainty_*; the references are the same on every build.
// After an intended change rerun with ZOV_UPDATE_GOLDEN=1 in the environment and review the
// diff before committing it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "decay/cumu_covariance.h"
#include "e2e_run.h"
#include "stats/covariance_state.h"

namespace {

using e2e::Count_Of;
using e2e::Mask_Dates;
using e2e::Matches_Golden;
using e2e::Seeded_Run;
namespace stats = zov::stats;

Seeded_Run Run_Uncertainty_Job() {
    return e2e::Run_Seeded({{"file.in", "U235th.in\nEND\n"},
                            {"U235th.in", "0.09\n2.53e-08\nOPTIONS(COV,COR)\n92, 236, EN\nEND\n"}});
}

TEST(Uncertainty_Run, Results_Parameter_Sets_And_Per_Set_File_Match_The_References) {
    const Seeded_Run r = Run_Uncertainty_Job();
    ASSERT_FALSE(r.dir.empty());
    ASSERT_EQ(r.status, 0) << r.console;
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Count_Of(r.console, "Calculation ( " + std::to_string(k) +
                                          " of  3) with perturbed model "
                                          "parameters.\n 3000 events will "
                                          "be calculated.\n"),
                  1u)
            << r.console;
    EXPECT_EQ(Count_Of(r.console,
                       "<W> The calculation with  9000 events will be subject\n"
                       "    to grave statistical fluctuations!\n"
                       "Calculation with nominal model parameters.\n"
                       " 9000 events will be calculated.\n"),
              1u)
        << r.console;
    const std::string results = Mask_Dates(r.Text("out/ZOV_92_236_n.dat"));
    const std::string par = Mask_Dates(r.Text("tmp/ZOV_92_236_n.par"));
    const std::string single = Mask_Dates(r.Text("tmp/Z92_A236_n_E2.53e-08MeV_Single.mvd"));
    // One nominal document, three parameter sets, one group per set.
    EXPECT_EQ(Count_Of(results, "\n<ZOV>\n"), 1u);
    EXPECT_EQ(Count_Of(par, "\n* Perturbed parameter set #"), 3u);
    EXPECT_EQ(Count_Of(single, "\n*Z*\n"), 3u);
    // The chi-square section with its second half, against the calculated uncertainties.
    const std::vector<std::string> chi = e2e::Section(results, "  <CHI_square>", "  </CHI_square>");
    ASSERT_EQ(chi.size(), 22u);
    EXPECT_EQ(chi[13], " ");
    EXPECT_EQ(chi[14], "Uncertainties taken from ZOV");
    const char* sources[] = {"ZOV --- ENDF/B-VII", "ZOV --- JEFF 3.3", "ZOV --- LOHENGRIN experiment"};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(chi[15 + 2 * k], sources[k]);
        EXPECT_EQ(chi[16 + 2 * k].substr(0, 14), "Chi-square =  ");
    }
    bool same = Matches_Golden(results, "uncertainty_ZOV_92_236_n.dat", r.dir);
    same = Matches_Golden(par, "uncertainty_ZOV_92_236_n.par", r.dir) && same;
    same = Matches_Golden(single, "uncertainty_Single.mvd", r.dir) && same;
    if (same) std::filesystem::remove_all(r.dir);
}

// ---- the matrices the nominal calculation leaves in memory

// Square view of a matrix of n x n cells (a one-index matrix, or a nuclide matrix whose
// (Z, j) pairs are flattened in storage order).
template <class Cell>
struct Square {
    const Cell* cells;
    size_t n;
    const Cell& operator()(size_t a, size_t b) const { return cells[a * n + b]; }
};

template <class M>
auto Square_Of(const M& m) {
    const size_t n = static_cast<size_t>(std::llround(std::sqrt(static_cast<double>(m.Size()))));
    EXPECT_EQ(n * n, m.Size());
    return Square<std::remove_cvref_t<decltype(*m.Data())>>{m.Data(), n};
}

// Covariances symmetric bit for bit; correlations within -1..1, 1 on the diagonal where the
// variance is above 0 and 0 where it is 0; returns the number of yields with a variance.
size_t Expect_Sound_Matrices(const stats::Cov_matrix& cov_m, const stats::Corr_matrix& corr_m,
                             const std::string& name) {
    SCOPED_TRACE(name);
    const auto cov = Square_Of(cov_m);
    const auto corr = Square_Of(corr_m);
    EXPECT_EQ(cov.n, corr.n);
    size_t asymmetric = 0, outside = 0, off_diagonal = 0, with_variance = 0;
    for (size_t a = 0; a < cov.n; ++a) {
        for (size_t b = 0; b < cov.n; ++b) {
            const float c1 = cov(a, b).Cov_sum, c2 = cov(b, a).Cov_sum;
            if (std::memcmp(&c1, &c2, sizeof c1) != 0) ++asymmetric;
            const float r = corr(a, b).Corr;
            if (!(r >= -1.0f && r <= 1.0f)) ++outside;
        }
        const float v = cov(a, a).Cov_sum;
        EXPECT_GE(v, 0.0f);
        if (v > 0.0f) ++with_variance;
        if (corr(a, a).Corr != (v > 0.0f ? 1.0f : 0.0f)) ++off_diagonal;
    }
    EXPECT_EQ(asymmetric, 0u);
    EXPECT_EQ(outside, 0u);
    EXPECT_EQ(off_diagonal, 0u);
    return with_variance;
}

TEST(Uncertainty_Run, Covariances_Are_Symmetric_And_Correlations_Lie_Within_Bounds) {
    const Seeded_Run r = Run_Uncertainty_Job();
    ASSERT_EQ(r.status, 0) << r.console;
    const stats::Covariance_State& c = stats::Cov;
    // Yields met in all three sets with a spread: the light and heavy peaks at least.
    EXPECT_GT(Expect_Sound_Matrices(c.Cov_Z, c.Corr_Z, "Z"), 20u);
    EXPECT_GT(Expect_Sound_Matrices(c.Cov_Apre, c.Corr_Apre, "Apre"), 60u);
    EXPECT_GT(Expect_Sound_Matrices(c.Cov_Apost, c.Corr_Apost, "Apost"), 60u);
    EXPECT_GT(Expect_Sound_Matrices(c.Cov_ZApre, c.Corr_ZApre, "ZApre"), 100u);
    EXPECT_GT(Expect_Sound_Matrices(c.Cov_ZApost, c.Corr_ZApost, "ZApost"), 100u);
    const zov::decay::Cumu_Matrices& cumu = zov::decay::Cumu_Cov.One;
    EXPECT_GT(Expect_Sound_Matrices(cumu.Cov, cumu.Corr, "ZAcumu"), 100u);
    // Between two sets of yields that move together or against each other the correlation
    // reaches the bounds: the complementary light and heavy element yields of one fission
    // (Z and 92 - Z) are the same numbers in every set.
    EXPECT_EQ(stats::Corr_Of(c.Corr_Z, 38, 54), 1.0f);
    if (!testing::Test::HasFailure()) std::filesystem::remove_all(r.dir);
}

// Correlations between two systems within -1..1; returns the number of cells at a bound.
size_t Expect_Bounded_Correlations(const stats::Corr_matrix& corr_m, const std::string& name) {
    SCOPED_TRACE(name);
    const auto corr = Square_Of(corr_m);
    size_t outside = 0, at_bound = 0;
    for (size_t a = 0; a < corr.n; ++a) {
        for (size_t b = 0; b < corr.n; ++b) {
            const float r = corr(a, b).Corr;
            if (!(r >= -1.0f && r <= 1.0f)) ++outside;
            if (r == 1.0f || r == -1.0f) ++at_bound;
        }
    }
    EXPECT_EQ(outside, 0u);
    return at_bound;
}

// A pair of systems (U-235 and Pu-239 thermal fission) with the same three perturbed sets:
// the second system's matrices against the first, from the deviations file of the pair.
TEST(Uncertainty_Run, Pair_Of_Systems_Gives_Bounded_Correlations_Between_The_Systems) {
    const Seeded_Run r = e2e::Run_Seeded(
        {{"file.in", "pair.in\nEND\n"},
         {"pair.in", "0.09\n2.53e-08\nOPTIONS(COV,COR)\n92, 236, 94, 240, 2.53e-08, EN\nEND\n"}});
    ASSERT_EQ(r.status, 0) << r.console;
    // The sets are drawn once, for the first system.
    EXPECT_EQ(Count_Of(r.Text("tmp/ZOV_92_236+94_240_n.par"), "\n* Perturbed parameter set #"), 3u);
    const std::string deviations = r.Text("tmp/ZOV_92_236+94_240_n.mvd");
    // Lines of both systems (its number, set 3, the observable) for every observable.
    auto zone = [](const std::string& item) { return item + std::string(14 - item.size(), ' '); };
    for (const char* observable : {"Z", "Apre", "Apost", "ZApre", "ZApost", "ZAcumu"})
        for (const char* system : {" 1", " 2"})
            EXPECT_GT(Count_Of(deviations, "\n" + zone(system) + zone(" 3") + zone(observable)), 10u)
                << "system" << system << ", " << observable;
    const stats::Covariance_State& c = stats::Cov;
    EXPECT_GT(Expect_Bounded_Correlations(c.Corr2_Z, "Z"), 0u);
    Expect_Bounded_Correlations(c.Corr2_Apre, "Apre");
    Expect_Bounded_Correlations(c.Corr2_Apost, "Apost");
    Expect_Bounded_Correlations(c.Corr2_ZApre, "ZApre");
    Expect_Bounded_Correlations(c.Corr2_ZApost, "ZApost");
    Expect_Bounded_Correlations(zov::decay::Cumu_Cov.Two.Corr, "ZAcumu");
    // Light and heavy element yields of the first system against the second: every
    // complementary pair of one system moves together, so a correlation between the systems
    // is the same for Z and for its complement.
    EXPECT_EQ(stats::Corr_Of(c.Corr2_Z, 38, 40), stats::Corr_Of(c.Corr2_Z, 92 - 38, 94 - 40));
    EXPECT_NE(stats::Corr_Of(c.Corr2_Z, 38, 40), 0.0f);
    const std::string results = r.Text("out/ZOV_92_236+94_240_n.dat");
    EXPECT_EQ(Count_Of(results, "\n<ZOV>\n <ZOV1>\n"), 1u);
    EXPECT_EQ(Count_Of(results, "\n </ZOV1>\n \n <ZOV2>\n"), 1u);
    EXPECT_EQ(Count_Of(results, "\n        <Z_correlations_2_systems>\n"), 1u);
    EXPECT_EQ(Count_Of(results, "\n      <ZAcumu_correlations_2_systems>\n"), 1u);
    if (!testing::Test::HasFailure()) std::filesystem::remove_all(r.dir);
}

}  // namespace
