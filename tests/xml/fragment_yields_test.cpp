/*
 * Checks the fragment-yield part of the result document: element, mass and nuclide tables, the
 * quantities derived from them, and the covariance and correlation blocks. A test fills the
 * analyzer arrays, the nuclide accumulators or the covariance state, calls Write_Fragment_Yields
 * and inspects both the text and the values left behind. The writer does not merely print: it
 * normalises the nuclide yields in place and stores even-odd results in Results. Counts must
 * therefore be filled in before the call, and a second write in one test starts from changed data.
 */
#include "xml/fragment_yields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "results_fixture.h"
#include "stats/covariance_state.h"
#include "xml/results_state.h"

namespace zx = zov::xml;
namespace zr = zov::run;
using zov::analyzers::Arr;
using zov_test::Count_Of;
using zov_test::Lines_Of;
using zov_test::Section;

namespace {

// Analyzer arrays, covariance state and Results are all global and are changed by the writer, so
// each of them is put back to its starting state after the base class has prepared the run.
struct Fragment_Yields : zov_test::Results_Fixture {
    void SetUp() override {
        Results_Fixture::SetUp();
        zov::analyzers::Declare_Analyzers();
        zov::stats::Reset_Covariance_State();
        zx::Results = zx::Results_State{};
    }
};

bool Has(const std::vector<std::string>& lines, const std::string& l) {
    for (const auto& x : lines)
        if (x == l) return true;
    return false;
}

TEST_F(Fragment_Yields, Rows_Ranges_And_Even_Odd_Effect) {
    Arr.ZPOST(54) = 6.123456;
    // The two even yields add up to 8.123456. They are the whole content of Z 20 to 70, while the
    // odd yields at 19 and 71 lie just outside and must not lower Zeo.
    Arr.ZPOST(38) = 2.0;
    Arr.ZPOST(19) = 9.0;  // below the listed range (and odd)
    Arr.ZPOST(71) = 9.0;
    Arr.APRE(140) = 5.5;
    Arr.APOST(140) = 6.25;
    Arr.APRE(100) = 1.0;  // a mass with a pre-neutron yield only
    Arr.APOST(191) = 1.0;
    Arr.NPRE(82) = 1.5;
    zx::Write_Fragment_Yields(1.0f);
    const std::string text = Text();
    const auto z = Section(text, "        <Element_yields>", "        </Element_yields>");
    EXPECT_TRUE(Has(z, "  54      6.12346"));
    EXPECT_TRUE(Has(z, "  38      2.00000"));
    EXPECT_EQ(Count_Of(text, "  19 "), 0u);
    EXPECT_EQ(Count_Of(text, "  71 "), 0u);
    EXPECT_TRUE(Has(z, "  Z         Yield"));
    // Even Z 20..70 against odd Z 21..69: only even yields give 100 %.
    EXPECT_FLOAT_EQ(zx::Results.Zeo, 100.0f);
    EXPECT_NE(text.find("Global even-odd effect in Z yields:  100 %\n"), std::string::npos);
    // Z 9..84, also beyond the listed range: 8.123456 even against 18 odd.
    EXPECT_FLOAT_EQ(zx::Results.Even_odd_Z_ratio, static_cast<float>((8.123456 - 18.0) / (18.0 + 8.123456)));
    const auto a = Section(text, "        <Mass_yields>", "        </Mass_yields>");
    EXPECT_TRUE(Has(a, " 140            5.500000         6.250000"));
    EXPECT_TRUE(Has(a, " 100            1.000000         0.000000"));
    EXPECT_FALSE(Has(a, " 191            0.000000         1.000000"));
    EXPECT_EQ(a[5], "  A            Yield            Yield");
    EXPECT_EQ(a[6], "               pre-neutron      post-neutron");
    // N_mean/Z rows run over Z 20..Z_CN - 20 with a post-neutron element yield.
    const auto nz = Section(text, "      <N_over_Z>", "      </N_over_Z>");
    // With Z_CN = 92 the upper end is 72, so Z = 71 gets a row here although the element table
    // leaves it out. Its value is 0 because no nuclide counts were entered.
    EXPECT_TRUE(Has(nz, " 71            0"));
    EXPECT_FALSE(Has(nz, " 19            0"));
    EXPECT_TRUE(Has(Lines_Of(text), "  82           1.50000                0.00000"));
    // No uncertainty outside the uncertainty pass.
    EXPECT_EQ(Count_Of(text, "Uncertainty(+-)"), 0u);
}

// Empty distributions: every mean and ratio with a zero denominator is 0, never nan.
TEST_F(Fragment_Yields, Zero_Denominators_Give_Zero) {
    Arr.ZPOST(40) = 1.0;  // an element with a yield but no nuclide counts
    zx::Write_Fragment_Yields(1.0f);
    const std::string text = Text();
    // With no odd yield the effect is (1 - 0) / (1 + 0), that is 100 %; the second half of the
    // test removes the even yield too and reaches 0 / 0.
    EXPECT_EQ(zx::Results.Zeo, 100.0f);
    EXPECT_EQ(Count_Of(text, "nan"), 0u);
    EXPECT_EQ(Count_Of(text, "inf"), 0u);
    const auto pre = Section(text, "      <N_over_Z>", "      </N_over_Z>");
    EXPECT_TRUE(Has(pre, " 40            0"));

    Arr.ZPOST(40) = 0.0;
    // The output is reopened so that the search for 0 % below cannot find text of the first write.
    Open();
    zx::Write_Fragment_Yields(1.0f);
    EXPECT_EQ(zx::Results.Zeo, 0.0f);
    EXPECT_EQ(zx::Results.Even_odd_Z_ratio, 0.0f);
    EXPECT_NE(Text().find("Global even-odd effect in Z yields:  0 %"), std::string::npos);
}

// The nuclide yields are normalised to 200 % times the selected channel's yield; the moments
// per mass follow from them, masses without yield keep their values.
TEST_F(Fragment_Yields, Nuclide_Normalisation_And_Charge_Moments) {
    // The counts add up to 12 and the target is 200 x 0.25 = 50, so each count is multiplied by 50
    // / 12: 3 becomes 12.5 and 6 becomes 25. The post-neutron table is scaled on its own, from 1
    // to 50.
    zov::accum::Add_ZISOPRE(100, 40, 3.0);
    zov::accum::Add_ZISOPRE(100, 41, 3.0);
    zov::accum::Add_ZISOPRE(136, 52, 6.0);
    zov::accum::Add_ZISOPOST(99, 40, 1.0);
    Arr.APRE(100) = 1.0;
    Arr.Zpolarpre(150) = 7.0;
    zx::Write_Fragment_Yields(0.25f);
    double sum = 0;
    for (int64_t a = 1; a <= 300; ++a)
        for (int64_t z = 1; z <= 100; ++z) sum += zov::accum::Get_ZISOPRE(a, z);
    EXPECT_NEAR(sum, 50.0, 1e-5);
    EXPECT_NEAR(zov::accum::Get_ZISOPOST(99, 40), 50.0, 1e-5);
    // The charge that mass 100 would have at the charge density of the fissioning nucleus, about
    // 38.983. The polarisation is the mean Z minus this value: 40.5 - 38.983 = 1.5169, as printed
    // in the table row below.
    const double u = 92.0 * 100.0 / 236.0;
    EXPECT_NEAR(Arr.Zpolarpre(100), 40.5 - u, 1e-12);
    // Z = 40 and 41 have equal yields, so both lie half a unit from the mean and the width is 0.5.
    EXPECT_NEAR(Arr.SigmaZpre(100), 0.5, 1e-12);
    EXPECT_EQ(Arr.Zpolarpre(150), 7.0);
    const std::string text = Text();
    EXPECT_NE(text.find(" \n 100   40      12.500000           0.000000\n 100   41      12.500000 "),
              std::string::npos);
    EXPECT_NE(text.find("  100          40.5000       1.5169          0.5000"), std::string::npos);
}

TEST_F(Fragment_Yields, Local_Even_Odd_Needs_Five_Neighbours) {
    for (int64_t z = 40; z <= 44; ++z) Arr.ZPOST(z) = (z % 2 == 0) ? 4.0 : 1.0;
    // A marker far from the filled elements: it must survive, because the curve is written only
    // where all five neighbours have a yield.
    Arr.DPLOCAL(50) = 9.0;
    zx::Derive_Nuclide_Curves(1.0f);
    // i = 39: Y1..Y5 = ZPOST(40..44); (1/8)(-1)^40 (ln 4 - 3 ln 1 + 3 ln 4 - ln 1) = ln 4 / 2.
    EXPECT_NEAR(Arr.DPLOCAL(41), 0.5 * std::log(4.0), 1e-6);
    // For this point Y1 to Y4 are filled and only Y5 is missing. The formula above does not use
    // Y5, yet a zero there is enough to skip the point.
    EXPECT_EQ(Arr.DPLOCAL(42), 0.0);  // ZPOST(45) is 0
    EXPECT_EQ(Arr.DPLOCAL(50), 9.0);
}

// The matrix blocks: only the nominal calculation of an uncertainty run writes them, each
// under its switch, and the two-system blocks only in the pass of the second system.
TEST_F(Fragment_Yields, Block_Selection) {
    zov::stats::Cov.Range_Z = {40, 41};
    zov::stats::Cov.Range2_Z = {40, 40};
    struct Case {
        // Five quantities have matrices, so one switch gives 5 blocks and both give 10. The pair
        // counts follow the same rule but stay 0 unless member is 2.
        bool err, perturbed, cov, cor;
        int64_t member;
        int blocks_one, blocks_pair;
    } cases[] = {
        {false, false, true, true, 1, 0, 0},  // no uncertainty analysis
        {true, true, true, true, 1, 0, 0},    // a perturbed set
        {true, false, false, false, 1, 0, 0}, {true, false, true, false, 1, 5, 0},
        {true, false, false, true, 1, 5, 0},  {true, false, true, true, 1, 10, 0},
        {true, false, true, true, 2, 10, 10}, {true, false, true, false, 2, 5, 5},
    };
    for (const Case& c : cases) {
        zr::Run.Err_Analysis = c.err;
        zr::Run.Perturbed_Run = c.perturbed;
        zr::Run.Out_Cov = c.cov;
        zr::Run.Out_Cor = c.cor;
        zr::Run.Two_Systems = c.member == 2;
        zr::Run.I_Sys_Pair = c.member;
        Open();
        zx::Write_Fragment_Yields(1.0f);
        const std::string text = Text();
        // Each block contributes an opening and a closing tag, hence the halving. The names of the
        // pair blocks end in _2_systems, so the search for "covariances>" in the next line does
        // not count them again.
        const size_t pair = Count_Of(text, "_2_systems>") / 2;
        const size_t one = (Count_Of(text, "covariances>") + Count_Of(text, "correlations>")) / 2;
        EXPECT_EQ(one, static_cast<size_t>(c.blocks_one))
            << c.err << c.perturbed << c.cov << c.cor << c.member;
        EXPECT_EQ(pair, static_cast<size_t>(c.blocks_pair))
            << c.err << c.perturbed << c.cov << c.cor << c.member;
        // The uncertainty columns depend on the kind of run alone and appear even when both matrix
        // switches are off.
        EXPECT_EQ(Count_Of(text, "Uncertainty(+-)") > 0, c.err && !c.perturbed);
        if (c.cov && c.cor && one > 0) {
            // Order within <FF_Z>: covariance, correlation, then the pair's.
            const size_t p1 = text.find("        <Z_covariances>"),
                         p2 = text.find("        <Z_correlations>");
            EXPECT_LT(p1, p2);
            EXPECT_NE(text.find("--- Corrrelation matrix of Z yields ---"), std::string::npos);
            EXPECT_NE(text.find("  Header for loop structure: (For Z1 = 40 to 41) (For Z2 = 40 to 41)"),
                      std::string::npos);
        }
        if (c.member == 2 && c.cov && c.cor) {
            EXPECT_NE(
                text.find(
                    "        </Apost_covariances_2_systems>\n        <Apost_correlations_2_systems>\n \n"),
                std::string::npos);
            EXPECT_NE(text.find(" \n        <Apre_covariances_2_systems>\n"), std::string::npos);
            EXPECT_NE(text.find("(For Z1 (first system) = 40 to 40)"), std::string::npos);
        }
    }
}

// Each A block uses the range of its own matrix in its header and its values.
TEST_F(Fragment_Yields, A_Blocks_Use_Their_Own_Range) {
    auto& cov = zov::stats::Cov;
    // The two ranges differ in position and length, so a block that took the other one's range
    // would show in the header and in the number of values.
    cov.Range_Apre = {80, 81};
    cov.Range_Apost = {90, 92};
    cov.Cov_Apost.Redim({90, 92}, {90, 92});
    // Row 91, column 92 of a 3 x 3 matrix written row by row is the sixth of nine values. It
    // appears there as 0.1235, shortened to four digits.
    cov.Cov_Apost(91, 92).Cov_sum = 0.123456f;
    zr::Run.Err_Analysis = true;
    zr::Run.Out_Cov = true;
    zx::Write_Fragment_Yields(1.0f);
    const auto b = Section(Text(), "        <Apost_covariances>", "        </Apost_covariances>");
    const std::vector<std::string> want = {
        "        <Apost_covariances>",
        "--- Covariance matrix of A yields after prompt-neutron emission ---",
        " ",
        "  Header for loop structure: (For A1 = 90 to 92) (For A2 = 90 to 92)",
        " ",
        " 0  0  0  0  0  0.1235  0  0  0  ",
        "        </Apost_covariances>",
    };
    EXPECT_EQ(b, want);
}

// Uncertainty columns of the element, mass and nuclide rows.
TEST_F(Fragment_Yields, Uncertainty_Columns) {
    zr::Run.Err_Analysis = true;
    Arr.ZPOST(54) = 6.0;
    Arr.d_ZPOST(0, 54) = 0.25;
    Arr.APOST(140) = 6.0;
    Arr.d_APOST(0, 140) = 0.5;
    zov::accum::Add_ZISOPOST(140, 54, 1.0);
    // The nuclide yield of 1 is normalised to 200 before it is printed, but this uncertainty is
    // printed as stored, 0.125. A caller has to supply it on the final scale.
    zov::accum::Add_d_ZISOPOST(0, 140, 54, 0.125);
    zx::Write_Fragment_Yields(1.0f);
    const std::string text = Text();
    EXPECT_NE(text.find("\n  54      6.00000       0.25000     -0.25000\n"), std::string::npos);
    EXPECT_NE(text.find("\n 140            0.000000         6.000000       0.50000     -0.50000 \n"),
              std::string::npos);
    EXPECT_NE(text.find("\n 140   54       0.000000         200.000000       0.125000    -0.125000\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n  A            Yield            Yield          Uncertainty(+-)\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n  A    Z        Yield              Yield          Uncertainty(+-)\n"),
              std::string::npos);
}

}  // namespace
