// The frame of a calculation: the reset at its head and the loop over the bins.
#include "events/calculation.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "events_fixture.h"

namespace {

using namespace zov::events;
using zov::analyzers::Arr;
using zov::entrance::Chances;
using zov::entrance::Entrance;
using zov::entrance::Espec;
zov::run::Run_State& St = zov::run::Run;
Channel_Setup& Chan = zov::events::Setup;

struct Calculation_Test : events_test::Events_Test {
    // The console of the bin loop without the lines of its events: progress lines and the
    // numbering of nuclei missing from the nuclide table (with its one-time warning).
    std::string Bin_Loop_Console() {
        static const std::regex event_lines(
            R"(( \d+ Events \( *\d+% \) of  \d+ events processed at [^\n]*\n)|(<I> IMAT =[^\n]*\n)|)"
            R"((<W> NucProb: [^\n]*\n(    [^\n]*\n){4}))");
        return std::regex_replace(Console_Text(), event_lines, "");
    }
};

// An excitation-energy table of rows (energy, spin, weight), the weights as given.
void Table_Of(const std::vector<std::array<float, 3>>& rows) {
    const int64_t n = int64_t(rows.size());
    Espec.Espec_E.Redim({0, n});
    Espec.Espec_J.Redim({0, n});
    Espec.Espec_W.Redim({0, n});
    for (int64_t i = 1; i <= n; ++i) {
        Espec.Espec_E(i) = rows[size_t(i - 1)][0];
        Espec.Espec_J(i) = rows[size_t(i - 1)][1];
        Espec.Espec_W(i) = rows[size_t(i - 1)][2];
    }
    Espec.N_Espec = float(n);
}

TEST_F(Calculation_Test, Plain_Calculation_Has_One_Bin) {
    St.Emode = zov::run::Emode_GS;
    St.Energy = 6.5f;
    Entrance.Eexc_CN = 6.5f;
    Entrance.Spin_CN = 10.0f;
    Run_Bin_Loop();
    EXPECT_EQ(Frame.W_Bin, 1.0f);
    EXPECT_EQ(Frame.N_Events_Bin, 100000);
    EXPECT_EQ(Frame.Z_fis, 92);
    EXPECT_EQ(Frame.A_fis, 236);
    EXPECT_EQ(Chan.E_at_fission, 6.5f);
    EXPECT_EQ(Chan.N_fis, 144);
    EXPECT_EQ(Frame.N_pre_n_max, 0);
    EXPECT_EQ(Frame.N_pre_p_max, 0);
    // 10 (10 + 1) / (2 I_eff), I_eff = (1 - 0.8 exp(-0.693 x 6.5 / 5)) x 1.3456 x 236^1.6667 / 103.8415.
    EXPECT_NEAR(Frame.Erot_CN, 0.6975, 0.0005);
    // The only bin is the reference bin of the potential map.
    EXPECT_GT(Arr.EMpot(0, 40), 0.0f);
    // Its work arrays are released.
    for (float d : Chan.Shell_Damp) EXPECT_EQ(d, 0.0f);
    for (float g : Chan.E_gap) EXPECT_EQ(g, 0.0f);
    EXPECT_EQ(Bin_Loop_Console(), "");
}

// With 100,000 events the rows of weight 0.000004 and 0.000005 get no event (0.4, and 0.5
// rounded to even) and are skipped whole; 0.000015 and 0.000025 get 2 each.
TEST_F(Calculation_Test, Table_Rows_Without_Events_Are_Skipped) {
    St.Emode = zov::run::Emode_ES;
    Table_Of({{5.0f, 0.5f, 4e-6f}, {6.0f, 1.5f, 5e-6f}, {7.0f, 2.0f, 1.5e-5f}, {8.0f, 2.5f, 2.5e-5f}});
    Run_Bin_Loop();
    EXPECT_EQ(Bin_Loop_Console(),
              "E_exc:  7     , spin:  2    , normalized weight:  1.5e-05\n"
              "E_exc:  8     , spin:  2.5  , normalized weight:  2.5e-05\n");
    EXPECT_EQ(Frame.N_Events_Bin, 2);
    EXPECT_EQ(Chan.E_at_fission, 8.0f);
    // Each row brings its own spin.
    EXPECT_EQ(Entrance.Spin_CN, 2.5f);
    // The first row had no events: no potential map.
    EXPECT_EQ(Arr.EMpot(0, 40), 0.0f);

    Table_Of({{5.0f, 0.5f, 0.25f}, {6.0f, 1.5f, 0.75f}});
    Run_Bin_Loop();
    EXPECT_EQ(Bin_Loop_Console(),
              "E_exc:  5     , spin:  0.5  , normalized weight:  0.25\n"
              "E_exc:  6     , spin:  1.5  , normalized weight:  0.75\n");
    EXPECT_EQ(Frame.N_Events_Bin, 75000);
    EXPECT_GT(Arr.EMpot(0, 40), 0.0f);
}

// Multi-chance fission: the grid of neutrons, protons and energy bins at fission; only cells
// with events are set up, the nucleus loses the emitted particles, EM bins have no spin.
TEST_F(Calculation_Test, Multi_Chance_Bins) {
    struct Case {
        int64_t Emode;
        int64_t emitted;  // N_Chance_Emit
        bool spin_zero;
    };
    for (const Case c : {Case{zov::run::Emode_EM, 0, true}, Case{zov::run::Emode_EN, 3, false}}) {
        SCOPED_TRACE(c.Emode);
        St.Emode = c.Emode;
        Entrance.Eexc_CN = 6.6f;
        Entrance.Spin_CN = 4.0f;
        Chances.N_Chance_Emit = c.emitted;
        Chances.P_Chance_E.Redim({0, 10}, {0, 10}, {0, 1000});
        Chances.P_Chance_E(0, 0, 65) = 0.6f;
        Chances.P_Chance_E(0, 1, 30) = 4e-6f;  // no event
        Chances.P_Chance_E(1, 0, 20) = 0.4f;
        Arr.EMpot.Fill(0.0f);
        Run_Bin_Loop();
        EXPECT_EQ(Frame.N_pre_n_max, 1);
        EXPECT_EQ(Frame.N_pre_p_max, 0);
        // The last bin with events: one neutron out, 2.0 MeV at fission.
        EXPECT_EQ(Chan.E_at_fission, 2.0f);
        EXPECT_EQ(Chan.N_fis, 143);
        EXPECT_EQ(Entrance.Spin_CN, c.spin_zero ? 0.0f : 4.0f);
        if (c.spin_zero) {
            EXPECT_EQ(Frame.Erot_CN, 0.0f);
        }
        // The first-chance bin at 0 MeV had no events: no potential map.
        EXPECT_EQ(Arr.EMpot(0, 40), 0.0f);
        // The loop ends on the last bin of the grid.
        EXPECT_EQ(Frame.N_pre_n, 10);
        EXPECT_EQ(Frame.N_pre_p, 10);
        EXPECT_EQ(Frame.I_Estar_Bin, 0);
        EXPECT_EQ(Frame.Z_fis, 82);
        EXPECT_EQ(Frame.A_fis, 216);
        EXPECT_EQ(Bin_Loop_Console(), "");
    }
}

// The second and later calculations start from empty distributions; the set-up tables stay.
TEST_F(Calculation_Test, Head_Of_A_Calculation_Clears_The_Distributions) {
    Frame.N_Events_Mode[3] = 7;
    Frame.N_Events_Mode[10] = 9;
    Arr.EkinpreM(2, 100) = 1.0;  // per-channel kinetic-energy spectrum
    Arr.NP(1) = 1.0;             // proton multiplicity
    Arr.APOST(100) = 2.0;
    zov::accum::Add_ATKEpre(100, 170, 1.0);  // mass-TKE map
    Arr.Beta(2, 1, 40) = 0.5f;
    Start_Calculation();
    for (int64_t n : Frame.N_Events_Mode) EXPECT_EQ(n, 0);
    EXPECT_EQ(Arr.EkinpreM(2, 100), 0.0);
    EXPECT_EQ(Arr.NP(1), 0.0);
    EXPECT_EQ(Arr.APOST(100), 0.0);
    EXPECT_EQ(zov::accum::Get_ATKEpre(100, 170), 0.0);
    EXPECT_EQ(Arr.Beta(2, 1, 40), 0.5f);
}

TEST_F(Calculation_Test, Head_Of_A_Cycle_Clears_The_Rotational_Energy) {
    Frame.Erot_CN = 3.0f;
    Reset_Cycle();
    EXPECT_EQ(Frame.Erot_CN, 0.0f);
}

}  // namespace
