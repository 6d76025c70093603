// Sums over perturbed sets: accumulation of yields and mean values, the standard deviations
// of the nominal calculation, and the per-set file group.
#include "stats/perturbed_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "stats/set_files.h"
#include "support/line_writer.h"
#include "uncertainty_fixture.h"

namespace {

using zov::analyzers::Arr;
zov::run::Run_State& St = zov::run::Run;
namespace accum = zov::accum;
namespace stats = zov::stats;
using Sums = zov_test::Uncertainty_Fixture;

TEST_F(Sums, Standard_Deviations_Of_The_Nominal_Calculation) {
    struct Case {
        int64_t A;
        double s1, s2, nominal, expected;
    };
    // N_Sets 10: sqrt((92 - 30^2 / 10) / 9) = 0.4714; a yield no set had keeps the nominal
    // yield (0 when it is 0); a deviation above the yield becomes the yield.
    const Case cases[] = {{100, 30, 92, 3, std::sqrt(2.0 / 9.0)},
                          {101, 0, 0, 2.5, 2.5},
                          {102, 0, 0, 0, 0},
                          {103, 10, 235, 1, 1},
                          {190, 30, 92, 3, std::sqrt(2.0 / 9.0)},
                          {191, 30, 92, 3, 0}};
    auto fill = [&cases]() {
        zov::analyzers::Clear_Energy_Point_Sums();
        for (const Case& c : cases) {
            Arr.d_APOST(1, c.A) = c.s1;
            Arr.d_APOST(2, c.A) = c.s2;
            Arr.APOST(c.A) = c.nominal;
        }
        Arr.d_ZPOST(1, 40) = 30;
        Arr.d_ZPOST(2, 40) = 92;
        Arr.ZPOST(40) = 3;
        Arr.ZPOST(71) = 3;  // outside Z 20..70: no uncertainty
        Arr.d_ZPOST(1, 71) = 30;
        Arr.NNCN_sums(1) = 30;
        Arr.NNCN_sums(2) = 92;
        Arr.TotXE_sums(1) = 1;
        Arr.TotXE_sums(2) = 0.05;  // variance below 0: 0
        accum::Acc.ZISOPOST(100, 40) = 2.0;
        accum::Acc.d_ZISOPOST(1, 100, 40) = 30;
        accum::Acc.d_ZISOPOST(2, 100, 40) = 92;
    };
    St.N_Sets = 10;
    fill();
    stats::Finish_Perturbed_Sums();
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Arr.d_APOST(0, c.A), c.expected) << c.A;
    EXPECT_EQ(zov::support::Text_Of(static_cast<float>(Arr.d_APOST(0, 100))), "0.4714045");
    EXPECT_DOUBLE_EQ(Arr.d_ZPOST(0, 40), std::sqrt(2.0 / 9.0));
    EXPECT_EQ(Arr.d_ZPOST(0, 71), 0.0);
    EXPECT_DOUBLE_EQ(Arr.NNCN_sums(0), std::sqrt(2.0 / 9.0));
    EXPECT_EQ(Arr.TotXE_sums(0), 0.0);
    EXPECT_DOUBLE_EQ(accum::Get_d_ZISOPOST(0, 100, 40), std::sqrt(2.0 / 9.0));

    // One set: no spread can be formed; every uncertainty is its yield, every mean value's 0.
    St.N_Sets = 1;
    fill();
    stats::Finish_Perturbed_Sums();
    EXPECT_EQ(Arr.d_APOST(0, 100), 3.0);
    EXPECT_EQ(Arr.d_ZPOST(0, 40), 3.0);
    EXPECT_EQ(Arr.NNCN_sums(0), 0.0);
    EXPECT_EQ(accum::Get_d_ZISOPOST(0, 100, 40), 2.0);
}

