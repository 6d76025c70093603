// The last stage of an event: multiplicities, the pre-fission history of the event, the
// list-mode record and the progress lines.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "events/event_stages.h"
#include "events/list_mode.h"
#include "events_fixture.h"
#include "platform/stops.h"
#include "support/numerics.h"

namespace {

using namespace zov::events;
using zov::analyzers::Arr;
zov::run::Run_State& St = zov::run::Run;
Channel_Setup& Chan = zov::events::Setup;

struct Event_Record_Test : events_test::Events_Test {
    // A calculation with list-mode output into out/test.lmd (all columns; neutron and gamma
    // lines when `plus`), its bin set up.
    void Open_With_List_Mode(bool plus, int64_t Emode = zov::run::Emode_EN, float energy = 2.53e-08f) {
        Open_Bin(4711, Emode, energy);
        zov::platform::Make_Folder("out");
        St.LMD_Name = "test.lmd";
        St.LMD_File = "out/test.lmd";
        zov::run::Set_LMD_Columns(St, true);
        St.LMD_Neutrons = St.LMD_Gammas = plus;
        Write_List_Mode_Header();
    }
    // The records written so far: the file after the header, line by line.
    std::vector<std::string> Record_Lines() {
        zov::platform::File_Close_All();
        std::ifstream in("out/test.lmd");
        std::vector<std::string> lines;
        bool header = true;
        for (std::string line; std::getline(in, line);) {
            if (header) {
                header = line.rfind("*", 0) == 0 || line == " ";
                if (header) continue;
            }
            lines.push_back(line);
        }
        return lines;
    }
};

std::vector<std::string> Fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    return f;
}

// Records of an option without a beam: the fixed columns, the fragment kinematics after full
// acceleration with opposite directions, the energy balance within the rounding of the masks,
// and the empty particle list of a first-chance event.
TEST_F(Event_Record_Test, Records_Without_A_Beam) {
    Open_With_List_Mode(false, zov::run::Emode_GS, 6.5f);
    for (int i = 0; i < 300; ++i) One_Event();
    const std::vector<std::string> lines = Record_Lines();
    ASSERT_EQ(lines.size(), 300u);
    // The masks of the columns: width and decimals (-1: an integer), each followed by a blank;
    // E@fission "###.###" without one, then the empty particle list and the line's blank.
    const std::pair<int, int> masks[] = {{3, -1}, {4, -1}, {4, -1}, {5, 1}, {3, -1}, {3, -1}, {4, -1},
                                         {4, -1}, {4, -1}, {4, -1}, {5, 1}, {5, 1},  {5, 1},  {5, 1},
                                         {7, 2},  {8, 4},  {8, 2},  {7, 2}, {8, 4},  {8, 2},  {7, 2},
                                         {7, 2},  {3, -1}, {3, -1}, {7, 2}, {7, 2}};
    std::string pattern;
    for (auto [w, d] : masks) {
        pattern += d < 0 ? "[ \\d-]{" + std::to_string(w - 1) + "}\\d "
                         : "[ \\d-]{" + std::to_string(w - d - 1) + "}\\.\\d{" + std::to_string(d) + "} ";
    }
    const std::regex layout(pattern + "  6\\.500   ");
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(std::regex_match(line, layout));
        const std::vector<std::string> f = Fields(line);
        ASSERT_EQ(f.size(), 27u);
        auto v = [&](int k) { return std::stod(f[size_t(k)]); };
        EXPECT_EQ(v(1), 92);
        EXPECT_EQ(v(2), 236);
        EXPECT_EQ(v(4) + v(5), 92);
        EXPECT_EQ(v(6) + v(7), 236);
        EXPECT_EQ(v(22), v(6) - v(8));
        EXPECT_EQ(v(23), v(7) - v(9));
        EXPECT_NEAR(v(14) + v(17), v(24), 0.02);
        EXPECT_EQ(f[15][0] == '-' ? f[15].substr(1) : "-" + f[15], f[18]);
        EXPECT_NEAR(std::fabs(v(19) - v(16)), 180.0, 0.011);
        EXPECT_NEAR(v(20) + v(21) + v(24), v(26) + v(3), 0.07);
    }
}

