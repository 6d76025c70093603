#include "physics/barriers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "params/tables.h"
#include "physics/masses.h"
#include "platform/console.h"

namespace {

using namespace zov::physics;

class Barriers : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { zov::params::Load_Mass_Tables(); }
};

// Expected values below were computed by hand from the formulas in single precision
// (step by step, each operation rounded to float), not taken from this code.
TEST_F(Barriers, Pinned_Values) {
    EXPECT_FLOAT_EQ(BFTF(0, 92, 236), 4.509884357452393f);
    EXPECT_FLOAT_EQ(E_Saddle_Scission(92, 236, 0), 16.571044921875f);
    EXPECT_FLOAT_EQ(Mode_Yield(2, 1, 0.5f, 0.6f), 1.520384430885315f);
    EXPECT_FLOAT_EQ(Asym_Curv_Rot(92, 236, 0, 0), 22.150178909301758f);
    EXPECT_FLOAT_EQ(Asym_Curv_Rot(92, 236, 10, 0.5f), 22.191137313842773f);
}

TEST_F(Barriers, Saddle_To_Scission_Gain_Is_Never_Negative) {
    EXPECT_EQ(E_Saddle_Scission(40, 100, 0), 0.0f);
    EXPECT_EQ(E_Saddle_Scission(92, 236, -1000), 0.0f);
    EXPECT_GT(E_Saddle_Scission(92, 236, 10), E_Saddle_Scission(92, 236, 0));
}

TEST_F(Barriers, Macroscopic_Barrier_Outside_The_Fitted_Range) {
    // Z = 60, A = 150 has X below 30: the barrier is 1e10 times S.
    const float I = 30.0f / 150.0f;
    const float asym = 1.0f - (1.9f + (60.0f - 80.0f) / 75.0f) * I * I;
    const float S = asym * std::pow(150.0f, 0.666667f);
    EXPECT_FLOAT_EQ(BFTF(0, 60, 150), 1e10f * S);
    // Z = 120, A = 300 has X above 48.5428: no barrier.
    EXPECT_EQ(BFTF(0, 120, 300), 0.0f);
}

TEST_F(Barriers, X_Of_Exactly_30_Takes_The_Linear_Piece) {
    // Z = 70 and this A give X = 30 exactly in single precision; S = 29.090892791748047.
    // The linear piece at 30 is 0.595553 - 0.124136 (30 - 34.15) = 1.1107174.
    const float A = 176.9927520751953f;
    EXPECT_FLOAT_EQ(BFTF(0, 70, A), 32.311763763427734f);
    // One step below in X (larger A) is back on the 1e10 branch.
    EXPECT_GT(BFTF(0, 70, std::nextafter(A, 200.0f)), 1e10f);
}

TEST_F(Barriers, Fitted_Pieces_Join_Continuously) {
    // Walk A in small steps: Z = 80 crosses X = 34.15, Z = 105 crosses X = 48.5428;
    // no neighbouring pair may jump.
    for (float Z : {80.0f, 105.0f}) {
        float previous = BFTF(0, Z, 2.2f * Z);
        for (float A = 2.2f * Z + 0.01f; A < 3.1f * Z; A += 0.01f) {
            const float B = BFTF(0, Z, A);
            if (B > 1e9f || previous > 1e9f) {
                previous = B;
                continue;  // the 1e10 branch below X = 30 is discontinuous by design
            }
            EXPECT_NEAR(B, previous, 0.01f) << "Z = " << Z << ", A = " << A;
            previous = B;
        }
    }
}

TEST_F(Barriers, Options_With_Z_Corrections) {
    // Option 3 minus option 0 plus the microscopic correction is the Z-dependent term:
    // -0.15 (Z - 86.5) from 86.5, +0.35 (Z - 90) from 90, +0.15 (Z - 93) from 93,
    // -0.25 (Z - 95) from 95.
    struct Case {
        int Z, A;
        float D;
    };
    for (const Case& c : {Case{84, 210, 0.0f}, Case{88, 226, -0.225f}, Case{92, 236, -0.125f},
                          Case{94, 240, 0.425f}, Case{96, 246, 0.875f}}) {
        const float B0 = BFTF(0, c.Z, c.A);
        EXPECT_NEAR(BFTF(3, c.Z, c.A) - B0 + Micro_Corr(c.Z, c.A), c.D, 2e-5f) << c.Z;
        EXPECT_NEAR(BFTF(1, c.Z, c.A) - B0 + Micro_Corr(c.Z, c.A) - 14.0f * E_Pair(c.Z, c.A) / 12.0f, c.D,
                    2e-5f);
        EXPECT_NEAR(BFTF(2, c.Z, c.A) - B0 + Shell_Smooth(c.Z, c.A), c.D, 2e-5f);
        EXPECT_NEAR(BFTF(4, c.Z, c.A) - B0 + Shell_Smooth(c.Z, c.A), 0.0f, 2e-5f);
        EXPECT_NEAR(BFTF(5, c.Z, c.A) - BFTF(4, c.Z, c.A), 2.0f * E_Pair(c.Z, c.A) / 12.0f, 2e-5f);
    }
    // Option 6 is limited below by 0: an even-even nucleus above X = 48.5428.
    EXPECT_EQ(BFTF(6, 120, 300), 0.0f);
    EXPECT_NEAR(BFTF(6, 92, 236), BFTF(0, 92, 236) + 2.0f * E_Pair(92, 236) / 12.0f, 1e-6f);
}

