/*
 * Checks the opening part of the result document line by line: the head with its tags and title,
 * and the blocks that Write_Prompt_Opening puts out. Each test sets global run, entrance or event
 * state, calls a writer and reads back the text; Section cuts out one block, with its opening and
 * closing lines included. Apart from the event count passed to Write_Head_And_Title the writers
 * take no arguments, so the fixtures must put the globals into a known state before each test.
 * Fission_Channels builds on Document_Head and adds the channel set-up and the sampled event
 * counts.
 */
#include "xml/document_head.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "entrance/entrance_state.h"
#include "events/setup_state.h"
#include "params/parameters.h"
#include "results_fixture.h"
#include "support/line_writer.h"

namespace zx = zov::xml;
namespace zr = zov::run;
namespace ze = zov::entrance;
using zov_test::Count_Of;
using zov_test::Lines_Of;
using zov_test::Section;

namespace {

// The base SetUp has to run first, because the values set here are laid over the run state that it
// prepares. A test then changes just the globals it is about.
struct Document_Head : zov_test::Results_Fixture {
    void SetUp() override {
        Results_Fixture::SetUp();
        ze::Entrance = ze::Entrance_State{};
        ze::Espec = ze::Espec_Table{};
        ze::Chances = ze::Chance_Tables{};
        zov::params::Par.Delta_S0 = 0.0f;
        // The nominal number of events. The title compares it with the number handed to
        // Write_Head_And_Title, so a test that passes 100000 gets no line about missing events.
        zr::Run.N_Events = 100000;
    }
    void TearDown() override {
        // Tables that a test has sized with Redim are replaced by default ones, so that their rows
        // do not reach a later test in the same program.
        ze::Espec = ze::Espec_Table{};
        ze::Chances = ze::Chance_Tables{};
        Results_Fixture::TearDown();
    }
};

// Compares whole lines, leading blanks included. A line that merely contains the text does not
// count as a match.
bool Has(const std::vector<std::string>& lines, const std::string& l) {
    for (const auto& x : lines)
        if (x == l) return true;
    return false;
}

TEST_F(Document_Head, Declaration_And_Root_Tags) {
    // A single system has no block tag of its own. The first member of a pair gets one after the
    // XML declaration and the root tag, while the second member continues the same document and
    // therefore starts without a declaration.
    struct Case {
        bool two;
        int64_t member;
        std::vector<std::string> head;
    } cases[] = {
        {false, 1, {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<ZOV>", "  <Title>"}},
        {true,
         1,
         {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<ZOV>", " <ZOV1>",
          "This ZOV block contains only data of the first system!",
          "The data of the second system and the combined data of",
          "both systems are found in the next ZOV block.", "  <Title>"}},
        {true,
         2,
         {" ", " <ZOV2>", "This ZOV block contains the data of the second system",
          "and the combined data (e.g. covariances/correlations) of both systems.", "  <Title>"}},
    };
    for (const Case& c : cases) {
        zr::Run.Two_Systems = c.two;
        zr::Run.I_Sys_Pair = c.member;
        // Reopening the output limits Text() to the current case; otherwise the comparison from
        // the first line on would see the head of the case before.
        Open();
        zx::Write_Head_And_Title(100000);
        const auto lines = Lines_Of(Text());
        // Only the first head.size() lines are compared, so the expected lists can stop at the
        // title tag and leave the title itself to the tests below.
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(c.head.size())),
                  c.head);
    }
}

// The standard title of a thermal-neutron calculation: the box, the date, the events, the
// nucleus and the incident energy as entered (not Energy - E_Isomer in single precision).
TEST_F(Document_Head, Title_Of_A_Neutron_Induced_Calculation) {
    zr::Run.Emode = zr::Emode_EN;
    zr::Run.I_Iso = 1;
    // Floats near 0.0765 are about 7.45e-9 apart, so the sum keeps the incident energy only as
    // three such steps, about 2.24e-08. Subtracting E_Isomer again would print that number,
    // whereas the expected line shows the 2.53e-08 held in E_Incident.
    zr::Run.Energy = 2.53e-08f + 0.0765f;
    ze::Entrance.E_Incident = 2.53e-08f;
    ze::Entrance.E_Isomer = 0.0765f;
    ze::Entrance.Spin_Target = 3.5f;
    ze::Entrance.Spin_CN = 4.25f;
    zov::params::Par.Delta_S0 = 0.3f;
    zx::Write_Head_And_Title(100000);
    const auto t = Section(Text(), "  <Title>", "  </Title>");
    // The 19 lines are the opening tag, eight lines up to the date and ten from the event count to
    // the closing tag. The check is fatal because fixed positions are read after it.
    ASSERT_EQ(t.size(), 19u);
    EXPECT_EQ(t[1], std::string(59, '*'));
    EXPECT_EQ(t[2], " ");
    EXPECT_EQ(t[3], "       *****************************");
    EXPECT_EQ(t[4], "       *   ZOV Version 2024/1.1    *");
    EXPECT_EQ(t[5], "       *  (c) the ZOV developers   *");
    EXPECT_EQ(t[6], "       *****************************");
    EXPECT_EQ(t[7], " ");
    // The time of writing changes from run to run, so the pattern fixes only the digits and
    // separators of the date line.
    EXPECT_TRUE(std::regex_match(t[8], std::regex(R"(Output written on \d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d)")))
        << t[8];
    EXPECT_GT(zr::Run.Output_Time, 0.0);
    const std::vector<std::string> rest = {
        "Calculation with 100000 events.",
        " ",
        "Calculated yields for the nucleus Z =   92 , A =  236",
        " formed by (n,f) with En =  2.53e-08 MeV.",
        " Spin of target nucleus =  3.5",
        " rms spin of commpound nucleus =  4.25.",
        " Isomer #  1, at E* =  0.0765 MeV",
        " Global parameter values used.",
        " Shell effect at symmetry Delta_S0 =       0.3",
        "  </Title>",
    };
    EXPECT_EQ(std::vector<std::string>(t.begin() + 9, t.end()), rest);
}

TEST_F(Document_Head, Energy_Lines_Of_The_Options) {
    // Rows of the table start at index 1; index 0 exists in the bounds but is not listed in the
    // expected output.
    ze::Espec.Espec_E.Redim({0, 2});
    ze::Espec.Espec_J.Redim({0, 2});
    ze::Espec.Espec_W.Redim({0, 2});
    ze::Espec.Espec_E(1) = 6.5f;
    ze::Espec.Espec_J(1) = 2.0f;
    ze::Espec.Espec_W(1) = 0.25f;
    // Espec_J(2) is left unset on purpose: the expected second row shows spin 0, the value a cell
    // has after Redim.
    ze::Espec.Espec_E(2) = 7.0f;
    ze::Espec.Espec_W(2) = 0.75f;
    zr::Run.File_Espec1 = "in/Espectrum.in";
    // Energy, Eexc_CN and E_Incident get different values, so each expected line reveals its
    // source: 6 for the excitation energy, 11.5 for the energy above the ground state in the EB
    // case, 12 for the incident particle.
    zr::Run.Energy = 6.0f;
    ze::Entrance.Eexc_CN = 11.5f;
    ze::Entrance.Spin_CN = 7.0f;
    ze::Entrance.E_Incident = 12.0f;
    struct Case {
        int64_t emode;
        std::vector<std::string> lines;
    } cases[] = {
        {zr::Emode_EB,
         {" at E* =  6 MeV above the outer saddle", "   (E* =  11.5 MeV above the ground state).",
          " Spin =  7"}},
        {zr::Emode_GS, {" at E* =  6 MeV above the ground state.", " Spin =  7"}},
        {zr::Emode_FC,
         {" at E* =  6 MeV above the ground state.", " Spin =  7", " Only first-chance fission!"}},
        {zr::Emode_EP,
         {" formed by (p,f) with Ep =  12 MeV.", " Spin of target nucleus =  0",
          " rms spin of commpound nucleus =  7"}},
        {zr::Emode_EA,
         {" formed by (alpha,f) with Ealpha =  12 MeV.", " Spin of target nucleus =  0",
          " rms spin of commpound nucleus =  7"}},
        {zr::Emode_ES,
         {" with user-defined excitation-energy distribution", " from the file in/Espectrum.in.",
          " Only first-chance fission.", "*               E* (MeV)      Spin        Weight",
          "*              6.5           2             0.25",
          "*              7             0             0.75"}},
        {zr::Emode_EM,
         {" with user-defined excitation-energy distribution", " from the file in/Espectrum.in.",
          " Multi-chance fission supported.", "*               E* (MeV)      Spin        Weight",
          "*              6.5           2             0.25",
          "*              7             0             0.75"}},
    };
    for (const Case& c : cases) {
        zr::Run.Emode = c.emode;
        Open();
        zx::Write_Head_And_Title(100000);
        const auto t = Section(Text(), "  <Title>", "  </Title>");
        // Indices 0 to 11 are common to all options: tag, stars, blank, four box lines, blank,
        // date, events, blank and nucleus. The option's own lines start at 12, and the size must
        // exceed 12 plus their number because the line after them is read too.
        ASSERT_GT(t.size(), 12 + c.lines.size());
        EXPECT_EQ(
            std::vector<std::string>(t.begin() + 12, t.begin() + 12 + static_cast<long>(c.lines.size())),
            c.lines)
            << c.emode;
        // Finding the parameter line directly behind the expected ones shows that the option wrote
        // no further energy line.
        EXPECT_EQ(t[12 + c.lines.size()], " Global parameter values used.");
    }
}

// Conditional lines of the title: events short of the nominal number, the user's parameter
// file (cleaned of its comments), the scaling factors and the notes.
TEST_F(Document_Head, Conditional_Title_Lines) {
    // The rows cover the ways a comment can appear. A leading apostrophe removes the whole line, a
    // closed /' '/ pair is cut out, a later apostrophe drops the rest, and an unclosed /' runs to
    // the end of the line. Row two shrinks to "_P_Shell_S1 = -2.5" this way, its leading blanks
    // removed as well.
    zov_test::Put("MyParameters.dat",
                  "' my parameters\n"
                  "  _P_Shell_S1 = -2.5   /' shell '/ ' trailing comment\n"
                  "\n"
                  "/' only a comment '/\n"
                  "_Delta_S0 = 0.2 /' not closed\n");
    zr::Run.Read_MyParameters = true;
    zr::Run.EOScale = 0.5f;
    zr::Run.D_Par_Fac = 0.9f;
    zr::Run.Out_Cor = true;
    zr::Run.Emode = zr::Emode_ES;
    ze::Espec.Espec_High = true;
    // The chances count as calculated although no fission events are entered, which is the state
    // that brings up the line about low fission probability.
    ze::Chances.Chance_Calc = 1;
    zx::Write_Head_And_Title(99990);
    const auto t = Section(Text(), "  <Title>", "  </Title>");
    for (const char* l :
         {"  The nominal number of 100000 events was not reached, because",
          "  the nominal number of events to be calculated.",
          " Values of Parameters found in MyParameters.dat are replaced.", "_P_Shell_S1 = -2.5",
          "_Delta_S0 = 0.2", " Even-odd effect at scission scaled with a factor  0.5.",
          " Variation of perturbed parameters scaled by a factor  0.9.",
          " Due to low fission probability, the fission chances could not be determined.",
          "Note: Only first-chance fission is calculated ",
          "      when an excitation-energy distribution is given on input.",
          "The program Vanterok may be used to convert the output of", "a simpler format!"}) {
        EXPECT_TRUE(Has(t, l)) << l;
    }
    // The lengths 66 and 64 tell these two star rows apart from each other and from the 59 stars
    // that open the title.
    EXPECT_TRUE(Has(t, std::string(66, '*')));
    EXPECT_TRUE(Has(t, std::string(64, '*')));
    // Cleaned lines that are empty are left out.
    const auto a =
        std::find(t.begin(), t.end(), " Values of Parameters found in MyParameters.dat are replaced.");
    // Fatal, because the two lines after this position are dereferenced next.
    ASSERT_NE(a, t.end());
    EXPECT_EQ(*(a + 1), "_P_Shell_S1 = -2.5");
    EXPECT_EQ(*(a + 2), "_Delta_S0 = 0.2");
}

TEST_F(Document_Head, Fission_Probability) {
    struct Case {
        // P_f is fis / cascades, so 250 / 1000 = 0.25. Without fission events the writer gives the
        // share of a single event as a limit, 1 / 400 = 0.0025, and calc = 0 replaces the number
        // by a notice.
        int64_t calc, fis, cascades;
        std::vector<std::string> lines;
    } cases[] = {
        {1, 250, 1000, {"P_f = 250(fission events) / 1000(all events) = 0.25"}},
        {1, 0, 400, {" P_f smaller than 0.0025"}},
        {0, 0, 0, {"P_f was not calculated.", "('GS' option provides P_f above E* = 2 MeV.)"}},
    };
    for (const Case& c : cases) {
        ze::Chances.Chance_Calc = c.calc;
        ze::Chances.N_Chance_Fis = c.fis;
        ze::Chances.N_Cascades = c.cascades;
        Open();
        zx::Write_Prompt_Opening();
        const auto p = Section(Text(), "    <P_fission>", "    </P_fission>");
        // Five lines are fixed: the opening tag with three heading lines before the result, and
        // the closing tag after it.
        ASSERT_EQ(p.size(), 5 + c.lines.size());
        EXPECT_EQ(std::vector<std::string>(p.begin() + 4, p.end() - 1), c.lines);
    }
}

// EM rows of the fission probability per row of the E* table: a row without events or
// without fission events has P_f and uncertainty 0.
TEST_F(Document_Head, Fission_Probability_Per_Table_Row) {
    zr::Run.Emode = zr::Emode_EM;
    ze::Chances.Chance_Calc = 1;
    ze::Chances.N_Chance_Fis = 3;
    ze::Chances.N_Cascades = 600;
    ze::Espec.N_Espec = 3;
    ze::Espec.Espec_E.Redim({0, 3});
    ze::Espec.Espec_E(1) = 6.0f;
    ze::Espec.Espec_E(2) = 7.0f;
    ze::Espec.Espec_E(3) = 8.0f;
    ze::Chances.Espec_N.Redim({0, 3});
    ze::Chances.Espec_Nfis.Redim({0, 3});
    // The 11.2 % expected for this row is the relative error of both counts added in quadrature:
    // sqrt(1/100 + 1/400) = 0.1118. P_f itself is 100 / 400 = 0.25.
    ze::Chances.Espec_N(1) = 400;
    ze::Chances.Espec_Nfis(1) = 100;
    // Row 2 has events but no fission, and row 3 keeps the zeros from Redim, so the two rows reach
    // the zero cases of both divisions.
    ze::Chances.Espec_N(2) = 200;
    ze::Chances.Espec_Nfis(2) = 0;
    zx::Write_Prompt_Opening();
    const std::string text = Text();
    EXPECT_NE(text.find("E*/MeV   Calculated events   Fission events   P_f   Statistical uncertainty (%)\n"
                        " 6             400           100           0.25          11.2\n"
                        " 7             200           0             0             0\n"
                        " 8             0             0             0             0\n"),
              std::string::npos)
        << text;
    // A division by a zero count would not stop the program but print nan or inf, so the whole
    // text is searched for them.
    EXPECT_EQ(Count_Of(text, "nan"), 0u);
    EXPECT_EQ(Count_Of(text, "inf"), 0u);
}

TEST_F(Document_Head, Multi_Chance_Without_Emission) {
    // With no emission entered, the block is one sentence without a table, and the comparison
    // covers the complete section so that nothing extra can slip in.
    zx::Write_Prompt_Opening();
    const std::vector<std::string> want = {"    <Multi_chance>", "Probability of first-chance fission: 100%.",
                                           "    </Multi_chance>"};
    EXPECT_EQ(Section(Text(), "    <Multi_chance>", "    </Multi_chance>"), want);
}

// With emission: the contributions of the chances and the table of the E* bins, whose
// columns stop at n = 10 and n + p <= 10; 10 neutrons and 2 protons note the 11 first chances.
TEST_F(Document_Head, Multi_Chance_Table) {
    auto& c = ze::Chances;
    c.N_Chance_Emit = 5;
    c.P_Chance.Redim({0, 10}, {0, 10});
    c.P_Chance_E.Redim({0, 10}, {0, 10}, {0, 1000});
    c.P_Chance(0, 0) = 0.75f;
    c.P_Chance(1, 0) = 0.25f;
    c.P_Chance(3, 2) = 0.125f;
    // The third index counts steps of 0.1 MeV: bin 62 becomes the row 6.2 and bin 60 the row 6.0.
    c.P_Chance_E(0, 0, 62) = 0.5f;
    c.P_Chance_E(1, 0, 60) = 0.25f;
    // P_Chance reaches only n = 3, so the expected Chance_n_max of 10 can come from this entry
    // alone. It also lies outside the printed columns, since n + p = 12.
    c.P_Chance_E(10, 2, 61) = 0.125f;
    zr::Run.Emode = zr::Emode_EN;
    zx::Write_Prompt_Opening();
    const auto m = Section(Text(), "    <Multi_chance>", "    </Multi_chance>");
    EXPECT_EQ(c.Chance_n_max, 10);
    EXPECT_EQ(c.Chance_p_max, 2);
    EXPECT_EQ(c.Chance_bin_max, 62);
    EXPECT_EQ(m[1], "Pre-compound neutron emission is considered.");
    EXPECT_TRUE(Has(m, "               0             0             0.75"));
    EXPECT_TRUE(Has(m, "               1             0             0.25"));
    EXPECT_TRUE(Has(m, "               3             2             0.125"));
    EXPECT_TRUE(Has(m, "Only 11 first chances given."));
    // 30 columns: n 0..8 with p 0..2, n = 9 with p 0..1, n = 10 with p 0.
    std::string head = " E*/MeV ";
    for (int n = 0; n <= 10; ++n)
        for (int p = 0; p <= 2 && n + p <= 10; ++p)
            head += "  " + zov::support::Str_Int(n) + " /" + zov::support::Str_Int(p) + "   ";
    head += " ";
    EXPECT_TRUE(Has(m, head));
    auto row = [](const char* e, int col, const char* v) {
        std::string r = e;
        // Columns count from 0 with p running fastest: 0 to 2 belong to n = 0, so column 3 is (1,
        // 0). The total of 30 is 9 x 3 + 2 + 1. A col of -1 matches no k and yields a row of
        // zeros.
        for (int k = 0; k < 30; ++k) r += k == col ? v : "    0.00000";
        return r + " ";
    };
    EXPECT_TRUE(Has(m, row("   6.0", 3, "    0.25000")));  // column (1, 0)
    EXPECT_TRUE(Has(m, row("   6.1", -1, "")));            // (10, 2) has no column
    EXPECT_TRUE(Has(m, row("   6.2", 0, "    0.50000")));
    EXPECT_EQ(m[m.size() - 2], "list-mode output file, if the list-mode option is activated.");
}

}  // namespace

