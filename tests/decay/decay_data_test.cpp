// Beta-minus Q values and the lines of the anti-neutrino table with the Qbeta spectrum.
#include "physics/decay_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "decay_fixture.h"
#include "physics/masses.h"
#include "support/line_writer.h"
#include "support/numerics.h"

namespace {

using namespace zov;
using analyzers::Arr;
using ::testing::HasSubstr;

// Q values come from mass differences, so the masses must be loaded before any test adds a line.
struct Antinu_Lines : zov_test::Decay_Scratch {
    void SetUp() override {
        Decay_Scratch::SetUp();
        Use_Masses();
    }
};

TEST_F(Antinu_Lines, Q_Values_Of_Known_Beta_Emitters) {
    // Q(beta-) of Cs-140 is 6.22 MeV and of Sr-90 0.546 MeV (AME2020); Cs-133 is stable.
    EXPECT_NEAR(physics::Q_beta_minus(55, 140), 6.22, 0.01);
    EXPECT_NEAR(physics::Q_beta_minus(38, 90), 0.546, 0.001);
    EXPECT_LT(physics::Q_beta_minus(55, 133), 0.0f);
}

TEST_F(Antinu_Lines, A_Line_Lays_Out_Its_Columns_And_Fills_Qbeta) {
    const float Q = physics::Q_beta_minus(55, 140);
    // The second argument is the neutron number, unlike in Q_beta_minus, which takes the mass: 55
    // + 85 = 140. The flow of 5 is in percent and appears as 0.05.
    physics::Add_Antinu_Line(55, 85, 5.0f, "gs, beta");
    ASSERT_EQ(physics::Decay_Data.N_Antinu_List, 1);
    std::string expected = "55 140 85      0.05           " + support::Text_Of(Q);
    expected.resize(45, ' ');
    expected += "gs, beta";
    EXPECT_EQ(Arr.Antinu_List(1), expected);
    // Bins are 1 keV wide and Q is in MeV, so about 6.22 MeV lands near bin 6220.
    const int64_t k = support::CINT(1000.0f * Q);
    EXPECT_DOUBLE_EQ(Arr.Qbeta(k), 5.0 * 0.01);
    // The sum over the bins equals the single entry, so nothing was spread to other bins.
    double total = 0;
    for (int64_t i = 0; i <= Arr.Qbeta.UBound(); ++i) total += Arr.Qbeta(i);
    EXPECT_DOUBLE_EQ(total, 0.05);
}

TEST_F(Antinu_Lines, No_Line_Without_Flow_Or_Energy) {
    physics::Add_Antinu_Line(55, 85, 0.0f, "gs, beta");   // no flow
    physics::Add_Antinu_Line(55, 85, -1.0f, "gs, beta");  // no flow
    // The flow is positive here, so the negative Q value alone must suppress the line.
    physics::Add_Antinu_Line(55, 78, 5.0f, "gs, beta");   // Cs-133: Q < 0
    EXPECT_EQ(physics::Decay_Data.N_Antinu_List, 0);
    for (int64_t i = 0; i <= Arr.Qbeta.UBound(); ++i) ASSERT_EQ(Arr.Qbeta(i), 0.0) << i;
}

TEST_F(Antinu_Lines, The_List_Keeps_Its_Order_And_Empties) {
    for (int64_t n = 0; n < 100; ++n)
        physics::Add_Antinu_Line(55, 85, 1.0f + static_cast<float>(n), "gs, beta");
    ASSERT_EQ(physics::Decay_Data.N_Antinu_List, 100);
    // Line n + 1 must carry the flow (1 + n) / 100, from 0.01 on the first line to 1 on the last.
    for (int64_t n = 0; n < 100; ++n) {
        EXPECT_THAT(Arr.Antinu_List(n + 1),
                    HasSubstr(" " + support::Text_Of((1.0f + static_cast<float>(n)) / 100.0f)))
            << n;
    }
    physics::Clear_Antinu_List();
    EXPECT_EQ(physics::Decay_Data.N_Antinu_List, 0);
    // After clearing, lines are numbered from 1 again, and the new text replaces the old first
    // line.
    physics::Add_Antinu_Line(55, 85, 5.0f, "gs, beta_m");
    EXPECT_THAT(Arr.Antinu_List(1), HasSubstr("gs, beta_m"));
}

// A Q value beyond the spectrum's bins is not added (one warning), the line is kept.
TEST_F(Antinu_Lines, A_Q_Value_Outside_Qbeta_Is_Dropped_With_A_Warning) {
    Arr.Qbeta.Redim({0, 1000});  // bins up to 1 MeV
    physics::Add_Antinu_Line(55, 85, 5.0f, "gs, beta");
    // The second call repeats the overflow, with a Q value near bin 6220 against a last bin of
    // 1000, to show that the warning is not repeated.
    physics::Add_Antinu_Line(55, 85, 5.0f, "gs, beta_m");
    EXPECT_EQ(physics::Decay_Data.N_Antinu_List, 2);
    for (int64_t i = 0; i <= Arr.Qbeta.UBound(); ++i) ASSERT_EQ(Arr.Qbeta(i), 0.0) << i;
    const std::string console = Console();
    EXPECT_THAT(console, HasSubstr("<W>"));
    EXPECT_THAT(console, HasSubstr("Qbeta"));
    // The first and last occurrence coincide only if there is a single warning; the check for its
    // presence above rules out that both searches found nothing.
    EXPECT_EQ(console.find("<W>"), console.rfind("<W>"));
}

}  // namespace
