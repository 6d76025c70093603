// Nuclear masses on hand-set grids (exact behaviour) and on the built-in tables (physics).
#include "physics/masses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "params/tables.h"
#include "platform/console.h"

namespace {

using namespace zov::physics;
using zov::params::Tables;

// Grids created empty: no experimental masses, no shell effects.
class Hand_Set_Grids : public ::testing::Test {
  protected:
    void SetUp() override {
        Tables = {};
        zov::params::Create_Mass_Grids();
        Tables.BEexp.Fill(zov::params::BEexp_Absent);
    }
    void TearDown() override {
        Tables = {};
        zov::platform::Console_Use_Real();
    }
};

float Tail(float Z, float A) {
    return static_cast<float>(24.0 / static_cast<double>(std::sqrt(A)) -
                              1.433e-5 * std::pow(static_cast<double>(Z), 2.39));
}

TEST_F(Hand_Set_Grids, Pairing_By_Parity) {
    struct Case {
        int64_t z, a;
        double expected;
    };
    const Case cases[] = {
        {92, 236, -24.0 / std::sqrt(236.0f)},      // even-even
        {92, 235, -12.0 / std::sqrt(235.0f)},      // odd A, even Z
        {93, 236 + 1, -12.0 / std::sqrt(237.0f)},  // odd A, odd Z
        {93, 236, 0.0},                            // odd-odd
        {2, 4, -12.0},                             // the alpha particle
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(E_Pair(c.z, c.a), static_cast<float>(c.expected)) << c.z << "/" << c.a;
    }
}

TEST_F(Hand_Set_Grids, Liquid_Drop_Deformation_Energy) {
    EXPECT_EQ(E_Defo_LD(92, 236, 0.0f), 0.0f);
    // A fissile nucleus: a small quadrupole deformation costs energy, a light one more.
    EXPECT_GT(E_Defo_LD(92, 236, 0.2f), 0.0f);
    EXPECT_GT(E_Defo_LD(50, 120, 0.2f), E_Defo_LD(92, 236, 0.2f));
    EXPECT_EQ(E_Defo_LD(92, 236, 0.2f), E_Defo_LD(92, 236, -0.2f));
    // The binding of U-236 is about 1790 MeV; the liquid drop comes within a few MeV.
    EXPECT_NEAR(E_LD(92, 236, 0.0f), -1790.4, 5.0);
}

TEST_F(Hand_Set_Grids, Macroscopic_Mass_Uses_The_Liquid_Drop_Grid_Only_With_An_Experimental_Mass) {
    const int64_t n = 144;
    const int64_t z = 92;
    Tables.BEldmTF(n, z) = -1700.0f;  // far from the formula, so the two paths differ
    // Without an experimental mass: the formula, even though the grid holds a value.
    EXPECT_NEAR(Mass_Mac(92, 236, 0.0f), E_LD(92, 236, 0.0f) + Tail(92, 236), 1e-3);
    // With one: the grid value plus the deformation energy of the liquid drop.
    Tables.BEexp(n, z) = -1790.0f;
    EXPECT_NEAR(Mass_Mac(92, 236, 0.0f), -1700.0f + Tail(92, 236), 1e-3);
    EXPECT_NEAR(Mass_Mac(92, 236, 0.3f), -1700.0f + E_Defo_LD(92, 236, 0.3f) + Tail(92, 236), 1e-3);
    // A value at -1e10 or below is no experimental mass.
    Tables.BEexp(n, z) = -1e10f;
    EXPECT_NEAR(Mass_Mac(92, 236, 0.0f), E_LD(92, 236, 0.0f) + Tail(92, 236), 1e-3);
    // Real arguments are rounded half to even to find the grid entry: N 143.5 -> 144.
    Tables.BEexp(n, z) = -1790.0f;
    EXPECT_NEAR(Mass_Mac(92.0f, 235.5f, 0.0f), -1700.0f + Tail(92.0f, 235.5f), 1e-3);
}

TEST_F(Hand_Set_Grids, Ground_State_Mass_Is_The_Experimental_Value_Unchanged) {
    Tables.BEexp(144, 92) = -1790.4105f;
    Tables.ShellMO(144, 92) = -3.0f;
    EXPECT_EQ(Mass_GS(92, 236), -1790.4105f);
    EXPECT_EQ(Micro_Corr(92, 236),
              static_cast<float>(-1790.4105f - static_cast<double>(Mass_Mac(92, 236, 0))));
    // Without it: macroscopic mass + shell correction + pairing.
    Tables.BEexp(144, 92) = zov::params::BEexp_Absent;
    const double expected = static_cast<double>(Mass_Mac(92, 236, 0)) - 3.0 + E_Pair(92, 236);
    EXPECT_EQ(Mass_GS(92, 236), static_cast<float>(expected));
    EXPECT_NEAR(Micro_Corr(92, 236), -3.0 + E_Pair(92, 236), 1e-3);
}

TEST_F(Hand_Set_Grids, Shell_Table_Scales_Only_Positive_Values) {
    const float cases[][2] = {{2.0f, 0.6f}, {-3.0f, -3.0f}, {0.0f, 0.0f}, {0.5f, 0.15f}};
    for (const auto& c : cases) {
        Tables.ShellMO(70, 50) = c[0];
        EXPECT_FLOAT_EQ(Shell_Table(50, 120), c[1]) << c[0];
    }
}

TEST_F(Hand_Set_Grids, Shell_Smooth_Weights_The_Nucleus_And_Four_Neighbours) {
    // Z = 50, A = 120 (N = 70). Without experimental masses D(z, a) is the shell term.
    struct Case {
        int64_t n, z;  // where -8 MeV is put
        double expected;
    };
    const Case cases[] = {
        {70, 50, -4.0}, {69, 50, -1.0}, {71, 50, -1.0},
        {70, 51, -1.0}, {70, 49, -1.0}, {71, 51, 0.0},  // not a neighbour: (Z+1, A+2)
        {69, 51, 0.0},                                  // not a neighbour: (Z+1, A)
    };
    for (const Case& c : cases) {
        Tables.ShellMO.Fill(0.0f);
        Tables.ShellMO(c.n, c.z) = -8.0f;
        EXPECT_NEAR(Shell_Smooth(50, 120), c.expected, 2e-3) << "N=" << c.n << " Z=" << c.z;
    }
}

TEST_F(Hand_Set_Grids, U_Mass_Announces_A_Negative_Argument) {
    zov::platform::Console_Use_Script({});
    Tables.ShellMO(144, 92) = 2.0f;
    const float u = U_Mass(92.0f, 236.0f);
    EXPECT_EQ(zov::platform::Console_Captured(), "");
    EXPECT_EQ(u, static_cast<float>(static_cast<double>(Mass_Mac(92, 236, 0)) + 0.6f));
    // Rounded half to even to find the shell entry: A 235.5 -> 236.
    EXPECT_NEAR(U_Mass(92.0f, 235.5f), Mass_Mac(92.0f, 235.5f, 0) + 0.6f, 1e-3);

    // The line comes first; the value is then computed as for any argument (a negative Z
    // has no real power Z^2.39, so the mass is not a number).
    const float v = U_Mass(-1.0f, 10.0f);
    EXPECT_EQ(zov::platform::Console_Captured(), "U_Mass: Z, A  -1" + std::string(13, ' ') + "10\n");
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::isnan(Mass_Mac(-1.0f, 10.0f, 0.0f)));
    U_Mass(20.0f, -0.5f);
    EXPECT_EQ(zov::platform::Console_Captured().substr(32), "U_Mass: Z, A   20           -0.5\n");
}

