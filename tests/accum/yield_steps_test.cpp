// Sums of the yields over perturbed sets, their deviations, and the yield normalisation.
#include "accum/yield_steps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/console.h"

namespace zov::accum {
namespace {

class YieldStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Console_Use_Script({});
        Create_Accumulators();
    }
    void TearDown() override {
        Acc = Accumulators{};
        platform::Console_Use_Real();
    }
    // One perturbed calculation of U-236 that gives the two cells the yields y.
    static void Perturbed(double y_zisopost, double y_nzpost) {
        Clear_Calculation_Arrays();
        if (y_zisopost != 0.0) Add_ZISOPOST(140, 54, y_zisopost);
        if (y_nzpost != 0.0) Add_NZPOST(86, 54, y_nzpost);
        Add_ZISOPOST_Sums(236, 92);
        Add_NZPOST_Sums();
    }
    static void Nominal(double y_zisopost, double y_nzpost, int64_t n_sets) {
        Clear_Calculation_Arrays();
        if (y_zisopost != 0.0) Add_ZISOPOST(140, 54, y_zisopost);
        if (y_nzpost != 0.0) Add_NZPOST(86, 54, y_nzpost);
        Evaluate_ZISOPOST_Deviations(n_sets);
        Evaluate_NZPOST_Deviations(n_sets);
    }
};

TEST_F(YieldStepsTest, SumsAndLimitedDeviationInBothArrays) {
    struct Case {
        double y1, y2, nominal;
        int64_t n_sets;
        double deviation;
    };
    const Case cases[] = {
        {1.0, 3.0, 2.5, 2, 1.4142135623730951},  // sqrt((10 - 16/2) / 1)
        {1.0, 3.0, 1.2, 2, 1.2},                 // limited by the nominal yield
        {2.0, 2.0, 2.5, 2, 2.5},                 // no spread: the nominal yield
        {1.0, 3.0, 0.0, 2, 0.0},                 // nominal 0: 0 whatever the sums
        {0.0, 0.0, 0.7, 2, 0.7},                 // only the nominal calculation made it
        {1.0, 3.0, 2.5, 1, 2.5},                 // one set: no deviation, the nominal yield
    };
    for (const Case& c : cases) {
        Create_Accumulators();
        Perturbed(c.y1, c.y1);
        Perturbed(c.y2, c.y2);
        EXPECT_EQ(Get_d_ZISOPOST(1, 140, 54), c.y1 + c.y2);
        EXPECT_EQ(Get_d_ZISOPOST(2, 140, 54), c.y1 * c.y1 + c.y2 * c.y2);
        EXPECT_EQ(Get_d_NZPOST(1, 86, 54), c.y1 + c.y2);
        EXPECT_EQ(Get_d_NZPOST(2, 86, 54), c.y1 * c.y1 + c.y2 * c.y2);
        EXPECT_EQ(Get_d_ZISOPOST(0, 140, 54), 0.0);
        Nominal(c.nominal, c.nominal, c.n_sets);
        EXPECT_EQ(Get_d_ZISOPOST(0, 140, 54), c.deviation) << c.y1 << " " << c.y2 << " " << c.nominal;
        EXPECT_EQ(Get_d_NZPOST(0, 86, 54), c.deviation) << c.y1 << " " << c.y2 << " " << c.nominal;
    }
}

TEST_F(YieldStepsTest, SumsCoverTheirOwnCells) {
    // NZPOST: every cell of its bounds, grown ones included.
    Clear_Calculation_Arrays();
    Add_NZPOST(53 + 40, 40, 1.0);  // N - Z = 53
    Add_NZPOST_Sums();
    EXPECT_EQ(Acc.d_NZPOST.LBound(1), 0);
    EXPECT_EQ(Acc.d_NZPOST.UBound(1), 2);
    EXPECT_EQ(Acc.d_NZPOST.UBound(2), 53);
    EXPECT_EQ(Get_d_NZPOST(2, 93, 40), 1.0);

    // ZISOPOST: only the window A 20..A_CN-20, Z 10..Z_CN-10 and positive yields.
    Add_ZISOPOST(217, 80, 1.0);  // A above 236 - 20
    Add_ZISOPOST(100, 83, 1.0);  // Z above 92 - 10
    Add_ZISOPOST(216, 82, 1.0);  // on the edges of the window
    Add_ZISOPOST_Sums(236, 92);
    EXPECT_EQ(Get_d_ZISOPOST(1, 217, 80), 0.0);
    EXPECT_EQ(Get_d_ZISOPOST(1, 100, 83), 0.0);
    EXPECT_EQ(Get_d_ZISOPOST(1, 216, 82), 1.0);
    EXPECT_EQ(Acc.d_ZISOPOST.UBound(2), 216);

    // A cell outside the window with a positive nominal yield gets that yield.
    Evaluate_ZISOPOST_Deviations(10);
    EXPECT_EQ(Get_d_ZISOPOST(0, 217, 80), 1.0);
}

TEST_F(YieldStepsTest, NormalisationScalesTo200PercentOfTheChannel) {
    Add_ZISOPRE(96, 38, 3.0);
    Add_ZISOPRE(140, 54, 3.0);
    Add_ZISOPRE(101, 40, 2.0);
    Add_ZISOPRE(135, 52, 2.0);
    Normalise_Isobaric_Yields(Acc.ZISOPRE, 0.5f);
    EXPECT_EQ(Get_ZISOPRE(96, 38), 30.0);
    EXPECT_EQ(Get_ZISOPRE(101, 40), 20.0);
    double sum = 0.0;
    for (int64_t A = 1; A <= 300; ++A)
        for (int64_t Z = 1; Z <= 100; ++Z) sum += Get_ZISOPRE(A, Z);
    EXPECT_EQ(sum, 100.0);

    // Values come out rounded to single precision.
    Create_Accumulators();
    Add_ZISOPOST(100, 40, 1.0);
    Add_ZISOPOST(136, 52, 2.0);
    Normalise_Isobaric_Yields(Acc.ZISOPOST, 1.0f);
    EXPECT_EQ(Get_ZISOPOST(100, 40), static_cast<double>(static_cast<float>(200.0 / 3.0)));

    // An empty array stays as it is.
    Create_Accumulators();
    Add_ZISOPRE(400, 40, 0.0);
    Normalise_Isobaric_Yields(Acc.ZISOPRE, 1.0f);
    EXPECT_EQ(Get_ZISOPRE(100, 40), 0.0);
}

}  // namespace
}  // namespace zov::accum
