// The chi-square of the calculated post-neutron mass yields against one comparison set read
// from the table reader: acceptance of a mass, the single/double steps, the two results, the
// items it takes, and the means over no mass.
#include "output/chi_square.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analyzers/analyzer_arrays.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/table_reader.h"

namespace zov::output {
namespace {

using analyzers::Arr;

// A set in the built-in text form, followed by a table whose first item is 7, so that the
// item after the set shows where the reader stopped.
std::string Set_Text(const std::string& bounds, const std::string& y, const std::string& dy) {
    return "@TABLE ZZ_Set\n" + bounds + "\n" + y + "\n" + dy + "\n@TABLE ZZ_After\n7, 8\n";
}

class ChiSquareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Arr.APOST.Redim({0, 350});
        Arr.d_APOST.Redim({0, 2}, {0, 350});
    }
    void TearDown() override {
        support::Data_Reader = support::Table_Reader{};
        Arr = analyzers::Analyzer_Arrays{};
        run::Run = run::Run_State{};
    }
    // Positions the shared reader at the set of `text` (kept alive by the fixture).
    void Use(std::string text) {
        text_ = std::move(text);
        chain_ = support::Build_Table_Chain({text_});
        support::Data_Reader.chain = &chain_;
        ASSERT_TRUE(support::Data_Reader.Restore("ZZ_Set"));
    }
    // Runs the routine with results preset to a value it must overwrite.
    std::pair<float, float> Chi() {
        float c1 = -99.0f, c3 = -99.0f;
        ChiSqr_vs_Data(c1, c3);
        return {c1, c3};
    }
    std::string text_;
    support::Table_Chain chain_;
};

TEST_F(ChiSquareTest, Worked_Example_Without_And_With_The_Uncertainty_Analysis) {
    for (const bool errors : {false, true}) {
        SCOPED_TRACE(errors);
        Use(Set_Text("100, 102", "1.0, 2.0, 0.005", "0.5, 0.25, 0.001"));
        Arr.APOST(100) = 0.5;
        Arr.APOST(101) = 2.5;
        Arr.APOST(102) = 0.3;
        Arr.d_APOST(0, 100) = 0.1;
        Arr.d_APOST(0, 101) = 1.0;
        Arr.d_APOST(0, 102) = 0.2;
        run::Run.Err_Analysis = errors;
        // 100 and 101 are accepted (r = 1 and -2; with d_APOST r = 5 and -0.5); 102 is not,
        // its data yield lies below the threshold.
        const auto [c1, c3] = Chi();
        EXPECT_EQ(c1, 2.5f);
        EXPECT_EQ(c3, errors ? 12.625f : 0.0f);
        // It took 2 + 2 x 3 items: the next item is the first of the following table.
        EXPECT_EQ(support::Data_Reader.Read_Int(), 7);
    }
}

TEST_F(ChiSquareTest, Threshold_Compares_Data_In_Single_And_Model_In_Double_Precision) {
    // Data text 0.01 equals the single-precision threshold and is rejected (mass 10); a model
    // yield of exactly 0.01 in double lies above the widened threshold 0.0099999998 and is
    // accepted (mass 11: r = (1.01f - 0.01) / 1 rounds to 1 in single precision).
    Use(Set_Text("10, 11", "0.01, 1.01", "1, 1"));
    Arr.APOST(10) = 5.0;
    Arr.APOST(11) = 0.01;
    EXPECT_EQ(Chi().first, 1.0f);
}

TEST_F(ChiSquareTest, A_Zero_Yield_Leaves_The_Mass_Out_Of_Both_Sums_And_Counts) {
    // Masses 20..23: model 0 at 21, data 0 at 22; the means are over 20 and 23 only.
    Use(Set_Text("20, 23", "2, 2, 0, 3", "1, 1, 1, 1"));
    Arr.APOST(20) = 1.0;  // r = 1
    Arr.APOST(21) = 0.0;
    Arr.APOST(22) = 9.0;
    Arr.APOST(23) = 6.0;  // r = -3
    for (int64_t A = 20; A <= 23; ++A) Arr.d_APOST(0, A) = 1.0;
    run::Run.Err_Analysis = true;
    const auto [c1, c3] = Chi();
    EXPECT_EQ(c1, 5.0f);
    EXPECT_EQ(c3, 5.0f);
}

TEST_F(ChiSquareTest, Squares_Are_Summed_In_Single_Precision) {
    // r = 4096, 1, 1: in single precision 2^24 + 1 + 1 stays 2^24 (each 1 is lost to the
    // rounding), so the mean is 2^24 / 3 rounded to single, not 16777218 / 3 = 5592406.
    Use(Set_Text("1, 3", "4097, 2, 2", "1, 1, 1"));
    for (int64_t A = 1; A <= 3; ++A) Arr.APOST(A) = 1.0;
    EXPECT_EQ(Chi().first, static_cast<float>(16777216.0 / 3.0));
}

TEST_F(ChiSquareTest, No_Accepted_Mass_Gives_NaN_With_The_Sign_Bit_Clear) {
    for (const bool errors : {false, true}) {
        SCOPED_TRACE(errors);
        Use(Set_Text("40, 41", "5, 5", "1, 1"));  // the model yields are all 0
        run::Run.Err_Analysis = errors;
        const auto [c1, c3] = Chi();
        EXPECT_TRUE(std::isnan(c1));
        EXPECT_FALSE(std::signbit(c1));
        EXPECT_EQ(support::Str_Single(c1), " nan");
        if (errors) {
            EXPECT_TRUE(std::isnan(c3));
            EXPECT_FALSE(std::signbit(c3));
        } else {
            EXPECT_EQ(c3, 0.0f);
        }
    }
}

TEST_F(ChiSquareTest, An_Unset_Model_Deviation_Leaves_The_Mass_Out_Of_The_Second_Result_Only) {
    // Both masses are accepted; d_APOST(0, 191) is 0 as the uncertainty analysis leaves it.
    Use(Set_Text("190, 191", "2, 2", "1, 1"));
    Arr.APOST(190) = 1.0;  // r = 1, with d_APOST 0.5: r = 2
    Arr.APOST(191) = 5.0;  // r = -3
    Arr.d_APOST(0, 190) = 0.5;
    run::Run.Err_Analysis = true;
    const auto [c1, c3] = Chi();
    EXPECT_EQ(c1, 5.0f);
    EXPECT_EQ(c3, 4.0f);
    // With no deviation at all the second result is a mean over no mass, never infinite.
    Arr.d_APOST(0, 190) = 0.0;
    Use(Set_Text("190, 191", "2, 2", "1, 1"));
    EXPECT_TRUE(std::isnan(Chi().second));
}

TEST_F(ChiSquareTest, Masses_Outside_The_Model_Array_Read_Zero_And_Are_Not_Counted) {
    // Masses -1..0 and 350..352: only 0 and 350 lie inside APOST (0..350); each gives r = -1.
    for (const char* bounds : {"-1, 0", "350, 352"}) {
        SCOPED_TRACE(bounds);
        const std::string ones = std::string(bounds) == "-1, 0" ? "1, 1" : "1, 1, 1";
        Use(Set_Text(bounds, ones, ones));
        Arr.APOST(0) = 2.0;
        Arr.APOST(350) = 2.0;
        EXPECT_EQ(Chi().first, 1.0f);
        EXPECT_EQ(support::Data_Reader.Read_Int(), 7);
    }
}

}  // namespace
}  // namespace zov::output