TEST_F(Hand_Set_Grids, Nuclei_Outside_The_Grids_Read_As_Empty_Entries) {
    // Put values at the grid corners: an index wrap-around would pick them up.
    Tables.BEexp.Fill(-1.0f);
    Tables.ShellMO.Fill(-5.0f);
    Tables.BEldmTF.Fill(-7.0f);
    struct Case {
        int64_t z, a;
    };
    const Case cases[] = {{-1, 10}, {50, 40}, {137, 300}, {60, 264}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Z=" << c.z << " A=" << c.a);
        const float zf = static_cast<float>(c.z);
        const float af = static_cast<float>(c.a);
        EXPECT_EQ(Shell_Table(c.z, c.a), 0.0f);
        const float mac = Mass_Mac(zf, af, 0.0f);
        const float ld = E_LD(zf, af, 0.0f);
        if (std::isfinite(mac)) {
            EXPECT_NEAR(mac, ld + Tail(zf, af), 1e-3 * (1.0 + std::fabs(ld)));
        }
        const float gs = Mass_GS(c.z, c.a);
        if (std::isfinite(gs)) {
            EXPECT_EQ(gs, static_cast<float>(static_cast<double>(mac) + E_Pair(c.z, c.a)));
        }
    }
    // The same without any grid at all.
    Tables = {};
    EXPECT_EQ(Shell_Table(92, 236), 0.0f);
    EXPECT_NEAR(Mass_GS(92, 236), E_LD(92, 236, 0) + Tail(92, 236) + E_Pair(92, 236), 1e-3);
}

