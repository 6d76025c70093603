#include "physics/level_density.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "params/tables.h"
#include "physics/masses.h"

namespace {

using namespace zov::physics;

constexpr float Tscale = 1.0f, Econd = 2.0f, Etrans = 7.0f;

class Level_Density : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { zov::params::Load_Mass_Tables(); }
};

// Expected values computed by hand from the formulas (single precision step by step, or in
// double where the routine works in double), not taken from this code.
TEST_F(Level_Density, Pinned_Values) {
    EXPECT_FLOAT_EQ(T_Const_Temp(236, 0, 1), 0.45939233899116516f);
    EXPECT_FLOAT_EQ(LD_Param(92, 236), 22.799766540527344f);
    EXPECT_FLOAT_EQ(J_Rigid(92, 236), 52.56419372558594f);
    EXPECT_FLOAT_EQ(T_Fermi_Gas(10, 236), 0.6713980436325073f);
    // Without shell and pairing terms the densities depend on A alone.
    EXPECT_FLOAT_EQ(float(Rho_CT(92, 236, 0, 0, 5, Tscale, Econd, Etrans, 1)), 3479917.25f);
    EXPECT_FLOAT_EQ(float(Rho_FG(92, 236, 0, 0, 20, Tscale, Econd, Etrans, 1)), 1.1015230683348992e16f);
    // Fermi-gas temperature of the inverse logarithmic derivative over 0.1 MeV, in single
    // precision step by step (the difference of two logarithms near 60 keeps about four
    // digits: in double the values would be 1.5494889 and 1.1987813).
    EXPECT_FLOAT_EQ(T_Nucleus(0, 0, 92, 236, 50, Tscale, Econd, Etrans), 1.5494976f);
    EXPECT_FLOAT_EQ(T_Nucleus_Given(92, 236, 30, 0, 0, Tscale, Econd, Etrans), 1.19881105f);
}

TEST_F(Level_Density, Fermi_Gas_Temperature_Of_A_Negative_Energy_Is_Zero) {
    EXPECT_EQ(T_Fermi_Gas(-3, 236), 0.0f);
    EXPECT_EQ(T_Fermi_Gas(0, 236), 0.0f);
}

TEST_F(Level_Density, Composite_Density_Joins_At_Etrans) {
    for (int f_shell : {0, 1}) {
        for (int f_pair : {0, 1}) {
            for (auto [Z, A] : {std::pair{92, 236}, std::pair{55, 140}, std::pair{40, 97}}) {
                const double below = Rho_Composite(Z, A, f_shell, f_pair, std::nextafter(Etrans, 0.0f),
                                                   Tscale, Econd, Etrans, 1);
                const double at = Rho_Composite(Z, A, f_shell, f_pair, Etrans, Tscale, Econd, Etrans, 1);
                EXPECT_NEAR(at / below, 1.0, 1e-5)
                    << Z << "/" << A << " shell " << f_shell << " pair " << f_pair;
                // Below Etrans it is the constant-temperature branch, from Etrans on the Fermi gas.
                EXPECT_EQ(at, Rho_FG(Z, A, f_shell, f_pair, Etrans, Tscale, Econd, Etrans, 1));
                EXPECT_EQ(below, Rho_CT(Z, A, f_shell, f_pair, std::nextafter(Etrans, 0.0f), Tscale, Econd,
                                        Etrans, 1));
            }
        }
    }
}