// Records of U-235 thermal fission with the neutron and gamma lines: a beam option writes the
// lab energy and cosine of every fragment neutron; every list has the values of its event.
TEST_F(Event_Record_Test, Neutron_And_Gamma_Lines) {
    Open_With_List_Mode(true);
    std::vector<int64_t> neutrons, light, heavy, e2_light;
    for (int i = 0; i < 100; ++i) {
        One_Event();
        neutrons.push_back(Event.I_nu_all);
        light.push_back(int64_t(Event.Nu_light));
        heavy.push_back(int64_t(Event.Nu_heavy));
        e2_light.push_back(Event.Ig2_light);
    }
    const std::vector<std::string> lines = Record_Lines();
    ASSERT_EQ(lines.size(), 100u * 10u);
    for (size_t e = 0; e < 100; ++e) {
        const std::string* l = &lines[10 * e];
        SCOPED_TRACE(l[0]);
        for (int k = 0; k <= 8; ++k) {
            ASSERT_EQ(l[k + 1].substr(0, 3), "  " + std::to_string(k));
            ASSERT_EQ(l[k + 1].back(), ' ');
            ASSERT_EQ(l[k + 1].find("nan"), std::string::npos);
        }
        EXPECT_EQ(Fields(l[1]).size(), 1 + 3 * size_t(neutrons[e]));
        EXPECT_EQ(Fields(l[2]).size(), 1 + 4 * size_t(light[e]));
        EXPECT_EQ(Fields(l[3]).size(), 1 + 4 * size_t(heavy[e]));
        const std::vector<std::string> e2 = Fields(l[6]);
        EXPECT_EQ(e2.size(), 2 + size_t(e2_light[e]));
        EXPECT_TRUE(e2.back() == "GS" || e2.back().rfind("M(", 0) == 0) << e2.back();
    }
}

// The particle list of the pre-fission emission: the history found for the bin, the empty code
// when none fits or none is stored for the mass loss, and the message beyond six particles.
TEST_F(Event_Record_Test, Pre_Fission_Particle_Lists) {
    Open_With_List_Mode(false);
    One_Event();
    zov::entrance::Chances.N_Chance_Emit = 1;
    zov::entrance::Chances.N_Chance_Fis = 3;
    zov::entrance::Multi_Histories& H = zov::entrance::Chances.En_multi_mem;
    const int64_t e1[] = {0, 35};
    // Mass loss 1: a proton at bin 50, a neutron at bin 49, a neutron at bin 50 (key codes 4, 3, 3).
    H.Key_Codes[1] = {0, 4, 3, 3};
    H.Packed_Energies[1] = {{},
                            zov::entrance::Pack_History(50, e1, 1),
                            zov::entrance::Pack_History(49, e1, 1),
                            zov::entrance::Pack_History(50, e1, 1)};
    struct Case {
        int64_t n, p, bin;
        const char* list;  // the particle list after E@fission, energies masked
    } cases[] = {
        {1, 0, 50, " 3 E "},   // the third entry fits
        {1, 0, 50, " 3 E "},   // and again after the wrap of the search
        {1, 0, 51, "  E "},    // no entry at bin 51: empty code, energy of the lowest bin
        {0, 2, 50, "  E E "},  // mass loss 2: nothing stored, no search
        {4, 3, 50, " Multiplicity of pre-scission particles > 6!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Frame.N_pre_n = c.n, Frame.N_pre_p = c.p, Frame.N_pre_np = c.n + c.p, Frame.I_Estar_Bin = c.bin;
        Event.N_sci_n = 0;
        Event_Record();
        EXPECT_EQ(H.Search_Pos[1], 3);
        EXPECT_EQ(H.Search_Pos[2], 0);
    }
    const std::vector<std::string> lines = Record_Lines();
    ASSERT_EQ(lines.size(), 1 + std::size(cases));
    const std::regex particle(R"( [ \d]{4}\.\d{3} [ -]{2}\d\.\d{4} [ \d]{5}\.\d\d)");
    for (size_t k = 0; k < std::size(cases); ++k) {
        const std::string& line = lines[k + 1];
        // The fixed columns end with E@fission, with one decimal in a multi-chance calculation
        // ("  6.5" at columns 164 to 168); the particle list follows.
        ASSERT_EQ(line.substr(164, 5), "  6.5") << line;
        const std::string list = std::regex_replace(line.substr(169), particle, " E");
        EXPECT_EQ(list, std::string(cases[k].list) + " ") << line;
    }
    // The fitting history's energy: 3.5 MeV plus the spread inside its 0.1-MeV bin.
    const double E = std::stod(Fields(lines[1])[28]);
    EXPECT_GE(E, 3.5);
    EXPECT_LT(E, 3.6);
    EXPECT_EQ(Event.Epre_list[1], 0);  // (the last case took no history)
}

// The hot-fragment neutrons follow the pre-fission list with their own code; a perturbed
// calculation without extended output writes no record although its file is open.
TEST_F(Event_Record_Test, Scission_Neutrons_And_Perturbed_Calculations) {
    Open_With_List_Mode(false, zov::run::Emode_GS, 6.5f);
    One_Event();
    Event.N_sci_n = 11;
    Event.Code_Sci.fill('5');
    for (int k = 1; k <= 11; ++k) Event.En_sci_list[size_t(k)] = 0.1f * float(k);
    Event_Record();
    St.Perturbed_Run = true;
    Event_Record();
    St.Out_PTB = true;
    Event_Record();
    const std::vector<std::string> lines = Record_Lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::string& line = lines[1];
    const size_t at = line.find("   6.500   5555555555 ");
    ASSERT_NE(at, std::string::npos) << line;
    const std::vector<std::string> f = Fields(line.substr(at));
    ASSERT_EQ(f.size(), 2 + 33u);
    for (int k = 1; k <= 11; ++k) EXPECT_NEAR(std::stod(f[size_t(3 * k - 1)]), 0.1 * k, 1e-9) << k;
}

// The progress line: at every tenth of a calculation from 100,000 events on, at the 1 % of one
// with 1,000,000 and more, at halves from 10,000 on; a number of events not divisible by 2 or 5
// gets its 100 % line only.
TEST_F(Event_Record_Test, Progress_Lines) {
    Open_Bin();
    One_Event();
    struct Case {
        int64_t N;
        std::vector<int64_t> at;
    } cases[] = {
        {2000000,
         {20000, 200000, 400000, 600000, 800000, 1000000, 1200000, 1400000, 1600000, 1800000, 2000000}},
        {123457, {123457}},
        {100000, {10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 100000}},
        {10000, {5000, 10000}},
        {9999, {}},
    };
    const std::regex progress(
        R"( (\d+) Events \( *(\d+)% \) of  (\d+) events processed at \d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.N);
        St.N_Events = c.N;
        Frame.I_Event = 0;
        for (int64_t i = 0; i < c.N; ++i) Event_Record();
        std::istringstream text(Console_Text());
        std::vector<int64_t> at;
        for (std::string line; std::getline(text, line);) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(line, m, progress)) << line;
            at.push_back(std::stoll(m[1]));
            EXPECT_EQ(std::stoll(m[2]), zov::support::CINT_D(100.0 * double(at.back()) / double(c.N)));
            EXPECT_EQ(std::stoll(m[3]), c.N);
        }
        EXPECT_EQ(at, c.at);
    }
}