// Three perturbed sets whose yields and distributions scale with the set number.
TEST_F(Sums, Perturbed_Sets_Add_Yields_And_Mean_Values) {
    St.Z_CN = 92;
    St.A_CN = 236;
    St.N_Sets = 3;
    for (St.I_Set = 0; St.I_Set < 3; ++St.I_Set) {
        zov::analyzers::Reset_Calculation_Arrays();
        const double k = static_cast<double>(St.I_Set + 1);
        Arr.APOST(100) = k;
        Arr.APOST(19) = 5;  // outside A 20..A_CN-20
        Arr.ZPOST(40) = 2 * k;
        accum::Add_ZISOPOST(100, 40, k);
        accum::Add_NZPOST(60, 40, k);
        // Means: NNCN (0, 2) -> 1; NNfr k at 1 and 1 at 3 -> (k + 3) / (k + 1); NNsci empty -> 0.
        Arr.NNCN(0) = 1;
        Arr.NNCN(2) = 1;
        Arr.NNfr(1) = k;
        Arr.NNfr(3) = 1;
        // keV spectra: ENfr over its bounds, Egamma from bin 1 (bin 0 does not count).
        accum::Add_ENfr(1500, 2.0);
        accum::Acc.Egamma(0) = 7;
        accum::Acc.Egamma(250) = 1;
        Arr.TotXE(0) = 9;  // from bin 1 on
        Arr.TotXE(20) = 1;
        stats::Accumulate_Perturbed_Set();
    }
    EXPECT_EQ(Arr.d_APOST(1, 100), 6.0);
    EXPECT_EQ(Arr.d_APOST(2, 100), 14.0);
    EXPECT_EQ(Arr.d_APOST(1, 19), 0.0);
    EXPECT_EQ(Arr.d_ZPOST(1, 40), 12.0);
    EXPECT_EQ(Arr.d_ZPOST(2, 40), 56.0);
    EXPECT_EQ(accum::Get_d_ZISOPOST(1, 100, 40), 6.0);
    EXPECT_EQ(accum::Get_d_NZPOST(2, 60, 40), 14.0);
    EXPECT_EQ(Arr.NNCN_sums(1), 3.0);
    EXPECT_EQ(Arr.NNsci_sums(1), 0.0);
    const double fr = 4.0 / 2 + 5.0 / 3 + 6.0 / 4;
    EXPECT_DOUBLE_EQ(Arr.NNfr_sums(1), fr);
    EXPECT_DOUBLE_EQ(Arr.Nu_tot_sums(1), 3.0 + fr);
    EXPECT_DOUBLE_EQ(Arr.ENfr_sums(1), 3 * 1.5);
    EXPECT_DOUBLE_EQ(Arr.Egamma_sums(1), 3 * static_cast<double>(0.25f));
    EXPECT_DOUBLE_EQ(Arr.Egamma_sums(2), 3 * static_cast<double>(0.25f) * static_cast<double>(0.25f));
    EXPECT_EQ(Arr.TotXE_sums(1), 60.0);
    // Empty distributions give the mean 0, not a NaN.
    EXPECT_EQ(Arr.Qvalues_sums(1), 0.0);
    EXPECT_EQ(Arr.NGammatot_sums(2), 0.0);

    // Nominal calculation: sqrt((14 - 36 / 3) / 2) = 1 for A 100, within its yield.
    Arr.APOST(100) = 2;
    stats::Finish_Perturbed_Sums();
    EXPECT_DOUBLE_EQ(Arr.d_APOST(0, 100), 1.0);
    // The per-set file got one group per set.
    EXPECT_EQ(zov_test::Count_Of(zov_test::Slurp(Single_File()), "* Perturbed parameter set #"), 3u);
}

TEST_F(Sums, Per_Set_File_Groups) {
    St.Z_CN = 92;
    St.A_CN = 236;
    Arr.ZPOST(54) = 6.123456;
    Arr.ZPOST(9) = 1;  // below Z 10
    Arr.APOST(100) = 2.5;
    Arr.APRE(101) = 1.25;
    accum::Add_ZISOPOST(100, 40, 0.5);         // only post-neutron: the pre-neutron yield is " 0"
    accum::Add_ZISOPRE(101, 40, 0.123456789);  // only pre-neutron
    accum::Add_ZISOPRE(102, 40, 0.0);          // none: no line
    for (St.I_Set = 0; St.I_Set < 2; ++St.I_Set) stats::Write_Per_Set_Group();
    const std::string text = zov_test::Slurp(Single_File());
    const auto lines = zov_test::Lines_Of(text);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "* This file provides the multi-variate distributions of ZOV");
    EXPECT_EQ(lines[3], "* of several perturbed calculations.");
    EXPECT_EQ(lines[4], "*");
    EXPECT_EQ(lines[5].rfind("* Output written on ", 0), 0u);
    EXPECT_EQ(zov_test::Count_Of(text, "* This file provides"), 1u);
    EXPECT_EQ(zov_test::Count_Of(text, "* Output written on "), 2u);

    // The group of the second set, from its number on.
    const size_t from = text.find("* Perturbed parameter set #2\n");
    ASSERT_NE(from, std::string::npos);
    const std::string group = text.substr(from);
    const std::string expected =
        "* Perturbed parameter set #2\n"
        "*\n"
        "* Set     Z         Y(Z)\n"
        "*Z*\n"
        "   2      54      6.12346\n"
        "*\n"
        "* Set         A              Y(A)             Y(A) \n"
        "*                            pre-neutron      post-neutron\n"
        "*A*\n"
        "   2         100           0.00000          2.50000\n"
        "   2         101           1.25000          0.00000\n"
        "*\n"
        "* Set          A             Z            Y(A,Z)pre        Y(A,Z)post\n"
        "*AZ*\n"
        " 2             100           40            0                 0.5\n"
        " 2             101           40            0.123456789       0\n";
    EXPECT_EQ(group, expected);
    EXPECT_EQ(zov_test::Lines_Of(expected)[14].find(" 0.5"), 60u);  // the post-neutron yield at column 60

    // A new energy point starts a new file.
    St.I_Set = 0;
    stats::Write_Per_Set_Group();
    EXPECT_EQ(zov_test::Count_Of(zov_test::Slurp(Single_File()), "* Perturbed parameter set #"), 1u);
}

}  // namespace