TEST_F(Level_Density, High_Energies_Stay_Finite_And_Ratios_Usable) {
    // At 120 MeV the density of A = 236 is about 3.6e42, beyond the single-precision range.
    const double rho_CN = Rho_Composite(92, 236, 1, 1, 120, Tscale, Econd, Etrans, 1);
    const double rho_n = Rho_Composite(92, 235, 1, 1, 114, Tscale, Econd, Etrans, 1);
    ASSERT_TRUE(std::isfinite(rho_CN));
    ASSERT_TRUE(std::isfinite(rho_n));
    EXPECT_GT(rho_CN, double(FLT_MAX));
    int exponent = 0;
    const double mantissa = std::frexp(rho_CN, &exponent);
    EXPECT_EQ(mantissa, double(float(mantissa)));  // single-precision mantissa kept
    const double ratio = rho_n / rho_CN;
    EXPECT_TRUE(std::isfinite(ratio));
    EXPECT_GT(ratio, 0.0);
    EXPECT_LT(ratio, 1.0);
    // Table-free check of the value itself (no shell, no pairing term).
    EXPECT_NEAR(Rho_FG(92, 236, 0, 0, 120, Tscale, Econd, Etrans, 1) / 3.6252508173238295e42, 1.0, 1e-6);
    // The constant-temperature branch far above its range: exp(Eeff/T) of about e^265.
    const double ct = Rho_CT(92, 236, 1, 1, 120, Tscale, Econd, Etrans, 1);
    EXPECT_TRUE(std::isfinite(ct));
    EXPECT_GT(ct, 1e100);
    // Within the single range the value is exactly a single-precision number.
    const double low = Rho_CT(92, 236, 1, 1, 5, Tscale, Econd, Etrans, 1);
    EXPECT_EQ(low, double(float(low)));
    // Temperatures stay finite where the Fermi-gas density itself would overflow a float.
    for (float E : {90.0f, 120.0f, 200.0f}) {
        const float T = T_Nucleus(1, 1, 92, 236, E, Tscale, Econd, Etrans);
        EXPECT_TRUE(std::isfinite(T)) << E;
        EXPECT_GT(T, T_Nucleus(1, 1, 92, 236, E - 30, Tscale, Econd, Etrans)) << E;
    }
    // Across the energy (about 92 MeV here) where the single-precision density overflows the
    // temperature goes on rising smoothly: it does not fall back to the constant-temperature
    // value (0.46 MeV) that the larger-of rule would give for an infinite difference.
    for (float E = 85.0f; E < 100.0f; E += 0.5f) {
        const float T = T_Nucleus(0, 0, 92, 236, E, Tscale, Econd, Etrans);
        const float T_next = T_Nucleus(0, 0, 92, 236, E + 0.5f, Tscale, Econd, Etrans);
        EXPECT_GT(T_next, T) << E;
        EXPECT_LT(T_next - T, 0.02f) << E;
        EXPECT_GT(T_Nucleus_Given(92, 236, E + 0.5f, 0, 0, Tscale, Econd, Etrans),
                  T_Nucleus_Given(92, 236, E, 0, 0, Tscale, Econd, Etrans))
            << E;
    }
}

// The main path with every term: the shell term of a nucleus above Z = 92 (with its extra
// 0.1 (Z - 92)), the pairing remainder, and the factor x on the Fermi-gas parameter that the
// saddle point passes. Expected values from the formulas, in double.
TEST_F(Level_Density, Densities_With_Shell_Pairing_And_Saddle_Terms) {
    const double E_ct = 5.0, E_fg = 20.0, x = 1.2;
    for (auto [Z, A] : {std::pair{94, 240}, std::pair{92, 236}, std::pair{98, 252}}) {
        SCOPED_TRACE(testing::Message() << Z << "/" << A);
        const double D = double(Micro_Corr(Z, A)) - double(Shell_Smooth(Z, A));
        const double dU = double(Shell_Smooth(Z, A)) + (Z > 92 ? 0.1 * (Z - 92) : 0.0);
        auto rho_ct = [&](double e) {
            const double T = 1.0 / ((0.057 + 0.00193 * dU) * std::pow(double(A), 0.6666667));
            return std::exp((e + 24.0 / std::sqrt(double(A)) + D) / T) / T;
        };
        EXPECT_NEAR(Rho_CT(Z, A, 1, 1, float(E_ct), Tscale, Econd, Etrans, float(x)) / rho_ct(E_ct), 1.0,
                    1e-6);

        const double ax = double(LD_Param(float(Z), float(A))) * double(float(x));
        const double U = E_fg - Econd + D, Um = Etrans - Econd + D;
        const double c =
            std::log(0.5 * rho_ct(Etrans) * std::pow(Um, 1.25) * std::pow(ax, 0.25) / 1.7722866585290316);
        const double Dm = Um - (c / 2) * (c / 2) / ax;
        const double D_E = Dm * (1 - std::exp(-0.055 * E_fg)) / (1 - std::exp(-0.055 * double(Etrans)));
        const double rho_fg = 3.544573317058063 / (std::pow(ax, 0.25) * std::pow(U, 1.25)) *
                              std::exp(2 * std::sqrt((U - D_E) * ax));
        EXPECT_NEAR(Rho_FG(Z, A, 1, 1, float(E_fg), Tscale, Econd, Etrans, float(x)) / rho_fg, 1.0, 1e-5);
        // The saddle factor matters: the same call with x = 1 is another density.
        EXPECT_GT(Rho_FG(Z, A, 1, 1, float(E_fg), Tscale, Econd, Etrans, float(x)) /
                      Rho_FG(Z, A, 1, 1, float(E_fg), Tscale, Econd, Etrans, 1.0f),
                  1.5);
    }
}