// Multiplicities of the whole event; a total beyond the array gets its warning.
TEST_F(Event_Record_Test, Multiplicities_Of_The_Event) {
    Open_Bin();
    One_Event();
    Frame.N_pre_n = 3, Frame.N_pre_p = 1, Frame.N_pre_np = 4;
    Event.N_sci_n = 2, Event.Nu_frag = 4.0f;
    Event_Record();
    EXPECT_EQ(Event.Nu_tot, 9.0f);
    EXPECT_EQ(Arr.NN(9), 1.0);
    EXPECT_EQ(Arr.NNCN(3), 1.0);
    EXPECT_EQ(Arr.NP(1), 1.0);
    Event.N_sci_n = 44;
    Event_Record();
    EXPECT_EQ(Console_Text(), "<W> NN out of bounds, I_nu = 51\n");
}

// The 100th repaired event stops the calculation: the records written before it stay in the
// list-mode file.
TEST_F(Event_Record_Test, Records_Stay_When_The_Hundredth_Repair_Stops) {
    Open_With_List_Mode(false, zov::run::Emode_GS, 6.5f);
    for (int i = 0; i < 20; ++i) One_Event();
    Event_Run.N_Excess_E = 99;
    Chan.E_at_fission = -300.0f;
    EXPECT_THROW(One_Event(), zov::platform::Program_Stop);
    EXPECT_EQ(Record_Lines().size(), 20u);
}

// A list-mode file that cannot be written stops the program with its message.
TEST_F(Event_Record_Test, Failed_Record_Write_Stops) {
    Open_With_List_Mode(false);
    One_Event();
    zov::platform::File_Fail_Writes(true);
    try {
        Event_Record();
        ADD_FAILURE() << "no stop";
    } catch (const zov::platform::Program_Stop& stop) {
        EXPECT_EQ(stop.exit_status, 1);
        EXPECT_EQ(stop.text, "<E> Cannot write file out/test.lmd.");
    }
    zov::platform::File_Fail_Writes(false);
}

}  // namespace
