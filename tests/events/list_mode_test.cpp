// The list-mode header and the shared run header.
#include "events/list_mode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../test_files.h"
#include "events_fixture.h"
#include "platform/stops.h"

namespace {

using zov_test::Lines_Of;
using zov_test::Slurp;

using namespace zov::events;
using zov::entrance::Chances;
using zov::entrance::Entrance;
using zov::entrance::Espec;
zov::run::Run_State& St = zov::run::Run;

// The date and time of a header line replaced by a fixed text.
std::string Mask_Dates(const std::string& text) {
    static const std::regex date(R"(\d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d)");
    return std::regex_replace(text, date, "dd.mm.yyyy, hh:mm:ss");
}

struct List_Mode_Test : events_test::Events_Test {
    events_test::Scratch_Folder scratch;
    void SetUp() override {
        Events_Test::SetUp();
        mkdir("out", 0775);
        St.LMD_Name = "test.lmd";
        St.LMD_File = "out/test.lmd";
    }
    void TearDown() override {
        zov::platform::File_Close_All();
        Events_Test::TearDown();
    }
    std::string Header() {
        Write_List_Mode_Header();
        Close_List_Mode_File();
        return Mask_Dates(Slurp("out/test.lmd"));
    }
    // The lines of a run header written to a file of its own.
    std::vector<std::string> Run_Header_Lines(std::string_view prefix) {
        const int64_t f = zov::platform::File_Free_Number();
        zov::platform::File_Open(f, "run_header.txt", zov::platform::File_Mode::Write);
        Run_header(f, "Z", "A", prefix);
        zov::platform::File_Close(f);
        return Lines_Of(Mask_Dates(Slurp("run_header.txt")));
    }
};

std::string Golden(const std::string& name) {
    return Slurp(std::string(ZOV_TEST_DIR) + "/golden/" + name);
}

// 92/236 at 2 MeV above the ground state with all columns of a record.
TEST_F(List_Mode_Test, Ground_State_Header_With_All_Columns) {
    St.Energy = 2.0f;
    zov::run::Set_LMD_Columns(St, true);
    const std::string header = Header();
    EXPECT_EQ(header, Golden("lmd_header_gs.txt"));
    const std::vector<std::string> lines = Lines_Of(header);
    ASSERT_EQ(lines.size(), 53u);
    EXPECT_EQ(lines[3], "* Calculation for the nucleus Ztot =   92 , Atot =  236");
    EXPECT_EQ(lines[9].substr(lines[9].size() - 8), "E4 ...  ");
    EXPECT_EQ(lines[52], " ");
}

// A neutron-induced calculation of an isomeric target with the neutron and gamma lines,
// multi-chance fission and a scaled even-odd effect: the projectile's texts, the notes and
// the energy as entered (2.53e-08, which the subtraction of the isomer's energy from the
// fictive projectile energy would turn into 2.52985e-08).
TEST_F(List_Mode_Test, Neutron_Induced_Header_With_Particle_Lines) {
    St.Emode = zov::run::Emode_EN;
    St.I_Iso = 1;
    St.EOScale = 0.5f;
    Entrance.E_Incident = 2.53e-08f;
    Entrance.E_Isomer = 7.6e-05f;
    St.Energy = Entrance.E_Incident + Entrance.E_Isomer;
    Entrance.Spin_Target = 0.5f;
    Chances.N_Chance_Fis = 2;
    zov::run::Set_LMD_Columns(St, true);
    St.LMD_Neutrons = St.LMD_Gammas = true;
    EXPECT_EQ(Header(), Golden("lmd_header_en.txt"));
}

// The energy lines of each option, the table rows with the file's prefix, and the isomer and
// even-odd lines only when they apply.
TEST_F(List_Mode_Test, Run_Header_Energy_Lines) {
    St.Energy = 1.5f;
    Entrance.Eexc_CN = 7.25f;
    Entrance.Spin_CN = 3.0f;
    Entrance.Spin_Target = 3.5f;
    Entrance.E_Incident = 1.5f;
    Espec.Espec_E.Redim({0, 2});
    Espec.Espec_J.Redim({0, 2});
    Espec.Espec_W.Redim({0, 2});
    Espec.Espec_E(1) = 5.0f, Espec.Espec_J(1) = 0.5f, Espec.Espec_W(1) = 0.25f;
    Espec.Espec_E(2) = 6.0f, Espec.Espec_J(2) = 1.5f, Espec.Espec_W(2) = 0.75f;
    Espec.N_Espec = 2.0f;
    const std::string table_head = "*               E* (MeV)      Spin        Weight";
    struct Case {
        int64_t Emode;
        std::string prefix;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {zov::run::Emode_EB,
         "*",
         {"* at E* =  1.5 MeV above the outer saddle", "*   (E* =  7.25 MeV above the ground state).",
          "* Spin =  3"}},
        {zov::run::Emode_GS, "*", {"* at E* =  1.5 MeV above the ground state.", "* Spin =  3"}},
        {zov::run::Emode_FC,
         "*",
         {"* at E* =  1.5 MeV above the ground state.", "* Spin =  3", "* Only first-chance fission!"}},
        {zov::run::Emode_EN,
         "*",
         {"* formed by (n,f) with En =  1.5 MeV.", "* Spin of target nucleus =  3.5"}},
        {zov::run::Emode_EP,
         "*",
         {"* formed by (p,f) with Ep =  1.5 MeV.", "* Spin of target nucleus =  3.5"}},
        {zov::run::Emode_EA,
         "*",
         {"* formed by (alpha,f) with Ealpha =  1.5 MeV.", "* Spin of target nucleus =  3.5"}},
        {zov::run::Emode_ES,
         "*",
         {"* with user-defined excitation-energy distribution.", "* Only first-chance fission.", table_head,
          "*              5             0.5           0.25",
          "*              6             1.5           0.75"}},
        {zov::run::Emode_EM,
         "'",
         {"* with user-defined excitation-energy distribution.", "* Multi-chance fission supported.",
          table_head, "'              5             0.5           0.25",
          "'              6             1.5           0.75"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Emode);
        St.Emode = c.Emode;
        std::vector<std::string> expected = {"* Output written on dd.mm.yyyy, hh:mm:ss", "* ",
                                             "* Calculation for the nucleus Z =   92 , A =  236"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(Run_Header_Lines(c.prefix), expected);
    }
    St.Emode = zov::run::Emode_GS;
    St.I_Iso = 2;
    Entrance.E_Isomer = 0.077f;
    St.EOScale = 0.0f;
    const std::vector<std::string> lines = Run_Header_Lines("*");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], "* Isomer #  2, at E* =  0.077 MeV");
    EXPECT_EQ(lines[6], "* Even-odd effect at scission scaled with a factor  0.");
}

// The parameter-set lines: nominal always, perturbed only with the extended output.
TEST_F(List_Mode_Test, Parameter_Set_Lines) {
    St.LMD_Col_Z = true;
    struct Case {
        bool perturbed, ptb;
        std::vector<std::string> lines;
    };
    for (const Case& c :
         {Case{false, false, {"* Calculation with nominal model parameters"}},
          Case{false, true, {"* Calculation with nominal model parameters"}}, Case{true, false, {}},
          Case{true,
               true,
               {"* Calculation with perturbed model parameters", "* Perturbed parameter set #4"}}}) {
        SCOPED_TRACE(std::to_string(c.perturbed) + std::to_string(c.ptb));
        St.Perturbed_Run = c.perturbed;
        St.Out_PTB = c.ptb;
        St.I_Set = 3;
        std::remove("out/test.lmd");
        const std::vector<std::string> lines = Lines_Of(Header());
        // After the run header's six lines and the "*" line, up to the "*" before the columns.
        const std::vector<std::string> between(lines.begin() + 7, lines.begin() + 7 + long(c.lines.size()));
        EXPECT_EQ(between, c.lines);
        EXPECT_EQ(lines[7 + c.lines.size()], "*");
        EXPECT_EQ(lines[8 + c.lines.size()], "* Mode Zsad Asad Qvalue Z1  ");
    }
}

// Every calculation of an energy point appends its header to the same file.
TEST_F(List_Mode_Test, Two_Calculations_Append_Two_Headers) {
    St.LMD_Col_Z2 = true;
    const std::string first = Header();
    const std::string both = Header();
    EXPECT_EQ(both, first + first);
    EXPECT_FALSE(zov::platform::File_Is_Open(Frame.Fnum_LMD));
}

// No column and no list line: the column line stays unfinished, the program stops after a key
// with exit status 1.
TEST_F(List_Mode_Test, No_Column_Selected_Stops_After_A_Key) {
    zov::platform::Console_Use_Script({"x", "y"});
    try {
        Write_List_Mode_Header();
        FAIL() << "no stop";
    } catch (const zov::platform::Program_Stop& stop) {
        EXPECT_EQ(stop.exit_status, 1);
    }
    EXPECT_EQ(
        zov::platform::Console_Captured(),
        "<E> No listmode data defined to be written to file test.lmd.\n    Press Enter key to leave ZOV!\n");
    EXPECT_EQ(zov::platform::Console_Script_Left(), 1u);
    zov::platform::File_Close_All();
    const std::string file = Slurp("out/test.lmd");
    EXPECT_EQ(file.substr(file.size() - 26), "*\n* Mode Zsad Asad Qvalue ");
}

// No list-mode file named: nothing is opened; a file that cannot be created stops the program.
TEST_F(List_Mode_Test, File_Errors_And_No_File) {
    St.LMD_Col_Z = true;
    St.LMD_Name.clear();
    Write_List_Mode_Header();
    EXPECT_EQ(Frame.Fnum_LMD, 0);
    EXPECT_FALSE(std::ifstream("out/test.lmd").good());
    Close_List_Mode_File();

    St.LMD_Name = "test.lmd";
    St.LMD_File = "missing/test.lmd";
    try {
        Write_List_Mode_Header();
        FAIL() << "no stop";
    } catch (const zov::platform::Program_Stop& stop) {
        EXPECT_EQ(stop.exit_status, 1);
        EXPECT_EQ(stop.text, "<E> Cannot write file missing/test.lmd.");
    }
}

}  // namespace