namespace {

namespace zev = zov::events;

// Deriving from Document_Head keeps the reset of the entrance state, which matters here because
// the emission count decides between the exact and the sampled form.
struct Fission_Channels : Document_Head {
    void SetUp() override {
        Document_Head::SetUp();
        zev::Setup = zev::Channel_Setup{};
        zev::Frame = zev::Calculation_Frame{};
        auto& s = zev::Setup;
        // Modes that get no value here keep their default yield and appear as 0 % in the exact
        // form.
        s.Yield_Mode_0 = 0.0022423f;
        s.Yield_Mode_1 = 0.2084f;
        s.Yield_Mode_2 = 0.7838f;
        s.Yield_Mode_3 = 0.0055f;
        s.Yield_Mode_5 = 0.00011f;
    }
    void TearDown() override {
        zev::Setup = zev::Channel_Setup{};
        zev::Frame = zev::Calculation_Frame{};
        Document_Head::TearDown();
    }
    // Opens the output anew on each call, so a test may change a global and call it again; the
    // returned lines come from the latest write only.
    std::vector<std::string> Channels() {
        Open();
        zx::Write_Prompt_Opening();
        return Section(Text(), "    <Fission_channels>", "    </Fission_channels>");
    }
};

// The exact form: every channel from the set-up, the channel near Z=38 only up to A = 219 and
// with its value one zone further (column 56).
TEST_F(Fission_Channels, Exact_Form) {
    zr::Run.A_CN = 219;
    // EN without emission selects the exact form. Emission, or one of the options listed in
    // Monte_Carlo_Form, would switch to the sampled shares.
    zr::Run.Emode = zr::Emode_EN;
    const std::vector<std::string> want = {
        "    <Fission_channels>",
        std::string(58, '-'),
        "--- Relative yields of fission channels (exact values) ---",
        std::string(58, '-'),
        " ",
        "Yield of SL (super long) Channel =         0.2242 %",
        "Yield of S1 (standard I) Channel =         20.84 %",
        "Yield of S2 (standard II) Channel =        78.38 %",
        "Yield of SA (superasymmetric) Channel =    0.5500001 %",  // 0.0055 x 100 in single precision
        "Yield of Channel near Z=82 =               0 %",
        "Yield of channel near Z=38 =                             0.011 %",
        "Yield of S1 Channel in both fragments =    0 %",
        "Yield of S2 Channel in both fragments =    0 %",
        "    </Fission_channels>",
    };
    const auto got = Channels();
    EXPECT_EQ(got, want);
    // Print zones are 14 columns wide. The other values follow a blank at column 42 = 3 x 14, and
    // this one follows a blank at 56 = 4 x 14, counted from 0.
    EXPECT_EQ(got[10].find("0.011") - 1, 56u);  // the value's leading blank at column 56
    zr::Run.A_CN = 220;
    for (const auto& l : Channels()) EXPECT_EQ(l.find("Z=38"), std::string::npos) << l;
}

// The Monte-Carlo form (multi-chance emission, or an option beyond EN): the shares of the
// sampled events; SL, S1, S2 and SA always, the others only with events, Z=38 before Z=82.
TEST_F(Fission_Channels, Monte_Carlo_Form) {
    auto& n = zev::Frame.N_Events_Mode;
    n = {};
    n[1] = 300;
    n[2] = 600;
    n[4] = 50;
    n[5] = 25;
    n[7] = 25;
    // Element 10 holds the total over the modes, 300 + 600 + 50 + 25 + 25 = 1000, and is the
    // denominator of the shares: 300 / 1000 gives 30 %.
    n[10] = 1000;
    zr::Run.A_CN = 210;
    struct Case {
        // The first case keeps EN and switches the form by emission alone; the others have no
        // emission and switch it by the option alone.
        int64_t emode, emit;
    } cases[] = {
        {zr::Emode_EN, 3}, {zr::Emode_EP, 0}, {zr::Emode_EA, 0}, {zr::Emode_ES, 0}, {zr::Emode_EM, 0}};
    for (const Case& c : cases) {
        zr::Run.Emode = c.emode;
        ze::Chances.N_Chance_Emit = c.emit;
        // No events are entered for S1 in both fragments, so that row is missing, while SL and SA
        // are listed with 0 %.
        const std::vector<std::string> want = {
            "    <Fission_channels>",
            std::string(66, '-'),
            "--- Relative yields of fission channels (Monte-Carlo sampling) ---",
            std::string(66, '-'),
            " ",
            "Yield of SL (super long) Channel =         0 %",
            "Yield of S1 (standard I) Channel =         30 %",
            "Yield of S2 (standard II) Channel =        60 %",
            "Yield of SA (superasymmetric) Channel =    0 %",
            "Yield of channel near Z=38 =                             2.5 %",
            "Yield of channel near Z=82 =               5 %",
            "Yield of S2 Channel in both fragments =    2.5 %",
            "    </Fission_channels>",
        };
        EXPECT_EQ(Channels(), want) << c.emode;
    }
    // Without events every share is 0.
    n = {};
    // The total is now 0 as well, so the share would be 0 / 0. Emode still holds the last case of
    // the loop, which keeps the sampled form selected.
    EXPECT_EQ(Channels()[5], "Yield of SL (super long) Channel =         0 %");
}

TEST_F(Fission_Channels, Selected_Channel) {
    zr::Run.I_Mode_selected = 2;
    const auto c = Channels();
    // The notice closes the block, so it is addressed from the end and does not depend on how many
    // channel rows come before it.
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[c.size() - 3], " ");
    EXPECT_EQ(
        c[c.size() - 2],
        "The following calculations are restricted to the contribution of the selected fission channel 2!");
}

}  // namespace
