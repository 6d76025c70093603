/*
 * Checks how a cascade of emitted particles is recorded and how a complete energy point turns such
 * cascades into fission chances. The first tests build a Cascade_Track by hand with Emit_Particle
 * and pass it to Record_Fission; the later ones run Set_Entrance_Channel through Point and then
 * Multi_Chance, which takes its excitation energy or table from there. Results are read from the
 * counters, grids and packed histories in Chances and from the emission spectra in accum, and are
 * compared with one another as well as with fixed numbers. Runs that depend on drawn values seed
 * the generator right before the call.
 */
#include "entrance/multi_chance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "entrance/entrance_channel.h"
#include "entrance/entrance_state.h"
#include "entrance_fixture.h"
#include "physics/barriers.h"
#include "run/run_state.h"
#include "support/numerics.h"
#include "support/random.h"

namespace {

using namespace zov;
using entrance::Cascade_Track;
using entrance::Chances;
using entrance::Entrance;
using entrance::Espec;
using zov_test::Entrance_Test;

// Prepares by hand the storage that Record_Fission needs when Multi_Chance has not run: the grid
// over neutrons, protons and energy bins of 0.1 MeV up to 100 MeV, and the history lists. Batch
// mode is on by default here, so a test that wants the first-chance tables has to turn it off.
struct Cascade_Test : Entrance_Test {
    void SetUp() override {
        Entrance_Test::SetUp();
        run::Run.Z_CN = 92;
        run::Run.A_CN = 236;
        run::Run.Batch_Mode = true;
        Chances.P_Chance_E.Redim({0, 10}, {0, 10}, {0, 1000});
        // Element 0 of these lists is a dummy, so that histories are numbered from 1 and a
        // prepared list counts 0. A list without it would count as -1.
        for (int L = 1; L <= entrance::Max_Stored_Loss; ++L) {
            Chances.En_multi_mem.Packed_Energies[L].assign(1, {});
            Chances.En_multi_mem.Key_Codes[L].assign(1, 0);
        }
    }
    // A track of 236U that emits the given particles (digit, kinetic energy) and then fissions
    // at excitation energy E.
    static Cascade_Track Track(std::initializer_list<std::pair<int, float>> particles, float E) {
        // Digits 1 and 2 stand for a pre-compound neutron and proton, 3 and 4 for an evaporated
        // neutron and proton. The helper lowers A and Z itself after each emission, and the energy
        // at fission is set last.
        Cascade_Track t;
        t.Z = 92;
        t.A = 236;
        for (auto [digit, e] : particles) {
            entrance::Emit_Particle(t, digit, e);
            t.A -= 1;
            if (digit == entrance::Digit_PC_Proton || digit == entrance::Digit_Evap_Proton) t.Z -= 1;
        }
        t.E = E;
        return t;
    }
    // Summing the whole spectrum shows that no count has landed in a channel other than the ones
    // checked singly.
    static double Sum(const accum::Acc_array& a) {
        double s = 0;
        for (int64_t i = a.LBound(); i <= a.UBound(); ++i) s += a(i);
        return s;
    }
};

TEST_F(Cascade_Test, Three_Evaporated_Neutrons) {
    // The key has ten octal digits, filled from the left in order of emission: 3 * 8^9 + 3 * 8^8 +
    // 3 * 8^7 = 459276288.
    const Cascade_Track t = Track({{3, 2.0f}, {3, 1.5f}, {3, 0.8f}}, 6.5f);
    EXPECT_EQ(t.Key_Code, 459276288u);  // octal 3330000000
    entrance::Record_Fission(t);
    // The indices are neutrons, protons and the energy at fission in tenths of MeV, so 6.5 MeV is
    // bin 65.
    EXPECT_EQ(Chances.P_Chance_E(3, 0, 65), 1.0f);
    EXPECT_EQ(Chances.N_Chance_Fis, 1);
    EXPECT_EQ(Chances.N_Chance_Emit, 1);
    const auto& m = Chances.En_multi_mem;
    ASSERT_EQ(entrance::History_Count(m, 3), 1);
    EXPECT_EQ(m.Key_Codes[3][1], 459276288u);
    EXPECT_EQ(m.Packed_Energies[3][1].low, 8605683777u);  // 65 + 20 2^10 + 15 2^20 + 8 2^30
    EXPECT_EQ(m.Packed_Energies[3][1].high, 0u);
    EXPECT_EQ(accum::Get_ENCN(2000), 1.0);
    EXPECT_EQ(accum::Get_ENCN(1500), 1.0);
    EXPECT_EQ(accum::Get_ENCN(800), 1.0);
    EXPECT_EQ(Sum(accum::Acc.ENCN), 3.0);
    EXPECT_EQ(Sum(accum::Acc.EPCN), 0.0);
}

TEST_F(Cascade_Test, Pre_Compound_Neutron_Then_Evaporated_Proton) {
    Cascade_Track t = Track({{1, 9.25f}, {4, 3.0f}}, 12.0f);
    // 1 * 8^9 + 4 * 8^8 = 134217728 + 67108864 = 201326592. The order of the digits keeps the
    // order of emission, which a count of neutrons and protons would lose.
    EXPECT_EQ(t.Key_Code, 201326592u);  // octal 1400000000
    EXPECT_EQ(support::Count_Protons(t.Key_Code), 1);
    t.E_gamma_last = 1.2345f;
    entrance::Record_Fission(t);
    EXPECT_EQ(Chances.P_Chance_E(1, 1, 120), 1.0f);
    // The spectra count in steps of 1 keV and keep 9250 exactly; only the packed history rounds to
    // tenths of MeV.
    EXPECT_EQ(accum::Get_ENCN(9250), 1.0);
    EXPECT_EQ(accum::Get_EPCN(3000), 1.0);
    // The gamma energy is binned in keV as well: 1.2345 MeV counts at 1234, not at 1235.
    EXPECT_EQ(accum::Get_EgammaCN(1234), 1.0);
    EXPECT_EQ(entrance::Packed_Field(Chances.En_multi_mem.Packed_Energies[2][1], 1),
              92);  // 9.25 MeV: half to even
    EXPECT_EQ(entrance::Packed_Field(Chances.En_multi_mem.Packed_Energies[2][1], 2), 30);
}

TEST_F(Cascade_Test, Fission_Energy_Bins_At_And_Beyond_The_Grid) {
    struct Case {
        float E;
        int64_t bin_counted;  // -1: not in P_Chance_E
        int64_t bin_stored;
    };
    // 100.04 MeV rounds to 1000, the last bin of the grid. 100.06 MeV rounds to 1001, which the
    // grid lacks but the 10-bit field of a history can hold; 110 MeV would be 1100 and is capped
    // at 1023.
    const Case cases[] = {{100.04f, 1000, 1000}, {100.06f, -1, 1001}, {110.0f, -1, 1023}, {150.0f, -1, 1023}};
    int64_t stored = 0;
    for (const Case& c : cases) {
        // Only the grid is emptied between the cases. The history lists keep growing, which is why
        // their count is compared with the running number and the newest entry is read with
        // back().
        Chances.P_Chance_E.Fill(0.0f);
        entrance::Record_Fission(Track({{3, 1.0f}}, c.E));
        ++stored;
        float total = 0;
        for (int64_t k = 0; k <= 1000; ++k) total += Chances.P_Chance_E(1, 0, k);
        if (c.bin_counted >= 0) {
            EXPECT_EQ(Chances.P_Chance_E(1, 0, c.bin_counted), 1.0f) << c.E;
        } else {
            EXPECT_EQ(total, 0.0f) << c.E;
        }
        const auto& m = Chances.En_multi_mem;
        ASSERT_EQ(entrance::History_Count(m, 1), stored) << c.E;
        EXPECT_EQ(entrance::Packed_Field(m.Packed_Energies[1].back(), 0), c.bin_stored) << c.E;
        EXPECT_EQ(entrance::Packed_Field(m.Packed_Energies[1].back(), 1), 10) << c.E;
    }
    // Fissions beyond the grid still count here, so the sum over the grid can be smaller than this
    // number.
    EXPECT_EQ(Chances.N_Chance_Fis, 4);
}

TEST_F(Cascade_Test, Particle_Beyond_102_MeV_Is_Stored_As_1023) {
    // 1023 in a field means 102.3 MeV or more: 102.4 and 104.0 MeV are capped to it, while 102.3
    // MeV reaches it by plain rounding.
    Cascade_Track t = Track({{3, 102.4f}, {2, 104.0f}, {3, 102.3f}}, 5.0f);
    EXPECT_EQ(t.E_tenth[1], 1023);
    EXPECT_EQ(t.E_tenth[2], 1023);
    EXPECT_EQ(t.E_tenth[3], 1023);
    // The cap applies to the packed tenths only; the energy in keV stays as it was.
    EXPECT_EQ(t.E_keV[1], 102400);
    // 102.4 and 104.0 MeV raise one message apiece, 102.3 MeV none.
    EXPECT_EQ(Out(),
              "<E> Pre-saddle neutron energy > 103 MeV! (n-spectrum overflow.)\n"
              "<E> Pre-saddle proton energy > 103 MeV! (p-spectrum overflow.)\n");
}

TEST_F(Cascade_Test, First_Chance_Fission_Stores_No_History) {
    Cascade_Track t = Track({}, 6.5f);
    t.Row = 2;
    run::Run.Emode = run::Emode_EM;
    // Sized by hand because Set_Entrance_Channel, which does this when it reads a table, is not
    // called here. The track's Row then selects the element that gets the fission.
    Chances.Espec_Nfis.Redim({0, 3});
    entrance::Record_Fission(t);
    EXPECT_EQ(Chances.N_Chance_Fis, 1);
    EXPECT_EQ(Chances.N_Chance_Emit, 0);
    EXPECT_EQ(Chances.P_Chance_E(0, 0, 65), 1.0f);
    EXPECT_EQ(Chances.Espec_Nfis(2), 1);
    for (int L = 1; L <= 6; ++L) EXPECT_EQ(entrance::History_Count(Chances.En_multi_mem, L), 0);
}

// ---------------------------------------------------------------- the energy point

void Point(int64_t emode, float energy, double fenhance) {
    // Set_Entrance_Channel must come before Multi_Chance, and a table option needs File_Espec1 set
    // before this call. The console is emptied last, so that the tests see only the text of
    // Multi_Chance.
    run::Run.Emode = emode;
    run::Run.Energy = energy;
    // The number of cascades grows with the square root of this factor: 1 gives 100000, 0.25 gives
    // 50000 and 1e-4 gives 1000.
    run::Run.Fenhance = fenhance;
    entrance::Set_Entrance_Channel();
    platform::Console_Use_Script({});
}

TEST_F(Cascade_Test, First_Chance_Options_Only_Set_Up) {
    for (int64_t emode : {run::Emode_FC, run::Emode_ES}) {
        zov_test::Put("in/E.in", "20 1\n");
        run::Run.File_Espec1 = "in/E.in";
        Point(emode, 20.0f, 0.25);
        // Values left over from an earlier point are planted here, after the entrance channel, to
        // show that Multi_Chance clears them even when it calculates nothing.
        accum::Add_ENCN(5, 1.0);
        analyzers::Arr.NNCN_sums(1) = 7.0;
        entrance::Multi_Chance();
        EXPECT_EQ(Out(), "") << emode;
        EXPECT_EQ(Chances.N_Cascades, 50000);
        EXPECT_EQ(Chances.Chance_Calc, 0);
        EXPECT_EQ(Chances.N_Chance_Fis, 0);
        EXPECT_EQ(Chances.P_Chance.UBound(1), 10);
        EXPECT_EQ(Chances.P_Chance.UBound(2), 10);
        EXPECT_EQ(Chances.P_Chance_E.UBound(3), 1000);
        for (size_t i = 0; i < Chances.P_Chance.Size(); ++i) EXPECT_EQ(Chances.P_Chance.Data()[i], 0.0f);
        for (int L = 1; L <= 6; ++L) {
            EXPECT_EQ(entrance::History_Count(Chances.En_multi_mem, L), 0);
            EXPECT_EQ(Chances.En_multi_mem.Key_Codes[L][0], 0u);
        }
        EXPECT_EQ(accum::Get_ENCN(5), 0.0);
        EXPECT_EQ(analyzers::Arr.NNCN_sums(1), 0.0);
    }
    // A factor of 0 counts as 1.
    Point(run::Emode_FC, 20.0f, 0.0);
    entrance::Multi_Chance();
    EXPECT_EQ(run::Run.Fenhance, 1.0);
    EXPECT_EQ(Chances.N_Cascades, 100000);
}

TEST_F(Cascade_Test, Below_The_Threshold_Nothing_Is_Calculated) {
    Point(run::Emode_GS, 2.0f, 1.0);
    entrance::Multi_Chance();
    // The threshold lies 3 MeV below the barrier but not under 1 MeV: a barrier of 3.5 MeV would
    // give 1, not 0.5.
    EXPECT_FLOAT_EQ(Chances.Eexc_min_multi, support::Max_S(physics::BFTF(5, 92, 236) - 3.0f, 1.0f));
    ASSERT_LT(Entrance.Eexc_CN, Chances.Eexc_min_multi);
    EXPECT_EQ(Out(), "");
    EXPECT_EQ(Chances.Chance_Calc, 0);
    EXPECT_EQ(Chances.N_Chance_Emit, 0);
}

TEST_F(Cascade_Test, Neutron_Induced_Fission_At_14_MeV_From_A_Fixed_Seed) {
    Point(run::Emode_EN, 14.0f, 1e-4);  // 1000 cascades
    // Seeded after Point, directly before the cascades, so that nothing else can shift the
    // sequence of draws.
    support::Seed_Rnd(4711);
    entrance::Multi_Chance();
    EXPECT_EQ(Chances.Chance_Calc, 1);
    EXPECT_EQ(Chances.N_Cascades, 1000);

    // Regression of this seed: the draw order of the cascade is part of the result.
    EXPECT_EQ(Chances.N_Chance_Fis, 666);
    // The remaining 666 - 533 = 133 events are first-chance fissions, without an emitted particle.
    EXPECT_EQ(Chances.N_Chance_Emit, 533);
    EXPECT_EQ(Chances.En_multi_mem.Key_Codes[1][1], 402653184u);  // octal 3000000000
    EXPECT_EQ(Chances.En_multi_mem.Key_Codes[2][1], 452984832u);  // octal 3300000000

    // The chances add up to 1 and the stored histories match the grid.
    const int64_t n_fis = Chances.N_Chance_Fis;
    float total = 0;
    int64_t neutrons = 0;
    int64_t per_loss[11] = {};
    for (int64_t n = 0; n <= 10; ++n) {
        for (int64_t p = 0; p <= 10; ++p) {
            total += Chances.P_Chance(n, p);
            int64_t count = 0;
            // Multi_Chance leaves the grid divided by the number of fissions, whereas
            // Record_Fission adds 1 per event. Multiplying back and rounding recovers the whole
            // counts.
            for (int64_t k = 0; k <= 1000; ++k) count += support::CINT(Chances.P_Chance_E(n, p, k) * n_fis);
            neutrons += n * count;
            // per_loss has elements 0 to 10 only, while n + p can reach 20 in the corner of the
            // grid.
            if (n + p <= 10) per_loss[n + p] += count;
        }
    }
    EXPECT_NEAR(total, 1.0f, 1e-5f);
    int64_t counted = 0;
    for (int64_t L = 0; L <= 10; ++L) counted += per_loss[L];
    EXPECT_EQ(counted, n_fis);  // every fission below 100 MeV in the grid
    // The spectrum must hold exactly the neutrons of cascades that ended in fission, n per event
    // of chance n.
    EXPECT_EQ(Sum(accum::Acc.ENCN), static_cast<double>(neutrons));
    const auto& m = Chances.En_multi_mem;
    for (int L = 1; L <= 6; ++L) {
        EXPECT_EQ(entrance::History_Count(m, L), per_loss[L]) << L;
        for (int64_t g = 1; g <= entrance::History_Count(m, L); ++g) {
            const int64_t p = support::Count_Protons(m.Key_Codes[L][static_cast<size_t>(g)]);
            const int64_t bin = entrance::Packed_Field(m.Packed_Energies[L][static_cast<size_t>(g)], 0);
            // Looks up the stored history in the grid by its neutrons, L - p, its protons and its
            // energy bin. The bin is a valid index because the point starts at about 20.5 MeV,
            // well inside the 100 MeV of the grid.
            EXPECT_GT(Chances.P_Chance_E(L - p, p, bin), 0.0f) << L << " " << g;
        }
    }

    const auto lines = Out_Lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Calculation of fission chances and E*-dependent first-chance fission probability.");
    EXPECT_EQ(lines[1], " Fission chances deduced from  " + std::to_string(n_fis) + " fission events.");
    EXPECT_EQ(lines[2], " ");
    EXPECT_EQ(lines[3], "Probabilities of fission chances (pre-saddle neutrons and protons) ");
    EXPECT_EQ(lines[4], "(Z_CN =  92, A_CN =  236, E =  14) :");
    EXPECT_EQ(lines[5], " neutrons    protons    probability");
    EXPECT_EQ(lines[6].rfind(" 0" + std::string(12, ' ') + " 0" + std::string(12, ' ') + " 0.", 0), 0u)
        << lines[6];
    EXPECT_EQ(lines.back(), "");
}

TEST_F(Cascade_Test, Interactive_Point_Writes_The_First_Chance_Tables_First) {
    // Interactive mode is what makes Multi_Chance write the first-chance table, under a name built
    // from Run_Name.
    run::Run.Batch_Mode = false;
    run::Run.Run_Name = "ZOV_92_236";
    // 6 MeV lies above the threshold for calculating chances but below the neutron separation
    // energy of 236U, 6.5 MeV.
    Point(run::Emode_GS, 6.0f, 1e-6);  // 100 cascades
    entrance::Multi_Chance();
    EXPECT_EQ(Chances.Chance_Calc, 1);
    EXPECT_EQ(zov_test::Lines_Of(zov_test::Slurp("tmp/ZOV_92_236.pfis")).size(), 773u);
    EXPECT_FALSE(std::filesystem::exists("tmp/ZOV_92_236.pfis2"));  // spin 0
    // Below the neutron separation energy no cascade emits a particle: no chance table.
    EXPECT_EQ(Chances.N_Chance_Emit, 0);
    EXPECT_EQ(Out(), "Calculation of fission chances and E*-dependent first-chance fission probability.\n");
}

TEST_F(Cascade_Test, Table_Of_Energies_Counts_Its_Rows) {
    zov_test::Put("in/E.in", "7 0.5 1\n12 2.5 3\n");
    run::Run.File_Espec1 = "in/E.in";
    Point(run::Emode_EM, 0.0f, 1e-4);
    support::Seed_Rnd(99);
    entrance::Multi_Chance();
    EXPECT_EQ(Chances.Chance_Calc, 1);
    EXPECT_EQ(Chances.Espec_N(0), 0);
    // The factor 1e-4 gives 1000 cascades, and each of them draws one of the two rows; element 0
    // stays unused.
    EXPECT_EQ(Chances.Espec_N(1) + Chances.Espec_N(2), 1000);
    EXPECT_EQ(Chances.Espec_Nfis(1) + Chances.Espec_Nfis(2), Chances.N_Chance_Fis);
    for (int i = 1; i <= 2; ++i) EXPECT_LE(Chances.Espec_Nfis(i), Chances.Espec_N(i));
    // The last row drawn stays the compound nucleus's state.
    EXPECT_TRUE((Entrance.Eexc_CN == 7.0f && Entrance.Spin_CN == 0.5f) ||
                (Entrance.Eexc_CN == 12.0f && Entrance.Spin_CN == 2.5f));
    EXPECT_NE(Out().find("(Z_CN =  92, A_CN =  236, E distribution from file) :"), std::string::npos);
}

TEST_F(Cascade_Test, Table_Without_Any_Fission_Says_So) {
    // 0.5 MeV lies far below the barriers: no cascade fissions.
    zov_test::Put("in/E.in", "0.5 1\n");
    run::Run.File_Espec1 = "in/E.in";
    // Unlike a single energy below the threshold, a table is calculated even here, so the text
    // appears and the table of chances has a heading but no rows.
    Point(run::Emode_EM, 0.0f, 1e-6);
    entrance::Multi_Chance();
    EXPECT_EQ(Chances.N_Chance_Fis, 0);
    const std::vector<std::string> expected = {
        "Calculation of fission chances and E*-dependent first-chance fission probability.",
        " Multi-chance fission cannot be determined due to low fission probability.",
        " No fission event found.",
        " ",
        "Probabilities of fission chances (pre-saddle neutrons and protons) ",
        "(Z_CN =  92, A_CN =  236, E distribution from file) :",
        " neutrons    protons    probability",
        "",
    };
    EXPECT_EQ(Out_Lines(), expected);
}

TEST_F(Cascade_Test, Rows_Are_Drawn_By_Weight_With_The_Last_Row_At_Half_Rate) {
    Espec.N_Espec = 3;
    Espec.Espec_W.Redim({0, 3});
    Espec.Espec_W(1) = Espec.Espec_W(2) = Espec.Espec_W(3) = 1.0f / 3;
    // The three weights equal the largest one, so the weights reject nothing and the rounding
    // alone shapes the distribution.
    Espec.Espec_W_max = 1.0f / 3;
    support::Seed_Rnd(2024);
    int64_t count[4] = {};
    bool warned = false;
    const int n = 60000;
    for (int k = 0; k < n; ++k) ++count[entrance::Draw_Espec_Row(support::Uniform_Rnd, warned)];
    // Proposals N u rounded half to even: rows 1 and 2 take 1/3 of u each, row 3 only 1/6.
    const double expect[4] = {0, 0.4, 0.4, 0.2};
    // For u below 1/6 the proposal is row 0 and is drawn anew, which leaves 5/6 of the range:
    // (1/3) / (5/6) = 0.4 and (1/6) / (5/6) = 0.2. With 60000 draws sigma is about 0.002, so the
    // tolerance is about 0.01 for rows 1 and 2.
    for (int i = 1; i <= 3; ++i) {
        const double sigma = std::sqrt(expect[i] * (1 - expect[i]) / n);
        EXPECT_NEAR(double(count[i]) / n, expect[i], 5 * sigma) << i;
    }
    EXPECT_EQ(count[0], 0);
    EXPECT_FALSE(warned);

    // A stream that never proposes a row: after 10,000 tries row 1, with one warning.
    auto zero = [] { return 0.0; };
    // The first call sets warned and prints the message; the second finds it set and stays silent,
    // though it too falls back to row 1.
    EXPECT_EQ(entrance::Draw_Espec_Row(zero, warned), 1);
    EXPECT_EQ(entrance::Draw_Espec_Row(zero, warned), 1);
    EXPECT_TRUE(warned);
    EXPECT_EQ(Out(), "<W> No row of the excitation-energy table drawn in 10000 tries; row 1 taken.\n");
}

}  // namespace