TEST_F(Level_Density, Fermi_Gas_Without_Pairing_Ignores_The_Corrections) {
    // With f_pair = 0 and f_shell = 0 nothing of the mass tables enters: isobars agree.
    for (float E : {7.0f, 15.0f, 40.0f}) {
        EXPECT_EQ(Rho_FG(92, 236, 0, 0, E, Tscale, Econd, Etrans, 1),
                  Rho_FG(94, 236, 0, 0, E, Tscale, Econd, Etrans, 1));
    }
    // With f_pair = 1 the odd-even remainder of the ground-state correction enters.
    const double D = double(Micro_Corr(92, 236)) - double(Shell_Smooth(92, 236));
    ASSERT_NE(D, 0.0);
    EXPECT_NE(Rho_FG(92, 236, 0, 1, 20, Tscale, Econd, Etrans, 1),
              Rho_FG(92, 236, 0, 0, 20, Tscale, Econd, Etrans, 1));
}

TEST_F(Level_Density, Nuclear_Temperature_Branches) {
    // U(E) = E - Econd = 0.4 <= 0.5: the constant-temperature value alone.
    EXPECT_EQ(T_Nucleus(0, 0, 92, 236, 2.4f, Tscale, Econd, Etrans), T_Const_Temp(236, 0, Tscale));
    EXPECT_EQ(T_Nucleus_Given(92, 236, 2.4f, 0, 0, Tscale, Econd, Etrans), T_Const_Temp(236, 0, Tscale));
    // High energy: the Fermi-gas value wins.
    EXPECT_GT(T_Nucleus(1, 1, 92, 236, 40, Tscale, Econd, Etrans),
              T_Const_Temp(236, Shell_Table(92, 236), Tscale));
    // With the table's shell and pairing terms: T_Nucleus steps the excitation energy by
    // 0.1 MeV (the shell term fades with it), T_Nucleus_Given steps the effective energy.
    const double dU = Shell_Table(92, 236), P = E_Pair(92, 236);
    const double a = 0.95 * LD_Param(92, 236);
    auto ln_rho = [&](double u) { return 2 * std::sqrt(a * u) - 1.25 * std::log(u); };
    auto U = [&](double e) { return e - Econd + P + dU * (1 - std::exp(-0.055 * e)); };
    EXPECT_NEAR(T_Nucleus(1, 1, 92, 236, 20, Tscale, Econd, Etrans), 0.1 / (ln_rho(U(20.1)) - ln_rho(U(20))),
                2e-5);
    EXPECT_NEAR(T_Nucleus_Given(92, 236, 20, float(dU), float(P), Tscale, Econd, Etrans),
                0.1 / (ln_rho(U(20) + 0.1) - ln_rho(U(20))), 2e-5);
}

TEST_F(Level_Density, Shell_Factor_Of_The_Moment_Of_Inertia) {
    struct Case {
        float Z, A, expected;
    };
    // Hand-computed from the formula. Z = 60, N = 90 lies 8 neutrons from N = 82, within
    // the range of the neutron term: its factor is 0.904, not 1.
    for (const Case& c : {Case{60, 150, 0.9038844108581543f}, Case{66, 170, 1.0f}, Case{92, 236, 1.0f},
                          Case{50, 120, 0.3021147847175598f}, Case{56, 138, 0.22682447731494904f},
                          Case{40, 96, 0.12820512056350708f}}) {
        EXPECT_FLOAT_EQ(J_Shell_Factor(c.Z, c.A), c.expected) << c.Z << "/" << c.A;
        EXPECT_FLOAT_EQ(J_Eff(c.Z, c.A), J_Rigid(c.Z, c.A) * c.expected);
    }
    for (float Z = 20; Z <= 100; Z += 1) {
        for (float A = 2 * Z; A <= 2.7f * Z; A += 1) EXPECT_LE(J_Shell_Factor(Z, A), 1.0f) << Z << "/" << A;
    }
}

}  // namespace
