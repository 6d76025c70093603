// ENDF-6 fission-product-yield files of a calculation, written from fixture yields and read
// back by the independent reader tests/decay/endf6_reader.py.
#include "decay/endf_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "entrance/entrance_state.h"
#include "events/setup_state.h"
#include "output/endf_fields.h"
#include "params/tables.h"
#include "physics/nuclides.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stops.h"
#include "run/run_state.h"
// The file helpers Slurp and Lines_Of.
#include "../xml/results_fixture.h"

namespace {

using namespace zov;
using decay::ENDF_Writer;
using zov_test::Lines_Of;
using zov_test::Slurp;
run::Run_State& R = run::Run;

// Lines of `text` that begin with `head`.
std::vector<std::string> Starting(const std::string& text, const std::string& head) {
    std::vector<std::string> out;
    for (const std::string& l : Lines_Of(text))
        if (l.rfind(head, 0) == 0) out.push_back(l);
    return out;
}

struct ENDF_Fixture : ::testing::Test {
    std::filesystem::path home;
    std::filesystem::path dir;

    void SetUp() override {
        home = std::filesystem::current_path();
        char tmpl[] = "/tmp/zov_endf_file_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        for (const char* f : {"ctl", "tmp"}) std::filesystem::create_directory(f);
        platform::Console_Use_Script({});
        R = run::Run_State{};
        params::Load_Nuclide_Tables();
        params::Create_Mass_Grids();
        params::Load_Mass_Tables();
        physics::Nuclide_Lookup = physics::Nuclide_Lookup_State{};
        accum::Create_Accumulators();
        analyzers::Arr.Ycumu_NZI.Redim({0, 250}, {0, 120}, {0, 3});
        analyzers::Arr.Ycumu_NZI_sums.Redim({0, 2}, {0, 250}, {0, 120}, {0, 3});
        events::Setup = events::Channel_Setup{};
        events::Setup.W_Event = 0.001f;  // 100,000 events: the selection limit is 0.0015 %
        events::Setup.Yield_Mode_sel = 1.0f;
        entrance::Entrance = entrance::Entrance_State{};
        ENDF_Writer = decay::ENDF_Writer_State{};
        output::ENDF_File = output::ENDF_File_State{};
        Set_Isomeric_Ratios(0.7f, 0.3f);
    }
    void TearDown() override {
        platform::File_Close_All();
        platform::Console_Use_Real();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    // Sn-123: its isomer record lists the 1.5- isomer before the 11/2- ground state (order
    // of spin); the ground state takes `gs`, the isomer `iso` of the independent yield.
    static void Set_Isomeric_Ratios(float gs, float iso) {
        const int64_t k = physics::Isomer_record_ZA(50, 123);
        ASSERT_GT(k, 0);
        params::Isomer_Rec& rec = params::Tables.IsoTab(k);
        ASSERT_EQ(rec.N_states, 2);
        ASSERT_EQ(rec.I_ISO[1], 1);  // the isomer comes first in the record
        for (int s = 1; s <= 2; ++s)
            rec.Isomeric_ratio[static_cast<size_t>(s)] = rec.I_ISO[static_cast<size_t>(s)] == 0 ? gs : iso;
    }

    static void Independent(int64_t Z, int64_t A, double y, double dy = 0.0) {
        accum::Add_NZPOST(A - Z, Z, y);
        if (dy != 0.0) accum::Add_d_NZPOST(0, A - Z, Z, dy);
    }
    static void Cumulative(int64_t Z, int64_t A, int64_t I, float y, double dy = 0.0) {
        analyzers::Arr.Ycumu_NZI(A - Z, Z, I) = y;
        analyzers::Arr.Ycumu_NZI_sums(0, A - Z, Z, I) = dy;
    }

    // The fixture yields (percent): Zr-100..102 with a gap at Zr-101, Mo-104 at exactly one
    // and a half events (not selected) beside Mo-105, Sn-123 with its isomer, Zn-80 at one
    // event; all but the last two `scale` times. Sum 10 scale + 0.0025, of which 10 scale
    // are selected.
    static void Fixture_Yields(double scale = 1.0) {
        Independent(40, 100, 4.0 * scale, 0.2 * scale);
        Independent(40, 102, 3.0 * scale);
        Independent(42, 104, static_cast<double>(1.5f * events::Setup.W_Event));
        Independent(42, 105, 2.0 * scale, 0.1 * scale);
        Independent(50, 123, 1.0 * scale, 0.05 * scale);
        Independent(30, 80, static_cast<double>(events::Setup.W_Event));
        Cumulative(40, 100, 0, static_cast<float>(5.0 * scale), 0.5);
        Cumulative(42, 105, 0, static_cast<float>(2.5 * scale));
        Cumulative(50, 123, 0, static_cast<float>(0.8 * scale), 0.08);
        Cumulative(50, 123, 1, static_cast<float>(0.2 * scale), 0.02);
    }

    static void Cf252_SF() {
        R.Z_CN = 98;
        R.A_CN = 252;
        R.Emode = run::Emode_GS;
        R.I_Iso = 0;
        R.Out_ENDF = true;
        R.I_Energy = 1;
        R.N_Energies = 1;
    }

    // Runs the reader on the files; returns its output, `status` its exit status.
    static std::string Read_Back(const std::vector<std::string>& files, int& status) {
        std::string cmd = "python3 " ZOV_TEST_DIR "/endf6_reader.py";
        for (const std::string& f : files) cmd += " '" + f + "'";
        cmd += " > reader.txt 2>&1";
        const int rc = std::system(cmd.c_str());
        status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        return Slurp("reader.txt");
    }
    static std::string Accepted(const std::vector<std::string>& files) {
        int status = 0;
        const std::string out = Read_Back(files, status);
        EXPECT_EQ(status, 0) << out;
        return out;
    }
};

constexpr const char* Cf252_Main = "ENDF/ZOVY_98_252_s.dat";

TEST_F(ENDF_Fixture, Spontaneous_Fission_Tape_From_Fixture_Yields) {
    Cf252_SF();
    Fixture_Yields();
    decay::Write_ENDF_Files(1);

    EXPECT_EQ(platform::Console_Captured(),
              "Start ENDF routine.\n"
              "Subfolder /ENDF created for output of ZOV.\n"
              "Determining cumulative yields.\n"
              "Independent and cumulative yields will be written to file\n"
              "ENDF/ZOVY_98_252_s.dat\n"
              "End ENDF routine.\n");
    const std::string text = Slurp(Cf252_Main);
    const std::vector<std::string> lines = Lines_Of(text);
    ASSERT_GT(lines.size(), 60u);
    EXPECT_EQ(lines[0], " ZOVY-9.1   SPONTANEOUS FISSION PRODUCT YIELDS FILE December 2023 4581 0  0    0");
    EXPECT_EQ(lines[1], " 9.825200+4 2.499161+2         -1          1         99          14581 1451    1");
    EXPECT_EQ(lines[2], " 0.000000+0 1.000000+0          0          0          0          64581 1451    2");
    EXPECT_EQ(lines[3], " 0.000000+0 0.000000+0          1          0          5          14581 1451    3");
    EXPECT_EQ(lines[4], " 0.000000+0 0.000000+0          0          0         35          34581 1451    4");
    EXPECT_EQ(lines[5], " 98-Cf-252 MORVA      EVAL-DEC23 L.V.OSTRAND                      4581 1451    5");
    EXPECT_EQ(lines[7], "----ZOVY-9.1          MATERIAL 4581                               4581 1451    7");
    EXPECT_EQ(lines[8], "-----SPONTANEOUS FISSION PRODUCT YIELDS                           4581 1451    8");
    EXPECT_EQ(lines[11], "**  Fission yields obtained with the ZOV code, version 2024/1.1 **4581 1451   11");
    EXPECT_EQ(lines[12], "** Isomers: NUBASE2020; cumul. yields: ENDF/B-VIII.1 decay data **4581 1451   12");
    // Directory: NC451 42; MT454 holds HEAD, LIST head and ceil(4 * 6 / 6) = 4 data lines,
    // MT459 HEAD, LIST head and ceil(4 * 4 / 6) = 3 data lines.
    EXPECT_EQ(lines[40], "                                1        451         42          04581 1451   40");
    EXPECT_EQ(lines[41], "                                8        454          6          04581 1451   41");
    EXPECT_EQ(lines[42], "                                8        459          5          04581 1451   42");
    // The independent yields: per fission, Norm = 10.0025 / 2; Zr-101 between two selected
    // Zr is written with 0, Mo-104 (exactly one and a half events) is not; the Sn-123 ground
    // state (FPS 0) comes before its isomer (FPS 1), each with its share.
    size_t head = 0;
    while (head < lines.size() && lines[head].substr(66) != "4581 8454    2") ++head;
    ASSERT_LT(head + 4, lines.size());
    EXPECT_EQ(lines[head],
              " 0.000000+0 0.000000+0          0          0         24          64581 8454    2");
    EXPECT_EQ(lines[head + 1],
              " 4.010000+4 0.000000+0 7.998000-1 3.999000-2 4.010100+4 0.000000+04581 8454    3");
    EXPECT_EQ(lines[head + 2],
              " 0.000000+0 0.000000+0 4.010200+4 0.000000+0 5.998500-1 0.000000+04581 8454    4");
    EXPECT_EQ(lines[head + 3],
              " 4.210500+4 0.000000+0 3.999000-1 1.999500-2 5.012300+4 0.000000+04581 8454    5");
    EXPECT_EQ(lines[head + 4],
              " 1.399650-1 6.998250-3 5.012300+4 1.000000+0 5.998500-2 2.999250-34581 8454    6");
    EXPECT_EQ(lines[head + 5],
              " 0.000000+0 0.000000+0          0          0          0          04581 8  099999");
    EXPECT_EQ(lines.back(),
              " 0.000000+0 0.000000+0          0          0          0          0  -1 0  0    0");
    for (const std::string& l : lines) ASSERT_EQ(l.size(), 80u) << l;

    const std::string read = Accepted({Cf252_Main});
    EXPECT_NE(read.find("TAPES 1"), std::string::npos) << read;
    EXPECT_NE(read.find("MAT 4581 ZA=98252 AWR=249.9161 LIS=0 ELIS=0.0 EMAX=0.0 NSUB=5 NWD=35 NC451=42"),
              std::string::npos)
        << read;
    // The selected yields add up to 2 less the share below the limit: 2 * 10 / 10.0025.
    EXPECT_NE(read.find("LIST MT=454 E=0.0 I=0 NFP=6 SUMY=1.9995 FIRST=40100/0"), std::string::npos) << read;
    EXPECT_NE(read.find("LIST MT=459 E=0.0 I=0 NFP=4 SUMY=1.69957 FIRST=40100/0"), std::string::npos) << read;
}

TEST_F(ENDF_Fixture, A_Second_Run_Appends_A_Second_Tape) {
    Cf252_SF();
    Fixture_Yields();
    decay::Write_ENDF_Files(1);
    decay::Write_ENDF_Files(1);
    const std::string text = Slurp(Cf252_Main);
    EXPECT_EQ(Starting(text, " ZOVY-9.1   SPONTANEOUS").size(), 2u);
    const std::string read = Accepted({Cf252_Main});
    EXPECT_NE(read.find("TAPE 2 TPID="), std::string::npos) << read;
    EXPECT_NE(read.find("TAPES 2"), std::string::npos) << read;
}

// Drives the energy points of 92/236 EN with the energy list 1, 2, 5 and random files, as
// the run loops do: points 1 and 2 at the first and the last energy, points 3 to 5 with two
// perturbed sets before the nominal calculation, point 6 at the first energy again. The
// yields of the nominal calculations grow with the energy, so that every LIST differs.
TEST_F(ENDF_Fixture, Energy_List_Main_File_With_Random_Files) {
    R.Z_CN = 92;
    R.A_CN = 236;
    R.Emode = run::Emode_EN;
    R.Out_ENDF = true;
    R.Out_Random = true;
    R.I_thread = 3;
    R.N_Energies = 6;
    R.N_Sets = 2;
    R.E_first = 1.0f;
    R.E_last = 5.0f;
    const float energies[] = {0.0f, 1.0f, 5.0f, 1.0f, 2.0f, 5.0f, 1.0f};
    for (int64_t point = 1; point <= 6; ++point) {
        R.I_Energy = point;
        R.Err_Analysis = point >= 3 && point <= 5;
        entrance::Entrance.E_Incident = energies[point];
        for (int64_t set = 0; set <= (R.Err_Analysis ? R.N_Sets : 0); ++set) {
            R.I_Set = R.Err_Analysis ? set : 0;
            R.Perturbed_Run = R.Err_Analysis && set < R.N_Sets;
            accum::Clear_Calculation_Arrays();
            Fixture_Yields(1.0 + 0.1 * static_cast<double>(point) + 0.01 * static_cast<double>(set));
            decay::Write_ENDF_Files(1);
        }
    }
    const std::string main_file = "ENDF/ZOVY_92_235_n.dat";
    std::vector<std::string> files = {main_file};
    for (int e = 1; e <= 3; ++e)
        for (int r = 1; r <= 2; ++r)
            files.push_back("ENDF/ZOVY_92_235_n_E" + std::to_string(e) + "_R" + std::to_string(r) + ".rnd");
    for (const std::string& f : files) EXPECT_TRUE(std::filesystem::exists(f)) << f;
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator("ENDF"), std::filesystem::directory_iterator{}), 7);
    EXPECT_TRUE(std::filesystem::exists("tmp/CUMU3.dat"));

