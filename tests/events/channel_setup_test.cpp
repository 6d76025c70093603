// The three set-up stages of a bin: channel geometry, potential and yields, sampling tables.
#include "events/channel_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "../test_files.h"
#include "events_fixture.h"
#include "support/line_writer.h"

namespace {

using zov_test::Count_Of;

using namespace zov::events;
using zov::analyzers::Arr;
using zov::params::Par;
zov::run::Run_State& St = zov::run::Run;
using zov::support::Text_Of;
using Table = zov::support::Bounded_array<float>;

using Channel_Setup_Test = events_test::Events_Test;

void Set_Up_Bin() {
    Channel_Geometry();
    Potential_And_Yields();
    Sampling_Tables();
}

// Calls f(i, j, k) for every element of a three-dimensional table.
void For_Each_3(const Table& t, const std::function<void(int64_t, int64_t, int64_t)>& f) {
    for (int64_t i = t.LBound(1); i <= t.UBound(1); ++i)
        for (int64_t j = t.LBound(2); j <= t.UBound(2); ++j)
            for (int64_t k = t.LBound(3); k <= t.UBound(3); ++k) f(i, j, k);
}

TEST_F(Channel_Setup_Test, Uranium_236_Positions_Limit_And_Event_Weight) {
    Bin_Of(92, 236, 2.0f);
    Channel_Geometry();
    const Channel_Setup& S = zov::events::Setup;
    EXPECT_EQ(Text_Of(S.ZC_Mode_0), "46");
    EXPECT_EQ(Text_Of(S.ZC_Mode_1), "51.44475");
    EXPECT_EQ(Text_Of(S.ZC_Mode_2), "54.04475");
    EXPECT_EQ(Text_Of(S.ZC_Mode_3), "59.3999");
    EXPECT_EQ(Text_Of(S.ZC_Mode_4), "84");
    EXPECT_EQ(Text_Of(S.ZC_Mode_5), "40.38706");
    EXPECT_EQ(Text_Of(S.E_hot_thresh), "57.03096");
    EXPECT_EQ(S.N_fis, 144);
    Potential_And_Yields();
    Sampling_Tables();
    EXPECT_EQ(Text_Of(S.W_Event), "0.001");
    for (int64_t Z = 10; Z <= 82; ++Z) {
        // The heavy row of S1 is fixed; S4 has a spherical partner without deformation energy.
        EXPECT_EQ(Arr.Beta(1, 2, Z), 0.208f) << Z;
        EXPECT_EQ(Arr.Beta(4, 2, Z), 0.0f) << Z;
        EXPECT_EQ(Arr.Edefo(4, 2, Z), 0.0f) << Z;
        EXPECT_EQ(Arr.Beta(6, 1, Z), 0.208f) << Z;
    }
}

// The channels of well-measured systems, with the program's masses and barriers: the standard
// channels carry nearly all of the yield, the symmetric channel is weak at low energy, and the
// mean heavy masses of S1 and S2 lie near the measured peaks (about 134 and 140 to 143).
TEST_F(Channel_Setup_Test, Channels_Of_Well_Known_Systems_Are_Plausible) {
    struct Case {
        const char* what;
        int64_t Z, A;
        float E;
        float S1_min, S1_max, S2_min, S2_max, SL_max, AC2_min, AC2_max;
    };
    for (const Case c :
         {Case{"U-235 thermal", 92, 236, 6.545532f, 0.15f, 0.35f, 0.60f, 0.85f, 0.005f, 138, 142},
          Case{"Pu-239 thermal", 94, 240, 6.53418f, 0.15f, 0.35f, 0.60f, 0.80f, 0.01f, 138, 142},
          Case{"Pu-240 SF", 94, 240, 0.0f, 0.15f, 0.35f, 0.60f, 0.85f, 0.001f, 138, 142},
          Case{"Cf-252 SF", 98, 252, 0.0f, 0.0f, 0.20f, 0.80f, 0.95f, 0.001f, 141, 145}}) {
        SCOPED_TRACE(c.what);
        Bin_Of(c.Z, c.A, c.E);
        Set_Up_Bin();
        const Channel_Setup& S = zov::events::Setup;
        EXPECT_GE(S.Yield_Mode_1, c.S1_min);
        EXPECT_LE(S.Yield_Mode_1, c.S1_max);
        EXPECT_GE(S.Yield_Mode_2, c.S2_min);
        EXPECT_LE(S.Yield_Mode_2, c.S2_max);
        EXPECT_LT(S.Yield_Mode_0, c.SL_max);
        EXPECT_GT(S.Yield_Mode_1 + S.Yield_Mode_2 + S.Yield_Mode_3, 0.99f);
        if (c.S1_min > 0.0f) {
            EXPECT_GT(S.AC_Mode_1, 132.0f);
            EXPECT_LT(S.AC_Mode_1, 136.0f);
        }
        EXPECT_GT(S.AC_Mode_2, c.AC2_min);
        EXPECT_LT(S.AC_Mode_2, c.AC2_max);
        // S1 is the narrower of the two standard channels.
        EXPECT_LT(S.SigA_Mode_1, S.SigA_Mode_2);
    }
    // The fission barrier of 236U is the outer saddle of the compound-nucleus report (5.79 MeV).
    Bin_Of(92, 236, 6.545532f);
    Set_Up_Bin();
    EXPECT_NEAR(zov::events::Setup.R_E_exc_Eb, 6.545532f - 5.79f, 0.006f);
}

// Over a spread of nuclei and energies: the yields are a distribution, S1/S11 and S2/S22
// exclude each other, all channels share one polarisation width, S5 exists only up to A 219.
TEST_F(Channel_Setup_Test, Yields_Are_A_Distribution_Over_The_Channels) {
    struct Case {
        int64_t Z, A;
        float E;
    };
    for (const Case c : {Case{92, 236, 2.0f}, Case{92, 236, 6.5f}, Case{90, 228, 10.0f}, Case{98, 252, 0.0f},
                         Case{94, 240, 20.0f}, Case{82, 200, 25.0f}, Case{80, 180, 15.0f}}) {
        SCOPED_TRACE(std::to_string(c.Z) + "/" + std::to_string(c.A) + " at " + std::to_string(c.E));
        Bin_Of(c.Z, c.A, c.E);
        Set_Up_Bin();
        const Channel_Setup& S = zov::events::Setup;
        double sum = 0;
        for (Field y : Yield_Mode) {
            EXPECT_GE(S.*y, 0.0f);
            sum += S.*y;
        }
        EXPECT_NEAR(sum, 1.0, 1e-6);
        EXPECT_FALSE(S.Yields_Vanish);
        EXPECT_EQ(S.Yield_Mode_1 * S.Yield_Mode_11, 0.0f);
        EXPECT_EQ(S.Yield_Mode_2 * S.Yield_Mode_22, 0.0f);
        for (Field w : Sigpol_Mode) EXPECT_EQ(S.*w, S.Sigpol_Mode_0);
        if (c.A > 219) {
            EXPECT_EQ(S.B_S5, 9999.0f);
            EXPECT_LT(S.E_Exc_S5, -9000.0f);
            EXPECT_EQ(S.Yield_Mode_5, 0.0f);
        } else {
            EXPECT_LT(S.B_S5, 9999.0f);
        }
        // No channel is wider in mass than the symmetric one.
        for (Field w : SigA_Mode) EXPECT_LE(S.*w, S.SigA_Mode_0);
        EXPECT_EQ(S.W_Event, float(double(S.Yield_Mode_sel * 100.0f) / 100000.0));
    }
}

// Every table entry the set-up writes differs from a sentinel, every other one keeps it.
TEST_F(Channel_Setup_Test, Set_Up_Writes_Only_Its_Ranges) {
    const float mark = -777.0f;
    for (Table* t : {&Arr.Beta, &Arr.Edefo, &Arr.Zmean, &Arr.Zshift, &Arr.Temp, &Arr.TempFF, &Arr.Eshell,
                     &Arr.PEOZ, &Arr.PEON, &Arr.EPART, &Arr.SpinRMSNZ, &Arr.EMpot})
        t->Fill(mark);
    Bin_Of(92, 236, 6.5f);
    Set_Up_Bin();

    auto check = [&](const char* name, const Table& t,
                     const std::function<bool(int64_t, int64_t, int64_t)>& in) {
        int64_t wrong = 0;
        For_Each_3(t, [&](int64_t i, int64_t j, int64_t k) {
            if (in(i, j, k) == (t(i, j, k) == mark)) ++wrong;
        });
        EXPECT_EQ(wrong, 0) << name;
    };
    auto Z_range = [](int64_t, int64_t, int64_t Z) { return Z >= 10 && Z <= 82; };
    auto A_range = [](int64_t, int64_t, int64_t A) { return A >= 10 && A <= 226; };
    auto A_all = [](int64_t, int64_t, int64_t A) { return A >= 1 && A <= 235; };
    auto A_pairs = [](int64_t, int64_t, int64_t A) { return A >= 40 && A <= 196; };
    check("Beta", Arr.Beta, Z_range);
    check("Edefo", Arr.Edefo, Z_range);
    check("Zmean", Arr.Zmean, A_range);
    check("Zshift", Arr.Zshift, A_range);
    check("Eshell", Arr.Eshell, A_all);
    check("Temp", Arr.Temp, A_all);
    check("TempFF", Arr.TempFF, A_all);
    check("PEOZ", Arr.PEOZ, A_pairs);
    check("PEON", Arr.PEON, A_pairs);
    check("EPART", Arr.EPART, A_pairs);

    int64_t wrong = 0;
    const Table& J = Arr.SpinRMSNZ;
    for (int64_t m = 0; m <= 7; ++m)
        for (int64_t f = 1; f <= 2; ++f)
            for (int64_t N = 1; N <= 200; ++N)
                for (int64_t Z = 1; Z <= 150; ++Z) {
                    const int64_t Ac = int64_t(std::floor(236.0f * float(Z) / 92.0f));
                    const int64_t A = N + Z;
                    const bool in = Z >= 10 && Z <= 82 && A >= Ac - 15 && A <= Ac + 15 && N > 9;
                    if (in == (J(m, f, N, Z) == mark)) ++wrong;
                }
    EXPECT_EQ(wrong, 0) << "SpinRMSNZ";

    wrong = 0;
    for (int64_t k = 0; k <= 7; ++k)
        for (int64_t Z = 0; Z <= 150; ++Z)
            if ((Z >= 20 && Z <= 72) == (Arr.EMpot(k, Z) == mark)) ++wrong;
    EXPECT_EQ(wrong, 0) << "EMpot";
    EXPECT_EQ(Console_Text(), "");
}

// A nucleus at the edge of the supported region reaches past the tables: what lies outside
// is not written, with one warning per table and calculation.
TEST_F(Channel_Setup_Test, Heaviest_Nucleus_Stays_Within_The_Tables) {
    Bin_Of(120, 384, 6.5f);
    Set_Up_Bin();
    Frame.Eexc_Bin = 7.5f;
    Set_Up_Bin();
    std::string out = Console_Text();
    for (const char* name : {"Zmean", "Zshift", "Eshell", "Temp", "TempFF", "SpinRMSNZ"}) {
        EXPECT_EQ(Count_Of(out, std::string("<W> Index outside the bounds of array ") + name +
                                    "; value not added.\n"),
                  1u)
            << name;
    }
    EXPECT_EQ(Count_Of(out, "<W> Index outside"), 6u) << out;
    // The entries inside the bounds are there.
    EXPECT_GT(Arr.Temp(1, 2, 350), 0.0f);
    EXPECT_NE(Arr.Zmean(0, 1, 350), 0.0f);
    EXPECT_GT(Arr.SpinRMSNZ(2, 2, 200, 91), 0.0f);
    // A new calculation warns again.
    zov::analyzers::Reset_Calculation_Arrays();
    Set_Up_Bin();
    EXPECT_EQ(Count_Of(Console_Text(), "<W> Index outside"), 6u);
}

// Positions that absurd parameters move far outside the tables, or make NaN, are read as 0.
TEST_F(Channel_Setup_Test, Reads_Outside_The_Tables_Give_0) {
    for (float zpol : {1.0e9f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(zpol);
        Par.ZPOL1 = zpol;
        Bin_Of(92, 236, 6.5f);
        Set_Up_Bin();
        // Channel 0 does not see ZPOL1.
        EXPECT_TRUE(std::isfinite(Arr.Zmean(0, 1, 100)));
        EXPECT_TRUE(std::isfinite(zov::events::Setup.AC_Mode_0));
    }
}

// The mass centre of a channel reads its own row of Zshift: row 1 for channel 4, row 2 else.
TEST_F(Channel_Setup_Test, Mass_Centres_Follow_The_Polarisation_Row) {
    Bin_Of(92, 236, 0.0f);
    Channel_Setup& S = zov::events::Setup;
    for (int k = 0; k <= 5; ++k) S.*ZC_Mode[k] = 40.0f + float(k);
    for (int64_t k = 0; k <= 5; ++k) {
        for (int64_t A = 0; A <= 350; ++A) {
            Arr.Zshift(k, 1, A) = 1.0f;
            Arr.Zshift(k, 2, A) = 0.5f;
        }
    }
    Mass_Centres();
    for (int k = 0; k <= 5; ++k) {
        const float s = (k == 4) ? 1.0f : 0.5f;
        const float ZC = 40.0f + float(k);
        EXPECT_EQ(S.*AC_Mode[k], 236.0f * (ZC - s) / 92.0f) << k;
        EXPECT_EQ(S.*NC_Mode[k], S.*AC_Mode[k] - ZC) << k;
    }
}

// Even-odd strengths: a pair A1 + A2 is made once (A1 <= A2) and mirrored; for an odd number
// the partner's asymmetry term has the opposite sign; EOScale 0 removes them.
TEST_F(Channel_Setup_Test, Even_Odd_Tables) {
    struct Case {
        int64_t Z, A;
        float eo;
    };
    for (const Case c :
         {Case{92, 236, 1.0f}, Case{93, 237, 1.0f}, Case{92, 237, 1.0f}, Case{92, 236, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.Z) + "/" + std::to_string(c.A) + " EOScale " + std::to_string(c.eo));
        St.EOScale = c.eo;
        Bin_Of(c.Z, c.A, 6.5f);
        Set_Up_Bin();
        const bool Z_odd = c.Z % 2 != 0;
        const bool N_odd = (c.A - c.Z) % 2 != 0;
        for (int64_t m = 0; m <= 7; ++m) {
            for (int64_t A1 = 40; A1 <= c.A - 40; ++A1) {
                const int64_t A2 = c.A - A1;
                for (const Table* t : {&Arr.PEOZ, &Arr.PEON}) {
                    const bool odd = (t == &Arr.PEOZ) ? Z_odd : N_odd;
                    if (c.eo == 0.0f) {
                        ASSERT_EQ((*t)(m, 1, A1), 0.0f);
                        ASSERT_EQ((*t)(m, 2, A2), 0.0f);
                    } else if (A1 > A2) {
                        // Fragment 1 of mass A1 is the partner of fragment 1 of mass A2.
                        ASSERT_EQ((*t)(m, 1, A1), (*t)(m, 2, A1)) << m << " " << A1;
                    } else if (odd) {
                        ASSERT_GE((*t)(m, 1, A1), 0.0f);
                        ASSERT_EQ((*t)(m, 2, A2), -(*t)(m, 1, A1)) << m << " " << A1;
                    } else {
                        ASSERT_EQ((*t)(m, 2, A2), (*t)(m, 1, A1)) << m << " " << A1;
                    }
                }
            }
        }
    }
}

// Intrinsic energy: an even-even nucleus just above a channel's barrier keeps it in E_gap;
// the energy sorting gives the hotter light fragment less than its mass share at low energy,
// the mass share at high energy, and the fragments share the channel's whole energy.
TEST_F(Channel_Setup_Test, Intrinsic_Energy_Gap_And_Sorting) {
    Bin_Of(92, 236, 6.5f);
    Set_Up_Bin();
    const Channel_Setup& S = zov::events::Setup;
    const float limit = 28.0f / std::sqrt(236.0f);
    int gaps = 0;
    for (int m = 0; m <= 7; ++m) {
        const float E = S.*E_Exc[m] - Frame.Erot_CN;
        const bool gap = E > 0.0f && E < limit;
        EXPECT_EQ(S.E_gap[size_t(m)], gap ? E : 0.0f) << m;
        gaps += gap;
    }
    EXPECT_EQ(gaps, 2);  // S1 and S2 are just above their barriers here
    Bin_Of(93, 237, 6.5f);
    Set_Up_Bin();
    for (int m = 0; m <= 7; ++m) EXPECT_EQ(S.E_gap[size_t(m)], 0.0f) << m;

    enum Regime { Sorted, Between, Mass };
    for (const auto& [Eexc, regime] : {std::pair{2.0f, Sorted}, {21.0f, Between}, {40.0f, Mass}}) {
        SCOPED_TRACE(Eexc);
        Bin_Of(92, 236, Eexc);
        Set_Up_Bin();
        const float E = S.EINTR_Scission;  // channel 2
        const float light = Arr.EPART(2, 1, 96);
        const float heavy = Arr.EPART(2, 2, 140);
        EXPECT_NEAR(light + heavy, E, 1e-5f * E);
        const float mass_share = E * 96.0f / 236.0f;
        const float X = Par.Esort_extend;
        switch (regime) {
            case Sorted:
                ASSERT_LT(E, 13.0f * X);
                EXPECT_LT(light, 0.5f * mass_share);
                break;
            case Between:
                ASSERT_GT(E, 13.0f * X);
                ASSERT_LT(E, 20.0f * X);
                EXPECT_GT(light, 0.0f);
                EXPECT_LT(light, mass_share);
                break;
            case Mass:
                ASSERT_GT(E, 20.0f * X);
                EXPECT_EQ(light, mass_share);
                break;
        }
    }
}

// The compound nucleus's spin adds to every fragment's rms spin.
TEST_F(Channel_Setup_Test, Compound_Spin_Raises_Fragment_Spins) {
    Bin_Of(92, 236, 6.5f);
    Set_Up_Bin();
    const Table cold = Arr.SpinRMSNZ;
    zov::entrance::Entrance.Spin_CN = 20.0f;
    Set_Up_Bin();
    for (int64_t m = 0; m <= 7; ++m) {
        EXPECT_GT(Arr.SpinRMSNZ(m, 1, 58, 40), cold(m, 1, 58, 40)) << m;
        EXPECT_GT(Arr.SpinRMSNZ(m, 2, 86, 54), cold(m, 2, 86, 54)) << m;
    }
}

TEST_F(Channel_Setup_Test, Selected_Channel) {
    struct Case {
        int64_t selected;
        Field expected;  // nullptr: all channels, weight 1
    };
    for (const Case c :
         {Case{-1, nullptr}, Case{2, &Channel_Setup::Yield_Mode_2}, Case{6, &Channel_Setup::Yield_Mode_11}}) {
        SCOPED_TRACE(c.selected);
        St.I_Mode_selected = c.selected;
        Bin_Of(92, 236, 2.0f);
        Set_Up_Bin();
        const Channel_Setup& S = zov::events::Setup;
        const float sel = c.expected ? S.*c.expected : 1.0f;
        EXPECT_EQ(S.Yield_Mode_sel, sel);
        EXPECT_EQ(S.W_Event, float(double(sel * 100.0f) / 100000.0));
        const std::string out = Console_Text();
        if (c.selected == 6) {
            // S1 is the stronger of S1 and S11 here: the selected S11 has no yield.
            EXPECT_EQ(S.Yield_Mode_11, 0.0f);
            EXPECT_EQ(out,
                      "<I> Yield of the selected fission mode too low.\n    No calculation performed.\n");
        } else {
            EXPECT_EQ(out, "");
        }
    }
}

// Yields that sum to 0 or to no finite number are all 0 and the bin's events are skipped.
TEST_F(Channel_Setup_Test, Vanishing_Yields) {
    struct Case {
        const char* what;
        float Eexc;
        float T_low;
    };
    for (const Case c : {Case{"all below threshold", -20.0f, 0.001f}, Case{"overflow", 4000.0f, 0.3f}}) {
        SCOPED_TRACE(c.what);
        for (float* T : {&Par.T_low_SL, &Par.T_low_S1, &Par.T_low_S2, &Par.T_low_S3, &Par.T_low_S4,
                         &Par.T_low_S5, &Par.T_low_S11, &Par.T_low_S22})
            *T = c.T_low;
        Bin_Of(92, 236, c.Eexc);
        Channel_Geometry();
        Potential_And_Yields();
        const Channel_Setup& S = zov::events::Setup;
        EXPECT_TRUE(S.Yields_Vanish);
        for (Field y : Yield_Mode) EXPECT_EQ(S.*y, 0.0f);
        EXPECT_EQ(Console_Text(),
                  "<W> All fission-channel yields vanish in this bin; its events are skipped.\n");
    }
}

// The suppression of compact shapes: with it the factors fall below 1 and S2 gets its skew;
// without it all factors are 1 and there is no skew, whatever ran before.
TEST_F(Channel_Setup_Test, Compact_Shape_Suppression) {
    Par.R_SUPP_S2 = 7.0f;  // a value from a parameter file has no effect
    Bin_Of(92, 236, 6.5f);
    Set_Up_Bin();
    const Channel_Setup& S = zov::events::Setup;
    EXPECT_GT(S.S2_Skew, 0.0f);
    EXPECT_LT(S.R_SUPP_S0, 1.0f);
    EXPECT_LT(Par.R_SUPP_S1, 1.0f);
    EXPECT_EQ(Par.R_SUPP_S2, 1.0f);
    EXPECT_LT(Par.R_SUPP_S3, 1.0f);
    St.Supp_compact = false;
    Set_Up_Bin();
    EXPECT_EQ(S.S2_Skew, 0.0f);
    for (float f : {S.R_SUPP_S0, Par.R_SUPP_S1, Par.R_SUPP_S2, Par.R_SUPP_S3}) EXPECT_EQ(f, 1.0f);
}

// The potential map is made in the reference bin of a calculation only.
TEST_F(Channel_Setup_Test, Potential_Map_In_The_Reference_Bin_Only) {
    Bin_Of(92, 236, 6.5f);
    for (auto [row, n, p, bin] : {std::tuple{1, 0, 0, 5}, {2, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}}) {
        Frame.I_Espec_Row = row;
        Frame.N_pre_n = n;
        Frame.N_pre_p = p;
        Frame.I_Estar_Bin = bin;
        Set_Up_Bin();
        for (int64_t k = 0; k <= 7; ++k) ASSERT_EQ(Arr.EMpot(k, 46), 0.0f) << row << n << p << bin;
        ASSERT_EQ(Arr.EMpot(1, 30), 0.0f);
    }
    Frame = Calculation_Frame{};
    Bin_Of(92, 236, 6.5f);
    Set_Up_Bin();
    // The symmetric channel has its minimum at the symmetric charge.
    EXPECT_EQ(Arr.EMpot(0, 46), 0.0f);
    EXPECT_GT(Arr.EMpot(0, 40), 0.0f);
    for (int64_t k = 1; k <= 7; ++k) EXPECT_NE(Arr.EMpot(k, 40), 0.0f) << k;
}

}  // namespace
