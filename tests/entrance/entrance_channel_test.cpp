/*
 * Checks the compound-nucleus report and the setup of an energy point against exact console text
 * and against the global Entrance, Espec and Chances state. A test describes the system in
 * run::Run through System, calls Compound_Nucleus_Report or Set_Entrance_Channel, and then reads
 * the captured output and the globals those calls filled. Paths that end early arrive as
 * exceptions: Abandon_System gives up one system, while a program stop is turned into its exit
 * status by Stop_Status. The fixture renews the state once per test, so a test that runs several
 * points and compares line positions empties the captured text itself with Console_Use_Script.
 */
#include "entrance/entrance_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "entrance/entrance_state.h"
#include "entrance_fixture.h"
#include "physics/barriers.h"
#include "physics/masses.h"
#include "run/run_state.h"

namespace {

using namespace zov;
using entrance::Chances;
using entrance::Entrance;
using entrance::Espec;
using zov_test::Entrance_Test;
using zov_test::Stop_Status;

// Matches a whole line, not a part of one, for messages whose position in the output the test
// leaves open.
bool Has_Line(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

// Z and A belong to the compound nucleus for the projectile options too: 92, 236 with Emode_EN
// means a 235U target. Only these fields are set, so Batch_Mode, Spin_Input and the table file
// names keep what the fixture or an earlier step of the test left. I_Sys_Pair = 1 selects
// File_Espec1 as the table to read.
void System(int64_t Z, int64_t A, int64_t emode, float energy, int64_t iso = 0) {
    run::Run.Z_CN = Z;
    run::Run.A_CN = A;
    run::Run.Emode = emode;
    run::Run.Energy = energy;
    run::Run.I_Iso = iso;
    run::Run.I_Sys_Pair = 1;
}

// ---------------------------------------------------------------- compound-nucleus report

TEST_F(Entrance_Test, Report_Of_A_Nucleus_With_Experimental_Mass) {
    System(92, 236, run::Emode_GS, 0);
    entrance::Compound_Nucleus_Report();
    // The complete output is compared, so an added line, a changed order or a different number of
    // blanks before a value fails the test.
    const std::vector<std::string> expected = {
        " ",
        "Fission barrier of CN (Z = 92, A = 236):",
        "Macrosc. barrier (Thomas-Fermi) =  4.51 MeV",
        "Inner saddle = 5.82 MeV, outer saddle = 5.79 MeV",
        "exp. Mass = -1790.411 MeV",
        "Lymass    = -1789.536 MeV",
        "G.S.Shell effect (Moeller) = -1.3 MeV, G.S.Shell effect (exp,TF) = -1.7 MeV",
        "S_n(exp.) =  6.545532 MeV",
        "S_n(Lymass) =  5.925293 MeV",
    };
    EXPECT_EQ(Out_Lines(), expected);
}

TEST_F(Entrance_Test, Report_Of_Split_Barriers_Gives_The_Barrier_Height) {
    // 256Fm: inner and outer saddle differ by more than 2 MeV.
    ASSERT_GE(physics::BFTF_Corr_Pos(1, 100, 256) - physics::BFTF_Corr_Neg(1, 100, 256), 2.0f);
    System(100, 256, run::Emode_GS, 0);
    entrance::Compound_Nucleus_Report();
    const auto lines = Out_Lines();
    ASSERT_GE(lines.size(), 4u);
    // Index 3 is where the report of 236U has its line with the two saddles; here the barrier
    // height has to stand in that place. rfind with start position 0 can match only at the
    // beginning of the line, which makes it a prefix test.
    EXPECT_EQ(lines[3].rfind("Fission-barrier height = ", 0), 0u) << lines[3];
}

// The neutron separation energy is the mass of the nucleus with one neutron less minus its own
// mass. The test makes sense only while the tables give a negative value for 297U, hence an
// assertion that ends it at once.
TEST_F(Entrance_Test, Unbound_Nucleus_Abandons_The_System_In_Both_Modes) {
    // 297U has no experimental mass, and its liquid-drop mass leaves it unbound.
    ASSERT_LT(physics::Mass_GS(92, 296) - physics::Mass_GS(92, 297), 0.0f);
    for (bool batch : {true, false}) {
        platform::Console_Use_Script({});
        System(92, 297, run::Emode_GS, 2);
        run::Run.Batch_Mode = batch;
        // Thrown in batch mode as well as interactively; only the closing message differs, since
        // batch mode goes on with the input file and interactive mode asks for new input.
        EXPECT_THROW(entrance::Compound_Nucleus_Report(), platform::Abandon_System);
        const auto lines = Out_Lines();
        ASSERT_GE(lines.size(), 6u);
        // Without an experimental mass the report drops "exp." in front of Mass, "(exp,TF)" from
        // the second shell effect and "(exp.)" after S_n.
        EXPECT_EQ(lines[4].rfind("Mass = ", 0), 0u) << lines[4];
        EXPECT_EQ(lines[6].rfind("G.S.Shell effect (Moeller) = ", 0), 0u);
        EXPECT_NE(lines[6].find("MeV, G.S.Shell effect = "), std::string::npos) << lines[6];
        EXPECT_EQ(lines[7].rfind("S_n = -", 0), 0u) << lines[7];
        // Counting from the end keeps the check independent of how many report lines come before
        // the warning.
        const std::vector<std::string> tail(lines.end() - 5, lines.end());
        const std::vector<std::string> expected = {
            "",
            "<W> Fissioning nucleus is not bound.",
            "Calculation of this system is stopped.",
            batch ? "Starting calculation of next system from input file." : "Please start input again!",
            "",
        };
        EXPECT_EQ(tail, expected) << "batch " << batch;
    }
}

TEST_F(Entrance_Test, Local_Parameters_Are_Refused) {
    System(92, 236, run::Emode_GS, 0);
    // With Fit_Mode the switch itself is turned back to "localoff", so code that reads it later
    // sees global parameters. Without Fit_Mode, below, only a message appears and the switch stays
    // "localon".
    run::Run.Local_Switch = "localon";
    run::Run.Fit_Mode = true;
    entrance::Compound_Nucleus_Report();
    EXPECT_EQ(run::Run.Local_Switch, "localoff");
    auto lines = Out_Lines();
    EXPECT_EQ(lines[0], "Local parameters not allowed for FIT option.");
    EXPECT_EQ(lines[1], "Global parameters are used.");
    EXPECT_EQ(lines[2], " ");

    platform::Console_Use_Script({});
    run::Run.Local_Switch = "localon";
    run::Run.Fit_Mode = false;
    entrance::Compound_Nucleus_Report();
    EXPECT_EQ(run::Run.Local_Switch, "localon");
    EXPECT_EQ(Out_Lines()[0], "Local parameters are not available.");
}

// ---------------------------------------------------------------- energy and spin

TEST_F(Entrance_Test, Neutron_Capture_At_14_MeV) {
    System(92, 236, run::Emode_EN, 14.0f);
    entrance::Set_Entrance_Channel();
    EXPECT_EQ(Entrance.Z_Target, 92);
    EXPECT_EQ(Entrance.A_Target, 235);
    EXPECT_EQ(Entrance.Spin_Target, 3.5f);  // 235U ground state
    // The excitation energy is the separation energy plus the neutron energy in the centre-of-mass
    // system: 6.545532 + 14 * 235 / 236 = 6.545532 + 13.940678 = 20.48621 MeV, the value printed
    // below.
    EXPECT_FLOAT_EQ(Entrance.Eexc_CN,
                    physics::Mass_GS(92, 235) + 14.0f * 235.0f / 236.0f - physics::Mass_GS(92, 236));
    // l comes to about 3.923, so the spin is sqrt(0.25 + 12.25 + 15.39) = 5.281, with 0.25 from
    // the neutron's spin 1/2 and 12.25 from the target's 7/2. The exponent has to stay 0.333333: a
    // true 1/3 moves the result by about one part in a million, more than the 4 ULPs that
    // EXPECT_FLOAT_EQ allows.
    const double l = 0.1699 * std::sqrt(14.0) * std::pow(235.0, 0.333333);
    EXPECT_FLOAT_EQ(Entrance.Spin_CN, static_cast<float>(std::sqrt(0.25 + 3.5 * 3.5 + l * l)));
    const std::vector<std::string> expected = {
        "CN: Z = 92, A = 236, E =  14 MeV ",
        "Excitation energy above ground state:  20.48621 MeV",
        "Angular momentum:  5.281053",
        "",
        " ",
        " ",
        "Please wait ... code is running.",
        " ",
    };
    EXPECT_EQ(Out_Lines(), expected);
}

TEST_F(Entrance_Test, Energies_And_Spins_Of_The_Options) {
    const float S_n = physics::Mass_GS(92, 235) - physics::Mass_GS(92, 236);
    // spin_input is the spin given by the user; Eexc and spin are what the point must end up with.
    // The rows with a projectile give 0 as input, because there the spin follows from the target,
    // the projectile and the orbital motion.
    struct Case {
        const char* what;
        int64_t Z, A, emode;
        float E, spin_input, Eexc, spin;
    };
    // The GS row uses 0.5 MeV on purpose: at 0 MeV the tabulated ground-state spin would replace
    // the given 2.5.
    const Case cases[] = {
        // Thermal capture: the separation energy, the target spin with the neutron's 1/2.
        {"EN at 0", 92, 236, run::Emode_EN, 0.0f, 0.0f, S_n, 3.535534f},
        // Above the ground state: the energy, the spin given.
        {"GS at 0.5", 92, 236, run::Emode_GS, 0.5f, 2.5f, 0.5f, 2.5f},
        {"FC at 7", 92, 236, run::Emode_FC, 7.0f, 1.5f, 7.0f, 1.5f},
        // Above the outer barrier.
        {"EB at 3", 92, 236, run::Emode_EB, 3.0f, 4.0f, 3.0f + physics::BFTF_Corr_Neg(1, 92, 236), 4.0f},
        // A proton below the Coulomb barrier: the target spin (231Pa, 3/2) with the proton's 1/2.
        {"EP at 1", 92, 236, run::Emode_EP, 1.0f, 0.0f,
         physics::Mass_GS(91, 235) + 1.0f * 235.0f / 236.0f - physics::Mass_GS(92, 236), 1.581139f},
        // An alpha below its Coulomb barrier: the target spin (237Np, 5/2) alone.
        {"EA at 20", 95, 241, run::Emode_EA, 20.0f, 0.0f,
         physics::Mass_GS(93, 237) + 20.0f * 237.0f / 241.0f - physics::Mass_GS(95, 241) - 28.295f, 2.5f},
    };
    for (const Case& c : cases) {
        platform::Console_Use_Script({});
        // The fixture clears this state only once per test. Without the reset, an option that
        // failed to set a field could pass with the value of the row before.
        Entrance = entrance::Entrance_State{};
        System(c.Z, c.A, c.emode, c.E);
        run::Run.Spin_Input = c.spin_input;
        entrance::Set_Entrance_Channel();
        EXPECT_FLOAT_EQ(Entrance.Eexc_CN, c.Eexc) << c.what;
        EXPECT_FLOAT_EQ(Entrance.Spin_CN, c.spin) << c.what;
        EXPECT_EQ(Entrance.E_Incident, c.E) << c.what;
        EXPECT_EQ(Out().find("imposed"), std::string::npos) << c.what;
    }
}

TEST_F(Entrance_Test, Alpha_Above_Its_Barrier_Brings_Orbital_Angular_Momentum) {
    System(95, 241, run::Emode_EA, 40.0f);
    entrance::Set_Entrance_Channel();
    const double A4 = std::pow(237.0, 0.333333);
    // V is about 23.5 MeV. The 40 MeV alpha has 39.3 MeV in the centre-of-mass system and lies
    // above it, while the 20 MeV alpha of the options test has only 19.7 MeV and keeps the bare
    // target spin.
    const double V = 2.28 * 93 / (1.16 * std::pow(4.0, 0.333333) + 1.16 * A4);
    const double Ecm = 40.0 * 237 / 241;
    const double l = (0.6796 * A4 + 0.6796 * std::pow(4.0, 0.333333)) * std::sqrt(40.0 / 4);
    // The barrier factor scales the whole root, target spin included: 0.634 * sqrt(6.25 + 279.3)
    // is about 10.7. No 0.25 is added as for a neutron or proton, since an alpha has no spin.
    EXPECT_NEAR(Entrance.Spin_CN, std::sqrt(1 - V / Ecm) * std::sqrt(2.5 * 2.5 + l * l), 1e-5);
}

TEST_F(Entrance_Test, Spontaneous_Fission_Takes_The_Tabulated_Spin) {
    System(92, 236, run::Emode_GS, 0.0f);
    // The given spin of 3 must lose against the table, where the ground state of 236U has spin 0.
    run::Run.Spin_Input = 3.0f;
    entrance::Set_Entrance_Channel();
    EXPECT_EQ(Entrance.Spin_CN, 0.0f);
    EXPECT_EQ(Out_Lines()[1], "Ground-state spin  0 imposed.");

    // An isomer with a tabulated energy above 0 is no longer at E = 0: the given spin holds.
    platform::Console_Use_Script({});
    System(95, 242, run::Emode_GS, 0.0f, 1);
    run::Run.Spin_Input = 3.0f;
    entrance::Set_Entrance_Channel();
    // The call writes the isomer's energy back into run::Run.Energy. The entered 0 is gone
    // afterwards, so a further point needs its energy set again.
    EXPECT_FLOAT_EQ(run::Run.Energy, 0.0486f);
    // The isomer's tabulated spin 5 is printed, yet the spin used is the 3 from the input.
    EXPECT_EQ(Entrance.Spin_CN, 3.0f);
    const auto lines = Out_Lines();
    const std::vector<std::string> head(lines.begin(), lines.begin() + 5);
    const std::vector<std::string> expected = {" ", "isomer #  1", "spin =  5",
                                               "Energy above ground state ->",
                                               "CN: Z = 95, A = 242, E =  0.0486 MeV, Spin =  3"};
    EXPECT_EQ(head, expected);
}

TEST_F(Entrance_Test, Nucleus_Missing_From_The_Table_Gets_Spin_Zero) {
    System(115, 290, run::Emode_GS, 0.0f);
    // An index above N_MAT is how the lookup reports a nucleus without a table entry; the test
    // rests on 290 of element 115 being one.
    ASSERT_GT(physics::IMAT_of_ZA(115, 290), params::Tables.N_MAT);
    // Empties the text after the direct lookup above, so that the messages searched for below can
    // come only from Set_Entrance_Channel.
    platform::Console_Use_Script({});
    run::Run.Spin_Input = 2.0f;
    entrance::Set_Entrance_Channel();
    EXPECT_EQ(Entrance.Spin_CN, 0.0f);
    const auto lines = Out_Lines();
    EXPECT_TRUE(Has_Line(lines, "The fissioning nucleus is not in the table of nuclear properties."));
    EXPECT_TRUE(Has_Line(lines, "Z, A  115 290."));
    EXPECT_TRUE(Has_Line(lines, "Spin value set to zero."));
}

TEST_F(Entrance_Test, Target_Isomer_Raises_The_Energy_Of_The_Point) {
    // With a neutron option the isomer number refers to the target, here 235U, not to the compound
    // nucleus as in the GS option.
    System(92, 236, run::Emode_EN, 0.5f, 1);
    entrance::Set_Entrance_Channel();
    // E_Incident keeps the energy as entered, while run::Run.Energy is raised by the isomer's
    // energy. The raised value is the one that enters l below.
    EXPECT_EQ(Entrance.E_Incident, 0.5f);
    EXPECT_FLOAT_EQ(Entrance.E_Isomer, 7.6737e-5f);
    EXPECT_EQ(run::Run.Energy, 0.5f + Entrance.E_Isomer);
    EXPECT_EQ(Entrance.Spin_Target, 0.5f);
    const double l = 0.1699 * std::sqrt(double(run::Run.Energy)) * std::pow(235.0, 0.333333);
    // One 0.25 is the neutron's spin squared, the other the isomer's spin 1/2 squared; the ground
    // state's 7/2 plays no part.
    EXPECT_FLOAT_EQ(Entrance.Spin_CN, static_cast<float>(std::sqrt(0.25 + 0.25 + l * l)));
    const auto lines = Out_Lines();
    const std::vector<std::string> head(lines.begin(), lines.begin() + 4);
    const std::vector<std::string> expected = {" ", "isomer #  1", "spin =  0.5",
                                               "Fictive neutron energy for capt. in g.s. ->"};
    EXPECT_EQ(head, expected);
}

TEST_F(Entrance_Test, Isomer_Missing_From_The_Table_Abandons_The_System) {
    // 235U has one isomer; a second one, or a negative number, is not in the table.
    for (int64_t iso : {2, -1}) {
        for (bool batch : {true, false}) {
            platform::Console_Use_Script({});
            System(92, 236, run::Emode_EN, 1.0f, iso);
            run::Run.Batch_Mode = batch;
            EXPECT_THROW(entrance::Set_Entrance_Channel(), platform::Abandon_System);
            // Numbers are printed with a leading place for the sign, blank when positive, so 2
            // becomes " 2" and -1 fills both places.
            const std::string I = iso == 2 ? " 2" : "-1";
            // The padding follows print zones of 14 columns: "Z, A, #iso " has 11 characters and
            // takes 3 blanks, " 92" takes 11 and " 235" takes 10.
            const std::vector<std::string> expected = {
                " ",
                "isomer # " + I,
                "The isomer is not in the table of nuclear properties.",
                "Z, A, #iso " + std::string(3, ' ') + " 92" + std::string(11, ' ') + " 235" +
                    std::string(10, ' ') + I,
                "Please stop ZOV, complete table and restart ZOV.",
                batch ? "Starting calculation of next system from input file." : "Please start input again!",
                "",
            };
            EXPECT_EQ(Out_Lines(), expected) << iso << " " << batch;
        }
    }
}

TEST_F(Entrance_Test, Alpha_Energy_Too_Low_Stops_After_The_Key) {
    System(92, 236, run::Emode_EA, 1.0f);
    // The script holds exactly one input. That none is left afterwards shows that the stop waits
    // for the key before it leaves.
    platform::Console_Use_Script({"key"});
    EXPECT_EQ(Stop_Status([] { entrance::Set_Entrance_Channel(); }), 1);
    EXPECT_EQ(platform::Console_Script_Left(), 0u);
    const auto lines = Out_Lines();
    const std::vector<std::string> tail(lines.end() - 2, lines.end());
    const std::vector<std::string> expected = {
        "<S> Alpha energy is too low. (E* of compound nucleus would be negativ.)",
        "    Press Enter key to leave ZOV!"};
    EXPECT_EQ(tail, expected);
}

TEST_F(Entrance_Test, High_Energies_Warn_Interactively_And_Below_Ground_State_Stops) {
    struct Case {
        float E;
        bool batch;
        size_t stars;  // 0: no block
        const char* message;
    };
    // The limit of 100 MeV is exclusive, so 100 itself gives no warning. Above 120 MeV the second
    // message takes over, and in batch mode the same energy prints no block.
    const Case cases[] = {
        {100.0f, false, 0, nullptr},
        {110.0f, false, 70, "<W> Energy of CN beyond validity limit of 100 MeV. Result is doubtful."},
        {125.0f, false, 65, "<E> Energy of CN > 120 MeV is not supported."},
        {125.0f, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        platform::Console_Use_Script({});
        System(92, 236, run::Emode_GS, c.E);
        run::Run.Batch_Mode = c.batch;
        entrance::Set_Entrance_Channel();
        const std::string out = Out();
        // Both searches must hit the same position, which fixes the length of the first row of
        // stars. If 70 stars stood where 65 are expected, the second search would match five
        // characters later and the test would fail.
        EXPECT_EQ(out.find("****"), c.stars ? out.find(std::string(c.stars, '*') + "\n") : std::string::npos)
            << c.E;
        if (c.message) {
            EXPECT_NE(out.find(c.message), std::string::npos) << c.E;
        }
        // A warning does not end the point: the closing lines follow in the four cases alike.
        EXPECT_NE(out.find("Please wait ... code is running.\n \n"), std::string::npos);
    }
    // Unlike the warnings above, an energy below the ground state ends the program in batch mode
    // too.
    for (bool batch : {true, false}) {
        platform::Console_Use_Script({});
        System(92, 236, run::Emode_GS, -0.5f);
        run::Run.Batch_Mode = batch;
        EXPECT_EQ(Stop_Status([] { entrance::Set_Entrance_Channel(); }), 1);
        EXPECT_NE(Out().find("<E> Input energy of the fissioning nucleus is below the ground state.\n"
                             "    Press Enter key to leave ZOV!\n"),
                  std::string::npos);
    }
}

// ---------------------------------------------------------------- excitation-energy tables

TEST_F(Entrance_Test, Table_Of_Two_Columns_With_Comments_And_Blank_Lines) {
    // Lines whose first non-blank character is an apostrophe are comments, and blank lines are
    // skipped wherever they stand. Blanks and tabs both separate columns.
    zov_test::Put("in/Espectrum.in",
                  "' excitation energies\n   ' of 236U\n\n 6.0  1\n7.5   3 \n\n 9.0\t4\n\n");
    System(92, 236, run::Emode_ES, 0.0f);
    run::Run.File_Espec1 = "in/Espectrum.in";
    Entrance.Eexc_CN = 5.0f;  // from an earlier point
    Entrance.Spin_CN = 2.0f;
    entrance::Set_Entrance_Channel();
    EXPECT_EQ(Espec.N_Espec, 3.0f);
    ASSERT_EQ(Espec.Espec_E.UBound(), 3);
    const float E[] = {6.0f, 7.5f, 9.0f};
    // Weights are stored divided by their sum, here 1 + 3 + 4 = 8, so the largest one becomes 4 /
    // 8 = 0.5.
    const float W[] = {1.0f / 8, 3.0f / 8, 4.0f / 8};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Espec.Espec_E(i), E[i - 1]);
        // With two columns the second is the weight, not the spin; the spin is then 0 for these
        // rows.
        EXPECT_EQ(Espec.Espec_J(i), 0.0f);
        EXPECT_FLOAT_EQ(Espec.Espec_W(i), W[i - 1]);
    }
    EXPECT_FLOAT_EQ(Espec.Espec_W_max, 0.5f);
    // The flag is off with 9 MeV as the largest energy and on with 11.5 and 14 MeV in the next
    // test; no test here fixes the exact limit between them.
    EXPECT_FALSE(Espec.Espec_High);
    // The per-row counters are sized together with the table, with rows numbered from 1.
    EXPECT_EQ(Chances.Espec_N.UBound(), 3);
    EXPECT_EQ(Chances.Espec_Nfis.UBound(), 3);
    // No value of an earlier point is kept.
    EXPECT_EQ(Entrance.Eexc_CN, 0.0f);
    EXPECT_EQ(Entrance.Spin_CN, 0.0f);
    const auto lines = Out_Lines();
    const std::vector<std::string> head(lines.begin(), lines.begin() + 4);
    // Columns start at print zones of 14 characters: " 6" takes 12 blanks, " 7.5" takes 10.
    const std::vector<std::string> expected = {
        "CN: Z = 92, A = 236, E/MeV from file in/Espectrum.in:", " 6" + std::string(12, ' ') + " 1",
        " 7.5" + std::string(10, ' ') + " 3", " 9" + std::string(12, ' ') + " 4"};
    EXPECT_EQ(head, expected);
}

TEST_F(Entrance_Test, Table_Of_Three_Columns_Replaces_An_Earlier_Table) {
    // Three columns are energy, spin and weight, and commas, blanks and tabs may be mixed within a
    // row.
    zov_test::Put("in/long.in", "10, 2, 1\n12, 3, 1\n14, 4, 2\n");
    zov_test::Put("in/short.in", "' E J W\n8.5 1.5 2\n11.5\t2.5,6\n");
    System(92, 236, run::Emode_EM, 0.0f);
    run::Run.File_Espec1 = "in/long.in";
    entrance::Set_Entrance_Channel();
    EXPECT_EQ(Espec.N_Espec, 3.0f);
    EXPECT_TRUE(Espec.Espec_High);
    EXPECT_NE(Out().find(" 14" + std::string(11, ' ') + " 4" + std::string(12, ' ') + " 2\n"),
              std::string::npos);

    run::Run.File_Espec1 = "in/short.in";
    entrance::Set_Entrance_Channel();
    // The second table is shorter on purpose: a leftover third row would show up in the count and
    // in the upper bound.
    EXPECT_EQ(Espec.N_Espec, 2.0f);
    ASSERT_EQ(Espec.Espec_W.UBound(), 2);
    EXPECT_EQ(Espec.Espec_J(1), 1.5f);
    EXPECT_EQ(Espec.Espec_E(2), 11.5f);
    EXPECT_EQ(Espec.Espec_J(2), 2.5f);
    // Second weight over the sum of this table alone: 6 / (2 + 6) = 0.75.
    EXPECT_FLOAT_EQ(Espec.Espec_W(2), 0.75f);
    EXPECT_TRUE(Espec.Espec_High);  // 11.5 MeV

    // The second system of a pair reads its own file.
    zov_test::Put("in/two.in", "5 1\n");
    // File_Espec1 still names the table with two rows, so the single row found below proves that
    // the second file was read. That file has two columns although the option is the same, so the
    // column count comes from the rows themselves.
    run::Run.I_Sys_Pair = 2;
    run::Run.File_Espec2 = "in/two.in";
    entrance::Set_Entrance_Channel();
    EXPECT_EQ(Espec.N_Espec, 1.0f);
    // The flag was on for the table before, so it has to be worked out anew for each of these
    // tables.
    EXPECT_FALSE(Espec.Espec_High);
}

TEST_F(Entrance_Test, Unusable_Tables_Stop_The_Program) {
    struct Case {
        const char* text;  // nullptr: no file
        std::vector<std::string> lines;
    };
    // Four columns fit neither table form, so such lines do not count as rows. In the overflow
    // cases, 1e39 exceeds the largest single-precision value, about 3.4e38, while 3e38 fits but
    // twice 3e38 does not.
    const Case cases[] = {
        {nullptr, {"<S> File in/E.in not found.", "Press ENTER key to leave ZOV!"}},
        {"1 2 3 4\n5 6 7 8\n",
         {"<E> No excitation-energy rows read from file in/E.in.", "    Press Enter key to leave ZOV!"}},
        {"' nothing but comments\n\n",
         {"<E> No excitation-energy rows read from file in/E.in.", "    Press Enter key to leave ZOV!"}},
        {"6 0\n7 0\n",
         {"<E> The weights in file in/E.in do not add up to a positive sum.",
          "    Press Enter key to leave ZOV!"}},
        // A weight beyond single precision, or weights whose sum is: no row could be drawn.
        {"6 1e39\n7 1\n",
         {"<E> The weights in file in/E.in do not add up to a positive sum.",
          "    Press Enter key to leave ZOV!"}},
        {"6 3e38\n7 3e38\n",
         {"<E> The weights in file in/E.in do not add up to a positive sum.",
          "    Press Enter key to leave ZOV!"}},
        // A table below the ground state.
        {"-1 1\n6 1\n",
         {"<E> Input energy of the fissioning nucleus is below the ground state.",
          "    Press Enter key to leave ZOV!"}},
    };
    for (const Case& c : cases) {
        // Clears the file of the case before; remove merely returns false when there is none, as
        // in the first case.
        std::filesystem::remove("in/E.in");
        if (c.text) zov_test::Put("in/E.in", c.text);
        platform::Console_Use_Script({});
        System(92, 236, run::Emode_ES, 0.0f);
        run::Run.File_Espec1 = "in/E.in";
        EXPECT_EQ(Stop_Status([] { entrance::Set_Entrance_Channel(); }), 1) << (c.text ? c.text : "missing");
        const auto lines = Out_Lines();
        ASSERT_GE(lines.size(), 2u);
        // Only the last two lines are compared, because a table that fails late may already have
        // printed other text.
        const std::vector<std::string> tail(lines.end() - 2, lines.end());
        EXPECT_EQ(tail, c.lines) << (c.text ? c.text : "missing");
    }
}

TEST_F(Entrance_Test, Table_Above_100_MeV_Warns_With_Its_Largest_Energy) {
    // The weights are equal, so the mean is 80 MeV, below the limit: the warning can come only
    // from the largest energy.
    zov_test::Put("in/E.in", "50 1\n110 1\n");
    System(92, 236, run::Emode_EM, 0.0f);
    run::Run.File_Espec1 = "in/E.in";
    entrance::Set_Entrance_Channel();
    EXPECT_NE(Out().find(std::string(70, '*') + "\n<W> Energy of CN beyond validity limit of 100 MeV."),
              std::string::npos);
}

}  // namespace
