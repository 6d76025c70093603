/*
 * Checks how runs and energy points are named and which energy, spin and uncertainty flag each
 * point gets. Some tests pass everything as arguments; the others work through the global run
 * state, which they reset first because it outlives a single test. In a batch the order of calls
 * matters: Form_Run_Name uses the energy set beforehand, then for each point Choose_Energy_Point
 * overwrites St.Energy and Form_Point_Name builds the point name from it.
 */
#include "shell/run_names.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/shell_state.h"

namespace {

using namespace zov::shell;

// The run state (inside a test the name Run is the test's own).
Run_State& St = zov::run::Run;

// One row of inputs with both expected names. A mode of -1 means no mode is selected; 0 is already
// a real selection and adds "_select" to the run name and "_Mode0" to the point name.
struct Name_Case {
    int64_t z, a;
    int64_t emode, i_iso;
    float energy;
    int64_t mode;
    const char* run_name;
    const char* point_name;
};

// With Emode_GS the energy decides the channel suffix: 0 gives "_sf", 6.5 gives "_cf". The isomer
// letter also depends on the option, "f1" with Emode_GS but "m1" or "m2" with Emode_EN and
// Emode_EP. Point names for Emode_EM and Emode_ES carry no energy, so the 3.0 in those rows must
// not show up.
TEST(Run_Names, Run_And_Point_Names_Follow_Option_Isomer_Energy_And_Channel) {
    const Name_Case cases[] = {
        {92, 236, Emode_GS, 0, 0.0f, -1, "ZOV_92_236_sf", "Z92_A236_sf_E0MeV"},
        {92, 236, Emode_GS, 0, 6.5f, -1, "ZOV_92_236_cf", "Z92_A236_cf_E6.5MeV"},
        {92, 236, Emode_FC, 0, 6.5f, -1, "ZOV_92_236_fc", "Z92_A236_fc_E6.5MeV"},
        {92, 236, Emode_GS, 1, 6.5f, -1, "ZOV_92_236f1_cf", "Z92_A236f1_cf_E6.5MeV"},
        {95, 243, Emode_EN, 1, 1.5f, -1, "ZOV_95_243m1_n", "Z95_A243m1_n_E1.5MeV"},
        {95, 243, Emode_EN, 0, 2.53e-08f, -1, "ZOV_95_243_n", "Z95_A243_n_E2.53e-08MeV"},
        {92, 236, Emode_EB, 0, 3.0f, -1, "ZOV_92_236_EB", "Z92_A236_EB_E3MeV"},
        {92, 236, Emode_EM, 0, 3.0f, -1, "ZOV_92_236_em", "Z92_A236_em"},
        {92, 236, Emode_ES, 0, 3.0f, -1, "ZOV_92_236_ed", "Z92_A236_ed"},
        {92, 236, Emode_EP, 2, 14.0f, -1, "ZOV_92_236m2_p", "Z92_A236m2_p_E14MeV"},
        {94, 240, Emode_EA, 0, 0.5f, -1, "ZOV_94_240_a", "Z94_A240_a_E0.5MeV"},
        {92, 236, Emode_GS, 0, 0.0f, 1, "ZOV_92_236_sf_select", "Z92_A236_sf_E0MeV_Mode1"},
        {92, 236, Emode_EM, 0, 0.0f, 0, "ZOV_92_236_em_select", "Z92_A236_em_Mode0"},
    };
    for (const Name_Case& c : cases) {
        SCOPED_TRACE(c.run_name);
        // The arguments false, 0, 0 say that there is no second system, so the pair form with "+"
        // stays out of this table.
        EXPECT_EQ(Run_Name_Of(c.z, c.a, false, 0, 0, c.emode, c.i_iso, c.energy, c.mode), c.run_name);
        EXPECT_EQ(Point_Name_Of(c.z, c.a, c.emode, c.i_iso, c.energy, c.mode), c.point_name);
    }
}

TEST(Run_Names, Pair_Keeps_The_Run_Name_Of_The_Pair_For_Both_Members) {
    zov::run::Run = Run_State{};
    St.Z_CN = 92;
    St.A_CN = 236;
    St.Two_Systems = true;
    St.Z_CN2 = 94;
    St.A_CN2 = 240;
    St.Emode = Emode_EN;
    St.Energy = 0.5f;
    St.I_Sys_Pair = 1;
    Form_Run_Name();
    EXPECT_EQ(St.Run_Name, "ZOV_92_236+94_240_n");
    EXPECT_EQ(St.Run_Name_Short, "ZOV_92_236");
    EXPECT_EQ(St.Result_File, "out/ZOV_92_236+94_240_n.dat");
    Form_Point_Name();
    EXPECT_EQ(St.Run_Name_E, "Z92_A236_n_E0.5MeV");

    // Z_CN and A_CN now hold the second system, the same values as Z_CN2 and A_CN2, so the leading
    // "92_236" of the run name cannot be taken from them any more. The short name and the point
    // name do follow the current member.
    St.I_Sys_Pair = 2;
    St.Z_CN = 94;
    St.A_CN = 240;
    St.Energy = 1.0f;
    Form_Run_Name();
    EXPECT_EQ(St.Run_Name, "ZOV_92_236+94_240_n");
    EXPECT_EQ(St.Run_Name_Short, "ZOV_94_240");
    Form_Point_Name();
    EXPECT_EQ(St.Run_Name_E, "Z94_A240_n_E1MeV");
}

// Z_CN and A_CN are not set here: the names rely on a fresh Run_State starting with 92 and 236.
// "$Events.lmd" acts as a placeholder that is replaced by a generated name.
TEST(Run_Names, List_Mode_File_Named_After_Run_Interactively_And_After_Point_In_Batch) {
    zov::run::Run = Run_State{};
    St.Emode = Emode_GS;
    St.Energy = 0.0f;
    St.LMD_Name = "$Events.lmd";
    Form_Run_Name();
    EXPECT_EQ(St.LMD_Name, "ZOV_92_236_sf.lmd");
    EXPECT_EQ(St.LMD_File, "out/ZOV_92_236_sf.lmd");

    // A typed name is kept, and ".lmd" is added when it is absent, so "run1" and "run1.lmd" lead
    // to the same file.
    St.LMD_Name = "run1";
    Form_Run_Name();
    EXPECT_EQ(St.LMD_File, "out/run1.lmd");
    St.LMD_Name = "run1.lmd";
    Form_Run_Name();
    EXPECT_EQ(St.LMD_File, "out/run1.lmd");

    // Batch: the name is fixed at the first energy point and kept for the later ones.
    zov::run::Run = Run_State{};
    St.Batch_Mode = true;
    St.Emode = Emode_GS;
    St.LMD_Name = "$Events.lmd";
    St.Energy = 0.0f;
    Form_Run_Name();
    // In batch mode the run name must leave the placeholder alone, because the file takes its name
    // from the first point, which Form_Point_Name handles next.
    EXPECT_EQ(St.LMD_Name, "$Events.lmd");
    Form_Point_Name();
    EXPECT_EQ(St.LMD_File, "out/Z92_A236_sf_E0MeV.lmd");
    St.Energy = 2.0f;
    Form_Point_Name();
    EXPECT_EQ(St.Run_Name_E, "Z92_A236_cf_E2MeV");
    EXPECT_EQ(St.LMD_File, "out/Z92_A236_sf_E0MeV.lmd");
}

// Both kinds of slash are refused, as is ".." on its own. An empty name and the "$" of the
// placeholder have to pass.
TEST(Run_Names, Typed_List_Mode_Names_May_Not_Leave_The_Output_Folder) {
    EXPECT_TRUE(LMD_Name_Is_Safe("run1.lmd"));
    EXPECT_TRUE(LMD_Name_Is_Safe("$Events.lmd"));
    EXPECT_TRUE(LMD_Name_Is_Safe(""));
    EXPECT_FALSE(LMD_Name_Is_Safe("../x"));
    EXPECT_FALSE(LMD_Name_Is_Safe("a/b"));
    EXPECT_FALSE(LMD_Name_Is_Safe("a\\b"));
    EXPECT_FALSE(LMD_Name_Is_Safe(".."));
    EXPECT_FALSE(LMD_Name_Is_Safe("/etc/passwd"));
}

// ENDF output with EN turns n energies into n + 3 points, so 3 gives 6 and 4 gives 7. A single
// energy gives 2 points with random files and 1 without. EP ignores the ENDF flag, and IS, FC, ES
// and EM have one point whatever n is. Longer options such as "EN2", "IS1" and "ESX" count like
// their first two letters.
TEST(Energy_Points, Number_Of_Points_Per_Option) {
    struct Case {
        const char* option;
        int64_t n;
        bool endf, random;
        int64_t points;
    } const cases[] = {
        {"EB", 3, false, false, 3}, {"GS", 3, false, false, 3}, {"IS1", 3, false, false, 1},
        {"IS", 3, false, false, 1}, {"FC", 3, false, false, 1}, {"EN", 3, false, false, 3},
        {"EN", 3, true, false, 6},  {"EN", 1, true, true, 2},   {"EN", 1, true, false, 1},
        {"EN2", 4, true, true, 7},  {"EP", 2, true, false, 2},  {"EA", 2, false, false, 2},
        {"ES", 5, false, false, 1}, {"EM", 5, true, false, 1},  {"ESX", 5, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(Number_Of_Energy_Points(c.option, c.n, c.endf, c.random), c.points);
    }
}

// Copies the values to indices 1 to n, since energy points are counted from 1. Index 0 exists as
// well but is not filled here.
zov::support::Bounded_array<float> List(std::vector<float> values) {
    zov::support::Bounded_array<float> a;
    a.Redim({0, static_cast<int64_t>(values.size())});
    for (size_t i = 0; i < values.size(); ++i) a(static_cast<int64_t>(i) + 1) = values[i];
    return a;
}

TEST(Energy_Points, ENDF_Output_With_EN_Runs_First_Last_List_And_First_Again) {
    const auto e = List({1.0f, 2.0f, 5.0f});
    const auto j = List({0.0f, 0.0f, 0.0f});
    // With three energies, points 1 and 2 are the first and last energy without uncertainty
    // analysis, points 3 to 5 run through the list with it, and point 6 repeats the first energy
    // without it.
    const float energies[] = {1, 5, 1, 2, 5, 1};
    const bool err[] = {false, false, true, true, true, false};
    for (int64_t i = 1; i <= 6; ++i) {
        const Energy_Point_Choice c = Energy_Point_Of(Emode_EN, true, i, 6, e, j, 1.0f, 5.0f);
        EXPECT_EQ(c.Energy, energies[i - 1]) << "point " << i;
        EXPECT_TRUE(c.Set_Err);
        EXPECT_EQ(c.Err, err[i - 1]) << "point " << i;
        EXPECT_FALSE(c.Set_Spin);
    }
    // Random files of one energy: without, then with uncertainty analysis.
    const auto one = List({0.5f});
    // The total number of points decides here: point 1 of 2 runs without uncertainty analysis, but
    // point 1 of 1 runs with it. The list of energies also stands in for the spins, which these
    // checks do not look at.
    EXPECT_FALSE(Energy_Point_Of(Emode_EN, true, 1, 2, one, one, 0.5f, 0.5f).Err);
    EXPECT_TRUE(Energy_Point_Of(Emode_EN, true, 2, 2, one, one, 0.5f, 0.5f).Err);
    EXPECT_EQ(Energy_Point_Of(Emode_EN, true, 2, 2, one, one, 0.5f, 0.5f).Energy, 0.5f);
    EXPECT_TRUE(Energy_Point_Of(Emode_EN, true, 1, 1, one, one, 0.5f, 0.5f).Err);
}

TEST(Energy_Points, Batch_Points_Take_Energy_And_Spin_From_The_List) {
    zov::run::Run = Run_State{};
    St.Batch_Mode = true;
    St.Emode = Emode_GS;
    St.N_Energies = 2;
    const auto e = List({0.0f, 2.0f});
    const auto j = List({5.5f, 0.0f});
    St.Energy = 2.0f;  // E_last: the run name carries "_cf"
    Form_Run_Name();
    EXPECT_EQ(St.Run_Name, "ZOV_92_236_cf");
    St.I_Energy = 1;
    Choose_Energy_Point(e, j);
    Form_Point_Name();
    EXPECT_EQ(St.Energy, 0.0f);
    EXPECT_EQ(St.Spin_Input, 5.5f);
    // The point name says "_sf" although the run name says "_cf": this point's energy is 0, while
    // the run name was formed with 2.
    EXPECT_EQ(St.Run_Name_E, "Z92_A236_sf_E0MeV");
    St.I_Energy = 2;
    Choose_Energy_Point(e, j);
    Form_Point_Name();
    EXPECT_EQ(St.Run_Name_E, "Z92_A236_cf_E2MeV");

    // The second member of a pair is calculated at its own energy; an index beyond the list
    // reads as 0, never outside the list.
    St.Emode = Emode_EN;
    St.Two_Systems = true;
    St.I_Sys_Pair = 2;
    St.E_CN2 = 7.0f;
    St.I_Energy = 1;
    // Entry 1 of the list is 0, so the expected 7 can only come from E_CN2.
    Choose_Energy_Point(e, j);
    EXPECT_EQ(St.Energy, 7.0f);
    EXPECT_EQ(Energy_Point_Of(Emode_EP, false, 9, 9, e, j, 0, 2).Energy, 0.0f);
}

}  // namespace