TEST(Masses_Built_In, Model_Masses_Come_Close_To_Measured_Ones) {
    Tables = {};
    zov::params::Create_Mass_Grids();
    zov::params::Load_Mass_Tables();
    // Hide each measured mass in turn: the model (liquid drop, shell table, pairing) must
    // reproduce it within a few MeV for medium and heavy nuclei.
    const int64_t nuclei[][2] = {{50, 132}, {82, 208}, {92, 236}, {94, 240}, {40, 96}, {56, 144}};
    for (const auto& nz : nuclei) {
        const int64_t z = nz[0];
        const int64_t a = nz[1];
        float& slot = Tables.BEexp(a - z, z);
        const float measured = slot;
        ASSERT_GT(measured, zov::params::BEexp_Present);
        EXPECT_EQ(Mass_GS(z, a), measured);
        slot = zov::params::BEexp_Absent;
        EXPECT_NEAR(Mass_GS(z, a), measured, 6.0) << "Z=" << z << " A=" << a;
        slot = measured;
    }
    // Neutron separation energy of U-236 (-BE differences): about 6.5 MeV.
    EXPECT_NEAR(Mass_GS(92, 235) - Mass_GS(92, 236), 6.55, 0.05);
    Tables = {};
}

// The microscopic correction of an even-even nucleus with a measured mass is the measured mass
// less the model's macroscopic mass. Both are masses of the neutral atom, so the electrons'
// binding cancels: Micro_Corr - E_Pair = ME(measured) - (Mth - Emic), with the mass excesses
// of the evaluation (NUBASE2020) and the mass model (Mth, Emic of FRDM 1995) taken by hand.
// Counting the electrons twice would move it by 1.433e-5 Z^2.39 (0.09 MeV for Sr, 0.71 for U)
// and the fission barrier of U-236 with it.
TEST(Masses_Built_In, Microscopic_Correction_Is_Measured_Less_Macroscopic_Mass) {
    Tables = {};
    zov::params::Create_Mass_Grids();
    zov::params::Load_Mass_Tables();
    struct Case {
        int64_t z, a;
        double measured, mth, emic;  // mass excesses and microscopic energy (MeV)
    };
    const Case cases[] = {
        {38, 88, -87.921629, -87.540, -0.970},
        {54, 136, -86.429170, -87.160, -7.200},
        {82, 208, -21.7485, -21.150, -12.840},
        {92, 236, 42.4446, 42.840, -1.300},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Micro_Corr(c.z, c.a) - E_Pair(c.z, c.a), c.measured - (c.mth - c.emic), 3e-3)
            << "Z=" << c.z << " A=" << c.a;
    }
    Tables = {};
}

}  // namespace