    const std::string read = Accepted(files);
    // The main file: one tape, three energies in each section (I = LE = 2, then the
    // interpolation code 4). The selection sums points 1 and 2, where Zn-80 and Mo-104 pass
    // the limit too: every independent yield is listed and they add up to 2.
    const std::string main_part = read.substr(0, read.find("\nFILE "));
    EXPECT_EQ(Starting(main_part, "TAPE ").size(), 1u) << main_part;
    const std::vector<std::string> lists = Starting(main_part, "LIST ");
    ASSERT_EQ(lists.size(), 6u) << main_part;
    const char* const want[] = {
        "LIST MT=454 E=1000000.0 I=2 NFP=8 SUMY=2 ", "LIST MT=454 E=2000000.0 I=4 NFP=8 SUMY=2 ",
        "LIST MT=454 E=5000000.0 I=4 NFP=8 SUMY=2 ", "LIST MT=459 E=1000000.0 I=2 NFP=4",
        "LIST MT=459 E=2000000.0 I=4 NFP=4",         "LIST MT=459 E=5000000.0 I=4 NFP=4"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(lists[i].substr(0, std::string(want[i]).size()), want[i]) << lists[i];
    EXPECT_NE(main_part.find("EMAX=5000000.0 NSUB=11"), std::string::npos) << main_part;
    const std::string text = Slurp(main_file);
    EXPECT_EQ(Starting(text, " ZOVY-9.1   N-INDUCED").size(), 1u);
    EXPECT_NE(text.find("----ZOVY-9.1          MATERIAL 4388"), std::string::npos);
    // Every random file is a whole single-energy tape of the random material line.
    for (size_t i = 1; i < files.size(); ++i) {
        const std::string rnd = Slurp(files[i]);
        EXPECT_NE(rnd.find("----ZOVY-9.1 RANDOM   MATERIAL 4388"), std::string::npos) << files[i];
        EXPECT_EQ(Starting(rnd, " ZOVY-9.1   N-INDUCED").size(), 1u) << files[i];
    }
    const size_t r1 = read.find("FILE ENDF/ZOVY_92_235_n_E2_R1.rnd");
    ASSERT_NE(r1, std::string::npos);
    EXPECT_NE(read.find("LIST MT=454 E=2000000.0 I=0 NFP=8", r1), std::string::npos) << read;
}

TEST_F(ENDF_Fixture, Yields_Add_Up_To_Twice_The_Channel_Yield) {
    // A calculation restricted to a channel of relative yield 0.4 has NZPOST adding up to
    // 0.4 x 200 %; its independent yields add up to 0.8 per fission, less the share below
    // the selection limit: 0.8 x 80 / 80.0025.
    Cf252_SF();
    events::Setup.Yield_Mode_sel = 0.4f;
    Fixture_Yields(8.0);
    decay::Write_ENDF_Files(1);
    const std::string read = Accepted({Cf252_Main});
    EXPECT_NE(read.find("LIST MT=454 E=0.0 I=0 NFP=6 SUMY=0.799975 "), std::string::npos) << read;
}

TEST_F(ENDF_Fixture, No_Independent_Yields_Give_An_Empty_List_And_Zeros) {
    // NZPOST is empty (nothing to divide by): the independent LIST selects nothing, the
    // cumulative one lists its nuclides with Y = DY = 0.
    Cf252_SF();
    Cumulative(40, 100, 0, 5.0f, 0.5);
    decay::Write_ENDF_Files(1);
    const std::string text = Slurp(Cf252_Main);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_NE(text.find(" 0.000000+0 0.000000+0          0          0          0          04581 8454    2"),
              std::string::npos);
    EXPECT_NE(text.find(" 4.010000+4 0.000000+0 0.000000+0 0.000000+0                      4581 8459    3"),
              std::string::npos);
    EXPECT_NE(text.find("                                8        454          2          04581 1451   41"),
              std::string::npos);
    const std::string read = Accepted({Cf252_Main});
    EXPECT_NE(read.find("LIST MT=454 E=0.0 I=0 NFP=0 SUMY=0 FIRST=-"), std::string::npos) << read;
    EXPECT_NE(read.find("LIST MT=459 E=0.0 I=0 NFP=1 SUMY=0 FIRST=40100/0"), std::string::npos) << read;
}

TEST_F(ENDF_Fixture, Cumulative_Deviations_Only_From_The_Perturbed_Sets_Of_The_Point) {
    // Ycumu_NZI_sums keeps the deviations of the last point with perturbed sets; a point
    // without them writes DY 0, as its independent yields do.
    struct Case {
        bool err;
        const char* zr100;
    } const cases[] = {
        {true, " 4.010000+4 0.000000+0 9.997500-1 9.997500-2"},
        {false, " 4.010000+4 0.000000+0 9.997500-1 0.000000+0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        std::filesystem::remove_all("ENDF");
        accum::Clear_Calculation_Arrays();
        Cf252_SF();
        R.Err_Analysis = c.err;
        Fixture_Yields();
        decay::Write_ENDF_Files(1);
        const std::string text = Slurp(Cf252_Main);
        const size_t mt459 = text.find("4581 8459    2");
        ASSERT_NE(mt459, std::string::npos);
        EXPECT_EQ(text.substr(mt459 + 15, 44), c.zr100);
    }
}

TEST_F(ENDF_Fixture, File_Names) {
    struct Case {
        int64_t Z, A, Emode, iso, point, set;
        const char* main;
        const char* random;
    } const cases[] = {
        {92, 236, run::Emode_EN, 0, 3, 0, "ENDF/ZOVY_92_235_n.dat", "ENDF/ZOVY_92_235_n_E1_R1.rnd"},
        {95, 243, run::Emode_EN, 1, 4, 2, "ENDF/ZOVY_95_242m1_n.dat", "ENDF/ZOVY_95_242m1_n_E2_R3.rnd"},
        {92, 236, run::Emode_GS, 1, 1, 0, "ENDF/ZOVY_92_236f1_s.dat", "ENDF/ZOVY_92_236f1_s_E-1_R1.rnd"},
    };
    for (const Case& c : cases) {
        R.Z_CN = c.Z;
        R.A_CN = c.A;
        R.I_Iso = c.iso;
        R.I_Energy = c.point;
        R.I_Set = c.set;
        const bool sf = c.Emode == run::Emode_GS;
        const int64_t A = sf ? c.A : c.A - 1;
        EXPECT_EQ(decay::ENDF_Main_File_Name(sf, A), c.main);
        EXPECT_EQ(decay::ENDF_Random_File_Name(sf, A, 1), c.random);
    }
}

TEST_F(ENDF_Fixture, Refused_Random_Files_And_Other_Options) {
    struct Case {
        int64_t Emode;
        int64_t N_Energies;
        bool perturbed;
        const char* console;
        bool random_after;
        bool folder;
    } const cases[] = {
        // Spontaneous fission: refused at the first (perturbed) calculation, nothing written.
        {run::Emode_GS, 1, true,
         "Start ENDF routine.\nRandom files are not supported for spontaneous fission.\nEnd ENDF routine.\n",
         false, false},
        // One neutron energy: refused; the nominal calculation goes on to its main file.
        {run::Emode_EN, 1, false,
         "Start ENDF routine.\nRandom files only supported for n-induced fission with more than one energy\n"
         "Subfolder /ENDF created for output of ZOV.\n",
         false, true},
        // No ENDF-6 file for other energy options.
        {run::Emode_EB, 1, false, "Start ENDF routine.\nEnd ENDF routine.\n", true, false},
        {run::Emode_EP, 1, true, "Start ENDF routine.\nEnd ENDF routine.\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.console);
        std::filesystem::remove_all("ENDF");
        platform::Console_Use_Script({});
        R.Z_CN = 92;
        R.A_CN = 236;
        R.Emode = c.Emode;
        R.N_Energies = c.N_Energies;
        R.I_Energy = 1;
        R.Out_ENDF = R.Out_Random = true;
        R.Perturbed_Run = c.perturbed;
        Fixture_Yields();
        decay::Write_ENDF_Files(1);
        EXPECT_EQ(platform::Console_Captured().substr(0, std::string(c.console).size()), c.console);
        EXPECT_EQ(R.Out_Random, c.random_after);
        EXPECT_EQ(std::filesystem::exists("ENDF"), c.folder);
    }
}

TEST_F(ENDF_Fixture, A_File_That_Cannot_Be_Written_Stops) {
    Cf252_SF();
    Fixture_Yields();
    std::filesystem::create_directories(Cf252_Main);  // a folder in place of the file
    try {
        decay::Write_ENDF_Files(1);
        FAIL() << "no stop";
    } catch (const platform::Program_Stop& s) {
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_EQ(s.text, "<E> Cannot write file ENDF/ZOVY_98_252_s.dat.");
    }
    const std::string console = platform::Console_Captured();
    EXPECT_NE(console.find("will be written to file\nENDF/ZOVY_98_252_s.dat\n<E> Cannot write file"),
              std::string::npos)
        << console;
}

// The reader itself refuses what a tape must not hold: each broken copy of a good tape is
// turned down.
TEST_F(ENDF_Fixture, Reader_Refuses_Broken_Tapes) {
    Cf252_SF();
    Fixture_Yields();
    decay::Write_ENDF_Files(1);
    const std::vector<std::string> good = Lines_Of(Slurp(Cf252_Main));
    struct Case {
        const char* what;
        size_t line;
        std::string text;  // the replacement; empty: the line is dropped
    } const cases[] = {
        {"a short line", 3, good[3].substr(0, 79)},
        {"NS out of order", 3, good[3].substr(0, 75) + "    9"},
        {"MAT 0 inside the material", 46, "    0" + good[46].substr(70)},
        {"a NC that is not the section length", 41,
         good[41].substr(0, 44) + "          7" + good[41].substr(55)},
        {"NN not 4 NFP", 46, good[46].substr(0, 44) + "         20" + good[46].substr(55)},
        {"a negative yield", 47, good[47].substr(0, 22) + "-7.99800-01" + good[47].substr(33)},
        {"no SEND after MT451", 43, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = good;
        if (c.text.empty()) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(c.line));
        } else {
            lines[c.line] = c.text;
        }
        std::ofstream out("broken.dat", std::ios::binary);
        for (const std::string& l : lines) out << l << '\n';
        out.close();
        int status = 0;
        const std::string read = Read_Back({"broken.dat"}, status);
        EXPECT_EQ(status, 1) << read;
        EXPECT_NE(read.find("ERROR broken.dat:"), std::string::npos) << read;
    }
}

}  // namespace