TEST_F(Barriers, Undefined_Option_Reports_And_Gives_Zero) {
    zov::platform::Console_Use_Script({});
    EXPECT_EQ(BFTF(7, 92, 236), 0.0f);
    EXPECT_EQ(BFTF(-1, 92, 236), 0.0f);
    EXPECT_EQ(zov::platform::Console_Captured(), "Undefined option in BFTF\nUndefined option in BFTF\n");
    zov::platform::Console_Use_Real();
}

TEST_F(Barriers, Inner_And_Outer_Barrier) {
    // y = -(5.40101 + 1.52531e-6 x^2 - 0.00666175 x), x = Z^3/A: positive for
    // 1075.7 < x < 3292.9 (inner barrier lowered), negative outside (outer barrier lowered).
    struct Case {
        int Z, A;
        bool inner_lowered;
    };
    for (const Case& c : {Case{90, 232, true}, Case{92, 236, false}, Case{100, 256, false}}) {
        const double x = double(c.Z) * c.Z * c.Z / c.A;
        const double y = -(5.40101 + 1.52531e-6 * x * x - 0.00666175 * x);
        const float B = BFTF(1, c.Z, c.A);
        const float inner = BFTF_Corr_Pos(1, c.Z, c.A);
        const float outer = BFTF_Corr_Neg(1, c.Z, c.A);
        if (c.inner_lowered) {
            EXPECT_EQ(outer, B);
            EXPECT_NEAR(B - inner, std::fabs(y), 1e-4);
        } else {
            EXPECT_EQ(inner, B);
            EXPECT_NEAR(B - outer, std::fabs(y), 1e-4);
        }
    }
}

TEST_F(Barriers, Mode_Yield_Cut_And_Sign) {
    // E/T1 - E_ref/0.4 = -60 is below the cut.
    EXPECT_EQ(Mode_Yield(0, 24, 1, 0.5f), 0.0f);
    // Just above -50 the yield is positive.
    EXPECT_GT(Mode_Yield(0, 19.9f, 1, 0.5f), 0.0f);
}

TEST_F(Barriers, Stiffness_Branches_And_The_Lift_Below_36) {
    EXPECT_FLOAT_EQ(Stiff_Rise(36), 34.736568450927734f);
    // With L = 0 and c2 = 0, x0 = Z^2/A: 30^2/25 = 36 is used as it is, 20^2/20 = 20
    // becomes 32.4 + 2 = 34.4; the S5 variant has no exponential factor and its fall branch
    // is larger here, so the rise branch shows x.
    EXPECT_FLOAT_EQ(Asym_Curv_S5(30, 25, 0, 0), 34.736568450927734f);
    EXPECT_FLOAT_EQ(Asym_Curv_S5(20, 20, 0, 0), 28.207149505615234f);
    // The separation-energy variant: rise branch at the lifted x, fall branch at x0, times
    // exp(0.26 |Sn - Sp|) with liquid-drop separation energies.
    const float Sn = E_LD(92, 235, 0) - E_LD(92, 236, 0);
    const float Sp = E_LD(91, 235, 0) - E_LD(92, 236, 0);
    const float x0 = 92.0f * 92.0f / 236.0f;  // 35.86, below 36
    const float x = 32.4f + 0.1f * x0;
    EXPECT_NEAR(Asym_Curv_Sep(92, 236, 0, 0),
                std::fmin(Stiff_Rise(x), Stiff_Fall(x0)) * std::exp(0.26 * std::fabs(Sn - Sp)), 1e-3);
}

}  // namespace
