/*
 * Tests the decay widths of an excited nucleus and the fission probability tables built from them.
 * The width tests pass Z, A, energy and spin as arguments and check thresholds, sums of the shares
 * and the two width variants, mostly as relations between results instead of stored numbers. One
 * test compares widths computed with an emptied cache against widths computed with a filled one.
 * The table tests take their input from the global run::Run and entrance::Entrance, which must be
 * set before First_Chance_Tables is called, and read the result back from files under tmp/ in the
 * working folder.
 */
#include "entrance/decay_widths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "entrance/entrance_state.h"
#include "entrance_fixture.h"
#include "physics/level_density.h"
#include "physics/masses.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/text.h"

namespace {

using namespace zov;
using entrance::Decay_Width_Values;
using entrance::Decay_Widths;
using entrance::Width_Variant;
using zov_test::Entrance_Test;

TEST(Fission_Pairing, Factor_Near_The_Barrier) {
    const float A = 236.0f;
    const float g = 24.0f / std::sqrt(A);
    struct Case {
        int parity;
        float x, factor;
    };
    // For parity 2 the factor climbs linearly from 0.1 at x = 0 to 1 at x = g, so halfway it is
    // 0.1 + 0.9 * 0.5 = 0.55. For parity 1 it climbs from 0.5 to 1 over half that distance, giving
    // 0.75 at g / 4. For parity 0 it is 1 on both sides of the barrier. Outside the ramp the end
    // values hold.
    const Case cases[] = {
        {2, -3.0f, 0.1f}, {2, 0.0f, 0.1f},  {2, 0.5f * g, 0.55f},  {2, g, 1.0f},        {2, 5.0f, 1.0f},
        {1, -3.0f, 0.5f}, {1, 0.0f, 0.5f},  {1, 0.25f * g, 0.75f}, {1, 0.5f * g, 1.0f}, {1, 0.9f * g, 1.0f},
        {1, 5.0f, 1.0f},  {0, -3.0f, 1.0f}, {0, 0.5f * g, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(entrance::Fission_Pairing_Factor(c.parity, c.x, A), c.factor)
            << c.parity << " " << c.x;
    }
}

TEST_F(Entrance_Test, Neutron_Width_Opens_Above_Separation_And_Rotational_Energy) {
    // 236U (daughter 235U, odd N): the width opens right above S_n + E_rot.
    const float S_n = physics::Mass_GS(92, 235) - physics::Mass_GS(92, 236);
    const float J = 4.0f;
    // Rotational energy of a rigid body, J(J+1) over twice the moment of inertia; for J = 4 this
    // is 10 / J_Rigid.
    const float E_rot = J * (J + 1) / (2.0f * physics::J_Rigid(92, 236));
    EXPECT_EQ(Decay_Widths(92, 236, S_n + E_rot - 0.01f, J, Width_Variant::Table).GN, 0.0f);
    EXPECT_GT(Decay_Widths(92, 236, S_n + E_rot + 0.05f, J, Width_Variant::Table).GN, 0.0f);

    // 235U (daughter 234U, even-even): no width below the pairing gap 24/sqrt(234).
    const float S_n5 = physics::Mass_GS(92, 234) - physics::Mass_GS(92, 235);
    // About 1.57 MeV. The spin is 0 in the two calls below, so no rotational energy shifts the
    // threshold and the points 0.02 MeV to either side bracket the gap alone.
    const float gap = 24.0f / std::sqrt(234.0f);
    EXPECT_EQ(Decay_Widths(92, 235, S_n5 + gap - 0.02f, 0, Width_Variant::Table).GN, 0.0f);
    EXPECT_GT(Decay_Widths(92, 235, S_n5 + gap + 0.02f, 0, Width_Variant::Table).GN, 0.0f);
}

TEST_F(Entrance_Test, Widths_Stay_Finite_Up_To_120_MeV) {
    for (Width_Variant v : {Width_Variant::Table, Width_Variant::Cascade}) {
        for (float E : {20.0f, 60.0f, 100.0f, 120.0f}) {
            const Decay_Width_Values w = Decay_Widths(92, 236, E, 10.0f, v, true);
            for (float x : {w.GN, w.GP, w.GF, w.Ggamma})
                EXPECT_TRUE(std::isfinite(x) && x > 0.0f) << E << " " << x;
            if (v == Width_Variant::Cascade) {
                EXPECT_TRUE(std::isfinite(w.G_pc) && w.G_pc > 0.0f) << E;
            }
            const float S = w.Ggamma + w.GF + w.G_part;
            // G_part already contains GP and G_pc, so S is the full sum of widths. The share of
            // protons and pre-compound particles has to be added by hand to reach 1. P_pc can't
            // serve for that, since it is relative to G_part and not to S.
            EXPECT_NEAR(w.Pfis + w.PN + w.Pgamma + (w.GP + w.G_pc) / S, 1.0f, 1e-6f) << E;
        }
    }
}

TEST_F(Entrance_Test, Probabilities_Are_Zero_Without_Any_Width) {
    // Far below every threshold and barrier of a light nucleus no width is left in single
    // precision; the probabilities are 0, not NaN.
    const Decay_Width_Values w = Decay_Widths(40, 90, -50.0f, 0, Width_Variant::Table);
    EXPECT_EQ(w.GN, 0.0f);
    EXPECT_EQ(w.GP, 0.0f);
    // When all widths vanish, a bare quotient would be 0 / 0, which is NaN and would spread
    // through later arithmetic.
    for (float p : {w.Pfis, w.PN, w.Pgamma}) EXPECT_FALSE(std::isnan(p));
}

TEST_F(Entrance_Test, Cascade_Variant_Adds_Pre_Compound_Emission) {
    const float S_n = physics::Mass_GS(92, 235) - physics::Mass_GS(92, 236);
    // Without the pre-compound phase, or within 2 MeV of the separation energy: no width.
    EXPECT_EQ(Decay_Widths(92, 236, 15.0f, 5, Width_Variant::Cascade, false).G_pc, 0.0f);
    // At 1.9 MeV above separation the neutron channel is open but the pre-compound one is still
    // shut. The phase must not be reported as over here: that flag belongs to the case further
    // down, where G_part itself is 0.
    const Decay_Width_Values near = Decay_Widths(92, 236, S_n + 1.9f, 5, Width_Variant::Cascade, true);
    EXPECT_GT(near.GN, 0.0f);
    EXPECT_EQ(near.G_pc, 0.0f);
    EXPECT_EQ(near.P_pc, 0.0f);
    EXPECT_FALSE(near.Precompound_Over);

    const Decay_Width_Values w = Decay_Widths(92, 236, 15.0f, 5, Width_Variant::Cascade, true);
    EXPECT_GT(w.G_pc, 0.0f);
    EXPECT_FLOAT_EQ(w.G_part, w.GN + w.GP + w.G_pc);
    EXPECT_FLOAT_EQ(w.P_pc, w.G_pc / w.G_part);
    EXPECT_EQ(Decay_Widths(92, 236, 15.0f, 5, Width_Variant::Table).G_pc, 0.0f);
    // Near the barriers the cascade's transmissions, without the 0.25 MeV shift, let more through.
    const Decay_Width_Values c6 = Decay_Widths(92, 236, 6.0f, 0, Width_Variant::Cascade);
    const Decay_Width_Values t6 = Decay_Widths(92, 236, 6.0f, 0, Width_Variant::Table);
    // GAmod and GBmod run opposite to the fission width: the variant with the smaller values has
    // the larger GF.
    EXPECT_LT(c6.GAmod, t6.GAmod);
    EXPECT_LT(c6.GBmod, t6.GBmod);
    EXPECT_GT(c6.GF, t6.GF);

    // Below the separation energy no particle width is left: the phase ends.
    const Decay_Width_Values low = Decay_Widths(92, 236, S_n - 1.0f, 0, Width_Variant::Cascade, true);
    EXPECT_EQ(low.G_part, 0.0f);
    EXPECT_TRUE(low.Precompound_Over);
}

TEST_F(Entrance_Test, Cached_Terms_Give_The_Same_Widths) {
    // The nuclei a cascade of 236U visits, in an order that makes cache entries collide.
    struct Point {
        float Z, A, E, J;
    };
    std::vector<Point> points;
    for (int k = 0; k < 60; ++k) {
        // Z and A repeat after 21 points while energy and spin differ, so a nucleus comes back
        // with terms in the cache that were stored at another energy. Example: k = 5 gives Z = 91,
        // A = 231, E = 8.65, J = 5, and k = 26 gives the same nucleus with E = 23.98, J = 8.
        points.push_back({92.0f - static_cast<float>(k % 3 == 2), 236.0f - static_cast<float>(k % 7),
                          5.0f + 0.73f * static_cast<float>(k), static_cast<float>(k % 9)});
    }
    for (Width_Variant v : {Width_Variant::Table, Width_Variant::Cascade}) {
        std::vector<Decay_Width_Values> cold, warm;
        for (const Point& p : points) {
            // Emptied before each point, so no cold value can rest on an earlier one; the warm
            // pass below empties it just once and lets entries build up and displace each other.
            entrance::Clear_Width_Cache();
            cold.push_back(Decay_Widths(p.Z, p.A, p.E, p.J, v, true));
        }
        entrance::Clear_Width_Cache();
        for (const Point& p : points) warm.push_back(Decay_Widths(p.Z, p.A, p.E, p.J, v, true));
        for (size_t i = 0; i < points.size(); ++i) {
            // Compares bytes, not values within a tolerance: even 0.0 against -0.0 would fail. The
            // cache may save time but must not change a single bit.
            EXPECT_EQ(std::memcmp(&cold[i], &warm[i], sizeof(Decay_Width_Values)), 0) << i;
        }
    }
}

// ---------------------------------------------------------------- first-chance tables

std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> f;
    size_t p = 0;
    while (p < row.size()) {
        while (p < row.size() && row[p] == ' ') ++p;
        const size_t s = p;
        while (p < row.size() && row[p] != ' ') ++p;
        // Blanks at the end of a row leave p equal to s, so they add no empty field.
        if (p > s) f.push_back(row.substr(s, p - s));
    }
    return f;
}

TEST_F(Entrance_Test, Pfis_Files_Hold_Blocks_Of_773_Lines_And_Grow_By_Appending) {
    run::Run.Z_CN = 92;
    run::Run.A_CN = 236;
    run::Run.Run_Name = "ZOV_92_236";
    run::Run.Fnum_Out = 0;
    // A spin other than 0 is needed for the .pfis2 file to be written as well.
    entrance::Entrance.Spin_CN = 5.281053f;
    entrance::First_Chance_Tables();
    entrance::First_Chance_Tables();
    EXPECT_EQ(run::Run.Fnum_Out, 0);  // the results file's number is not taken
    for (int k = 1; k <= 255; ++k) EXPECT_FALSE(platform::File_Is_Open(k));

    const auto lines = zov_test::Lines_Of(zov_test::Slurp("tmp/ZOV_92_236.pfis"));
    // One block is 11 head lines (0 to 10), 761 rows (11 to 771) and a closing line with one blank
    // (772).
    ASSERT_EQ(lines.size(), 2u * 773u);
    for (size_t b : {0u, 773u}) {
        EXPECT_EQ(lines[b], "Calculation of fission probability for first-chance fission");
        EXPECT_EQ(lines[b + 1], "* as a function of excitation energy");
        EXPECT_EQ(lines[b + 2], std::string(50, '*'));
        EXPECT_EQ(lines[b + 3].rfind("* Output written on ", 0), 0u);
        EXPECT_EQ(lines[b + 3].size(), std::string("* Output written on dd.mm.yyyy, hh:mm:ss").size());
        EXPECT_EQ(lines[b + 4], "* Calculation for the nucleus Z =   92 , A =  236");
        EXPECT_EQ(lines[b + 5], "* Spin = 5.281053");
        EXPECT_EQ(lines[b + 8], "X: EC$N$ / MeV");
        EXPECT_EQ(lines[b + 9], "Y: Pf$i$s$");
        EXPECT_EQ(lines[b + 11].rfind(" 92  236  4  5.281053 ", 0), 0u) << lines[b + 11];
        // Energies start at 4, and 760 steps of 0.1 would end at exactly 80. The expected text
        // keeps the rounding error of the program's own arithmetic, so computing the energy in
        // another way can break this line.
        EXPECT_EQ(Fields(lines[b + 771])[2], "79.99936");
        EXPECT_EQ(lines[b + 772], " ");
    }
    // Each row: 15 items, each followed by a blank, two blanks after af/an.
    for (size_t r = 11; r < 772; ++r) {
        const std::string& row = lines[r];
        const auto f = Fields(row);
        ASSERT_EQ(f.size(), 15u) << row;
        EXPECT_EQ(row.back(), ' ');
        const std::string af_an = " " + f[11] + "  ";
        // A number that is not negative carries a blank in place of its sign, so three blanks
        // separate the two fields; before a minus sign there are two.
        EXPECT_NE(row.find(af_an + (f[12][0] == '-' ? "" : " ") + f[12]), std::string::npos) << row;
        // The probabilities are those of the widths in the row.
        const double S = support::Val(f[4]) + support::Val(f[5]) + support::Val(f[6]) + support::Val(f[7]);
        // Field 6 is the fission width and field 8 its probability; the tolerance allows for the
        // digits lost in printing.
        EXPECT_NEAR(support::Val(f[8]), support::Val(f[6]) / S, 1e-5) << row;
    }

    const auto lines2 = zov_test::Lines_Of(zov_test::Slurp("tmp/ZOV_92_236.pfis2"));
    ASSERT_EQ(lines2.size(), 2u * 773u);
    EXPECT_EQ(lines2[5], "* Statistical spin distributions with L_rms = 5.281053");
    EXPECT_EQ(lines2[7], "* Z_left    A_left     E_left   Pfis    PN    Pgamma");
    EXPECT_EQ(lines2[9], "Y: Probabilities");
    EXPECT_EQ(lines2[10], "H:  N   N   X    Y(Pfis),LTB1   Y(PN),LT1  Y(Pgamma),LTR1");
    for (size_t r = 11; r < 772; ++r) {
        const auto f = Fields(lines2[r]);
        ASSERT_EQ(f.size(), 6u) << lines2[r];
        EXPECT_EQ(f[0], "92");
        // In this file the three columns alone must add up to 1, to within a few units of single
        // precision.
        EXPECT_NEAR(support::Val(f[3]) + support::Val(f[4]) + support::Val(f[5]), 1.0, 3e-7) << lines2[r];
    }
}

TEST_F(Entrance_Test, Without_Spin_Only_The_Pfis_File_Is_Written) {
    run::Run.Z_CN = 94;
    run::Run.A_CN = 240;
    run::Run.Run_Name = "ZOV_94_240";
    entrance::Entrance.Spin_CN = 0.0f;
    entrance::First_Chance_Tables();
    EXPECT_FALSE(std::filesystem::exists("tmp/ZOV_94_240.pfis2"));
    const auto lines = zov_test::Lines_Of(zov_test::Slurp("tmp/ZOV_94_240.pfis"));
    ASSERT_EQ(lines.size(), 773u);
    EXPECT_EQ(lines[5], "* Spin = 0");
    EXPECT_EQ(lines[11].rfind(" 94  240  4  0 ", 0), 0u) << lines[11];
}

TEST_F(Entrance_Test, Pfis_File_That_Cannot_Be_Written_Stops_The_Program) {
    run::Run.Z_CN = 92;
    run::Run.A_CN = 236;
    run::Run.Run_Name = "ZOV_92_236";
    // This remove deletes a directory only when it is empty and throws otherwise, so nothing may
    // be written to tmp before this point. Without the folder the table file can't be created.
    std::filesystem::remove("tmp");
    EXPECT_EQ(zov_test::Stop_Status([] { entrance::First_Chance_Tables(); }), 1);
    EXPECT_NE(Out().find("<E> Cannot write file tmp/ZOV_92_236.pfis."), std::string::npos);
}

}  // namespace
