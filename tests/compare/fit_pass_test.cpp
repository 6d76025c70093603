// The fit pass on calculations set up by hand: the analyzers and means are placed so that
// most terms come out as plain numbers (a model one uncertainty off a data point adds 1), and
// the fit log of the process is read back line by line.
#include "compare/fit_pass.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "compare/display_pass.h"
#include "compare_fixture.h"
#include "decay/decay_table.h"
#include "events/setup_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/text.h"
#include "xml/results_state.h"

namespace zov::compare {
namespace {

namespace fs = std::filesystem;
using run::Emode_EB;
using run::Emode_EN;
using run::Emode_EP;
using run::Emode_GS;

// The fixture runs Fit_Pass in a temporary folder that holds tmp for the fit log and GRAF for
// graph files. Tests place calculated values in the global state, call Pass with a list of term
// keys, and compare the lines it returns and the sum in Chisqr_Fit_present.
class FitPassTest : public Compare_Fixture {
  protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the settings of this class lie
        // on top of its state.
        Compare_Fixture::SetUp();
        home_ = fs::current_path();
        char tmpl[] = "/tmp/zov_fit_pass_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        fs::current_path(dir_);
        fs::create_directory("tmp");
        fs::create_directory("GRAF");
        // These arrays are the ones the APRE, ZPOST and ZVSAPOST terms read. They need their
        // bounds before a helper stores a value in them: masses go up to 350, elements up to 150.
        analyzers::Arr.APRE.Redim({0, 350});
        analyzers::Arr.ZPOST.Redim({0, 150});
        analyzers::Arr.Zpolarpost.Redim({0, 350});
        run::Run.Fit_Mode = true;
        run::Run.I_thread = 2;  // no graph output
        // From iteration 3 on the head of an iteration has no start value to report, so this keeps
        // the start value logic out of the tests that do not ask for it.
        run::Run.I_Fit_Set = 3;
    }
    // This is also called in the middle of a test, between the cases of a table, and so has to
    // leave everything ready for another SetUp. The folder is left before it is removed.
    void TearDown() override {
        platform::File_Close_All();
        fs::current_path(home_);
        fs::remove_all(dir_);
        Fit = Fit_State{};
        events::Setup = events::Channel_Setup{};
        xml::Results = xml::Results_State{};
        decay::Decay = decay::Decay_State{};
        Compare_Fixture::TearDown();
    }

    // The lines that one fit pass appends to the fit log of the process.
    std::vector<std::string> Pass(const std::string& fit_list) {
        run::Run.Fit_List = fit_list;
        // The log grows from pass to pass. Counting its lines before the call and cutting them off
        // afterwards leaves the lines of this pass; before the first pass the file does not exist
        // and counts as 0 lines.
        const size_t before = Log().size();
        Fit_Pass();
        std::vector<std::string> lines = Log();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
        return lines;
    }
    static std::vector<std::string> Log() {
        std::vector<std::string> lines;
        // The file name carries the process number, so a test that changes I_thread reads a
        // different log from then on.
        std::ifstream in("tmp/Fitlog" + support::Text_Of(run::Run.I_thread) + ".dat");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Pre-neutron yields one (widened) uncertainty above every point of a set, read at its
    // index step: each point adds exactly 1.
    static void Apre_Above(const std::string& name, int64_t step) {
        const Data_Set s = Read_Stepped(name, step);
        for (size_t k = 0; k < s.y.size(); ++k) {
            // The k-th value of the set belongs to mass imin + k * step. The uncertainty is raised
            // to at least 0.2 exactly as in the comparison: a point 3 with uncertainty 0 puts the
            // model at 3.2, and (0.2 / 0.2) squared is 1.
            analyzers::Arr.APRE(s.imin + static_cast<int64_t>(k) * step) =
                static_cast<double>(s.y[k]) + static_cast<double>(support::Max_S(s.dy[k], 0.2f));
        }
    }
    // Element yields one uncertainty above every point of a set.
    static Data_Set Zpost_Above(const std::string& name) {
        // Covers the whole set including its end points and returns it, so a test can go on to
        // change single elements or build the expected graph lines. The uncertainties are taken as
        // they are, without a lower limit.
        const Data_Set s = Read_Set(name);
        for (int64_t Z = s.imin; Z <= s.imax; ++Z) {
            const size_t k = static_cast<size_t>(Z - s.imin);
            analyzers::Arr.ZPOST(Z) = static_cast<double>(s.y[k]) + static_cast<double>(s.dy[k]);
        }
        return s;
    }
    static Data_Set Read_Stepped(const std::string& name, int64_t step) {
        // The order of the reads is the layout of the set: first and last index, then all yields,
        // then all uncertainties. With step 2 the range 61 to 119 stands for 30 values of each
        // kind; a wrong step would take yields for uncertainties.
        Data_Set s;
        EXPECT_TRUE(support::Data_Reader.Restore(name)) << name;
        s.imin = support::Data_Reader.Read_Int();
        s.imax = support::Data_Reader.Read_Int();
        for (int64_t A = s.imin; A <= s.imax; A += step) s.y.push_back(support::Data_Reader.Read_Single());
        for (int64_t A = s.imin; A <= s.imax; A += step) s.dy.push_back(support::Data_Reader.Read_Single());
        return s;
    }
    // The value of a scalar set shifted by k uncertainties, in double precision (exact).
    static double Shifted(const std::string& name, double k) {
        // The value is stored before its uncertainty. A model k uncertainties away gives a chi of
        // k squared, whatever the sign: 2 gives 4, and -3 gives 9. The result stays in double
        // precision, which is why the log shows figures such as 3.754200062714517.
        support::Data_Reader.Restore(name);
        const double v = support::Data_Reader.Read_Single();
        const double d = support::Data_Reader.Read_Single();
        return v + k * d;
    }

    fs::path home_, dir_;
};

// The number after "Chisqr = " of a term line.
double Chisqr_Of(const std::string& line) {
    const size_t at = line.find("Chisqr = ");
    EXPECT_NE(at, std::string::npos) << line;
    // The 9 characters skipped are "Chisqr = " itself. Val reads the number that follows and stops
    // at a note such as "(/10)".
    return support::Val(line.substr(at + 9));
}

TEST_F(FitPassTest, U235_Thermal_Writes_Every_Term_With_Its_Weight_And_Sums_What_It_Writes) {
    System(92, 236, Emode_EN, 2.53e-8f);
    Model_From("U235T_APOST_JEFF33");  // 1 against JEFF-3.3
    // The same model against the second set has no round result, so the fixture works it out
    // without the weight, and the log line is expected at 10 times that value.
    const double loh = Plain_Chi("U235T_APOST_LOH", false);
    xml::Results.Zeo = 25.1f;                                     // 2 uncertainties above: 4
    const Data_Set zp = Zpost_Above("U235T_ZPOST");               // Z 32..42 count: 11
    // Z 31 and 43 are set far off on purpose. If the end points counted, the sum would be much
    // larger than the 11 that Z 32 to 42 give.
    analyzers::Arr.ZPOST(31) = analyzers::Arr.ZPOST(43) = 100.0;  // end points, left out
    const Data_Set za = Read_Set("U235T_ZVSAPOST");
    for (int64_t A = za.imin; A <= za.imax; ++A) {  // 28 masses one uncertainty above
        const size_t k = static_cast<size_t>(A - za.imin);
        // The analyzer holds the distance of the mean element number from Z_CN * A / A_CN, so that
        // share is taken off here and the term has to add it again. For A 80 it is 92 * 80 / 236 =
        // 31.186, and the wanted mean 32.09 is stored as about 0.904.
        analyzers::Arr.Zpolarpost(A) = static_cast<double>(za.y[k]) + za.dy[k] - 92.0 * A / 236.0;
    }
    xml::Results.Nubar = Shifted("U235T_NUBAR", 2.0);  // 4, times 10
    xml::Results.TKE_pre_mean = 170.0;                 // no measurement to compare with
    decay::Decay.Nu_delayed = 1.65f;                   // 0.01 * 1.65 on 0.0165 within 1e-7

    const std::vector<std::string> log = Pass("APOST,ZEO,ZPOST,ZVSAPOST,NUBAR,TKEPRE,NUDEL");
    // The parts are 2 APOST lines, 1 for ZEO, 13 for ZPOST (heading, 11 elements, result), 30 for
    // ZVSAPOST (heading, 28 masses, result), and one each for NUBAR, TKEPRE and NUDEL. The fixed
    // indices below rest on this count.
    ASSERT_EQ(log.size(), 2u + 1 + 13 + 30 + 3);
    // The number in the line already carries its weight. The note "(/10)" tells the reader how to
    // get back to the plain chi, here 1.
    EXPECT_EQ(log[0], "U235T (APOST,JEFF 3.3): Chisqr =  10(/10)");
    EXPECT_TRUE(log[1].starts_with("U235T (APOST,LOHENGRIN): Chisqr =  ")) << log[1];
    EXPECT_TRUE(log[1].ends_with("(/10)")) << log[1];
    const double loh_term = Chisqr_Of(log[1]);
    // The log prints about 7 digits, so the tolerance scales with the value and leaves room for
    // that rounding.
    EXPECT_NEAR(loh_term, 10 * loh, 1e-5 * loh);
    // (25.1 - 23.7) / 0.7 in the single-precision values of both: 1.9999995.
    EXPECT_EQ(log[2], "U235T (Zeo, Lohengrin): Chisqr =  3.999998              exp: 23.7     ZOV: 25.1");
    // The light-group element yields: heading, Z 32 .. 42 with 1 each (the sum starts at 0
    // after the ZEO term), the term line.
    EXPECT_EQ(log[3], " Z  Yield(exp)  d_exp        Yield(ZOV)    Chisqr");
    EXPECT_EQ(log[4], " 32 0.394436   0.0394436     0.4338796     1");
    EXPECT_EQ(log[14], " 42 4.787956   0.4787956     5.266752      1");
    EXPECT_EQ(log[15], "U235T (Zyield, Lohengrin): Chisqr =  11");
    // Mean element numbers: the calculated one in double precision (32.043 + 0.047 in the
    // single-precision values of the set), A 80 .. 107.
    EXPECT_EQ(log[16], " A  <Z>exp     d_exp         <Z>ZOV                      Chisqr");
    EXPECT_EQ(log[17], " 80 32.043     0.047         32.0899992659688            1");
    EXPECT_EQ(log[44], " 107 42.137    0.044         42.18100103735924           1");
    EXPECT_EQ(log[45], "U235T (ZvsApost): Chisqr =  28");
    EXPECT_EQ(log[46], "U235T (NUBAR): Chisqr =  40(/10)          exp: 2.4169   ZOV: 2.488899916410446");
    // The set gives an uncertainty of 0, by which nothing can be divided. The term writes its
    // reason to the log and adds nothing to the total.
    EXPECT_EQ(log[47], "U235T (TKEpre): no data (uncertainty 0), term left out.");
    EXPECT_EQ(log[48], "U235T (nudel): Chisqr =  0  exp: 1.65     ZOV: 1.65");

    // The total is what the lines show: the weighted values.
    EXPECT_NEAR(run::Run.Chisqr_Fit_present, 10 + loh_term + 3.999998 + 11 + 28 + 40 + 0, 1e-4);
}

// One calculation with its term list, a function that places the model, and the exact log lines.
// An empty list of lines means that no term is selected, and the total must then stay 0.
struct Term_Case {
    const char* what;
    int64_t Z, A, Emode;
    float Energy;
    const char* fit_list;
    std::function<void(FitPassTest&)> model;
    std::vector<std::string> lines;
    double total;
};

TEST_F(FitPassTest, Terms_Of_The_Other_Blocks) {
    // Returns a function that places the model on the named set. It keeps just the pointer, so the
    // name must be a literal or live as long as the table.
    auto apost = [](const char* set) { return [set](FitPassTest&) { Model_From(set); }; };
    auto none = [](FitPassTest&) {};
    // The totals are the number of points one uncertainty off, times the weight. The 33 elements
    // of U232em count a hundredth each and give 0.33, the 96 masses of Pa233 a tenth each and give
    // 9.6, while CF252S turns a chi of 1 into 100. A term is chosen when its key occurs within the
    // list: "EMFRS" does not contain "ZEMFRS", so TH222em writes nothing.
    const std::vector<Term_Case> cases = {
        {"CF252S: APOST x100 on its one set, NUBAR",
         98,
         252,
         Emode_GS,
         0.0f,
         "APOST,NUBAR",
         [](FitPassTest&) {
             Model_From("CF252S_APOST_ENDF7");
             xml::Results.Nubar = Shifted("CF252S_NUBAR", -1.0);
         },
         {"CF252S (APOST,ENDF): Chisqr =  100 ( / 100)",
          "CF252S (NUBAR): Chisqr =  1 exp: 3.759    ZOV: 3.754200062714517"},
         101},
        {"PU239T: JEFF3.3 without blank, no LOHENGRIN set, Pu239T for NUBAR x10",
         94,
         240,
         Emode_EN,
         0.0253e-6f,
         "APOST,NUBAR",
         [](FitPassTest&) {
             Model_From("PU239T_APOST_JEFF33");
             xml::Results.Nubar = Shifted("PU239T_NUBAR", 1.0);
         },
         {"PU239T (APOST,JEFF3.3): Chisqr =  1",
          "PU239T (APOST,LOHENGRIN): no data set in this build, term left out.",
          "Pu239T (NUBAR): Chisqr =  10(/10)         exp: 2.876    ZOV: 2.881099927704781"},
         11},
        {"TH229T: its ZEO text",
         90,
         230,
         Emode_EN,
         0.0f,
         "ZEO",
         [](FitPassTest&) { xml::Results.Zeo = 44.0f; },
         {"TH229T (Zeo,LOHENGRIN): Chisqr =  1       exp: 40       ZOV: 44"},
         1},
        {"AM242T compares the JEFF-3.3 set of Am-242m",
         95,
         243,
         Emode_EN,
         0.0f,
         "APOST",
         apost("AM242mT_APOST_JEFF33"),
         {"AM242mT (APOST,JEFF 3.3): Chisqr =  1"},
         1},
        {"AM243F: no JEFF-3.1.1 set",
         95,
         244,
         Emode_EN,
         1.0f,
         "APOST",
         apost("AM243F_APOST_JEFF33"),
         {"AM243F (APOST,JEFF 3.1.1): no data set in this build, term left out."},
         0},
        {"PU238F: one APOST line",
         94,
         239,
         Emode_EN,
         1.0f,
         "APOST",
         apost("PU238F_APOST_JEFF33"),
         {"PU238F (APOST,JEFF 3.3): Chisqr =  1"},
         1},
        {"PA231F: APOST takes the standard comparison",
         91,
         232,
         Emode_EN,
         1.0f,
         "APOST",
         apost("PA231F_APOST_ENDF7"),
         {"PA231F (APOST,ENDF): Chisqr =  1"},
         1},
        {"U236T: no NUBAR set", 92, 237, Emode_EN, 0.0f, "NUBAR", none, {}, 0},
        {"U235HE: TKEPOST compares the mean after emission",
         92,
         236,
         Emode_EN,
         14.0f,
         "TKEPOST",
         [](FitPassTest&) {
             // The mean before emission is put far away, so a term that read it by mistake would
             // not come out at 4.
             xml::Results.TKE_pre_mean = 300.0;
             xml::Results.TKE_post_mean = Shifted("U235HE_TKEPOST", 2.0);
         },
         {"U235H (TKEpost): Chisqr =  4              exp: 165.9    ZOV: 167.0999939441681"},
         4},
        {"U233T: both kinetic energies",
         92,
         234,
         Emode_EN,
         0.0f,
         "TKEPRE,TKEPOST",
         [](FitPassTest&) {
             xml::Results.TKE_pre_mean = Shifted("U233T_TKEPRE", 1.0);
             xml::Results.TKE_post_mean = Shifted("U233T_TKEPOST", -3.0);
         },
         {"U233T (TKEpre): Chisqr =  1 exp: 170.13   ZOV: 170.3300048857927",
          "U233T (TKEpost): Chisqr =  9              exp: 168.24   ZOV: 167.6400054842234"},
         10},
        {"U232em: EMFRS in ZEMFRS, divided by 100",
         92,
         232,
         Emode_GS,
         14.0f,
         "ZEMFRS",
         [](FitPassTest&) { Zpost_Above("U232em_EMFRS"); },
         {"U232em (Zyield): Chisqr =  0.33 ( * 100)"},
         0.33},
        {"TH222em: ZEMFRS is not selected by EMFRS", 90, 222, Emode_GS, 14.0f, "EMFRS", none, {}, 0},
        {"Hg180: every second mass, uncertainties at least 0.2",
         80,
         180,
         Emode_GS,
         1.0f,
         "APRE",
         [](FitPassTest&) {
             // The set holds the odd masses 61 to 119. The even ones get an absurd yield, so
             // reading the analyzer mass by mass would spoil the sum of 30.
             for (int64_t A = 62; A <= 120; A += 2) analyzers::Arr.APRE(A) = 1000.0;  // not measured
             Apre_Above("Hg180_APRE", 2);
         },
         {"Hg180 (Apre,Marvodel): Chisqr =  30"},
         30},
        {"At213: uncertainties 0 become 0.2",
         85,
         213,
         Emode_EB,
         10.0f,
         "APRE",
         [](FitPassTest&) { Apre_Above("At213_APRE", 1); },
         {"At213 (Apre,Borun): Chisqr =  71"},
         71},
        {"Pa233: divided by 10",
         91,
         233,
         Emode_EP,
         28.0f,
         "APRE",
         [](FitPassTest&) { Apre_Above("Pa233_APRE", 1); },
         {"Th232+p, Ep=28MeV (Apre,Tesdal): Chisqr =  9.6(*10)"},
         9.6},
        {"Ir187: no pre-neutron set",
         77,
         187,
         Emode_EB,
         10.0f,
         "APRE",
         none,
         {"Ir187 (Apre,Borun): no data set in this build, term left out."},
         0},
    };
    for (const Term_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls SetUp once per test, not per case. Ending the old state and starting
        // a new one here gives each case an empty log and a total of 0; the framework's own
        // TearDown then ends the last case.
        TearDown();
        SetUp();
        System(c.Z, c.A, c.Emode, c.Energy);
        c.model(*this);
        EXPECT_EQ(Pass(c.fit_list), c.lines);
        // The tolerance is relative, so a total of 0 has to be met exactly.
        EXPECT_NEAR(run::Run.Chisqr_Fit_present, c.total, 1e-6 * c.total);
    }
}

TEST_F(FitPassTest, Channel_Weights_Are_Listed_Always_Their_Heading_With_The_Tables) {
    System(94, 240, Emode_GS, 0.0f);
    // The measured share is 0.29 with uncertainty 0.02, so 0.25 gives (0.04 / 0.02) squared, which
    // is 4. Channel 2 is met exactly and adds 0. Channel 0 has no measurement, and its 0.5 must
    // show up neither in a line nor in the sum.
    events::Setup.Yield_Mode_1 = 0.25f;  // 2 uncertainties below 0.29
    events::Setup.Yield_Mode_2 = 0.71f;
    events::Setup.Yield_Mode_0 = 0.5f;  // channels not measured
    std::vector<std::string> log = Pass("MODES");
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "Mode           Yield_exp    d_Yield_exp   Yield_ZOV     Chisqr");
    // Four print zones of 14 columns make 56 characters, and the chi begins behind them. It is
    // compared with a tolerance because 0.25 - 0.29 in single precision is not exactly two
    // uncertainties.
    EXPECT_EQ(log[1].substr(0, 56), " 1             0.29          0.02          0.25         ");
    EXPECT_NEAR(support::Val(log[1].substr(56)), 4.0, 1e-5);
    EXPECT_EQ(log[2], " 2             0.71          0.02          0.71          0");
    EXPECT_TRUE(log[3].starts_with("Pu240S (Modes): Chisqr =  ")) << log[3];
    EXPECT_NEAR(Chisqr_Of(log[3]), 4.0, 1e-5);
    EXPECT_NEAR(run::Run.Chisqr_Fit_present, 4.0, 1e-5);

    // Print level 1: the table lines of ZPOST and ZVSAPOST and every heading go; the lines of
    // the channel weights stay.
    Fit.Chi_Print = 1;
    log = Pass("MODES");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[0].starts_with(" 1 ")) << log[0];
    System(92, 236, Emode_EN, 2.53e-8f);
    // No element yields are placed for this system, so the values are meaningless here and just
    // the start of each line is checked. Four lines for four terms show that no table line is
    // left.
    log = Pass("ZPOST,ZVSAPOST");  // ZVSAPOST selects the APOST terms as well
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[0].starts_with("U235T (APOST,JEFF 3.3): ")) << log[0];
    EXPECT_TRUE(log[1].starts_with("U235T (APOST,LOHENGRIN): ")) << log[1];
    EXPECT_TRUE(log[2].starts_with("U235T (Zyield, Lohengrin): ")) << log[2];
    EXPECT_TRUE(log[3].starts_with("U235T (ZvsApost): ")) << log[3];

    // Other systems head the column "Yield_exp " (the blank behind).
    System(94, 238, Emode_GS, 0.0f);
    // Level 2 brings the headings back, so that the first line returned is the heading again.
    Fit.Chi_Print = 2;
    EXPECT_EQ(Pass("MODES")[0], "Mode          Yield_exp     d_Yield_exp   Yield_ZOV     Chisqr");
}

TEST_F(FitPassTest, A_Term_Without_A_Finite_Value_Makes_The_Total_Not_Finite) {
    System(92, 236, Emode_EN, 2.53e-8f);
    // No calculated yield: the comparison has no accepted point.
    std::vector<std::string> log = Pass("APOST");
    // The weight does not hide the missing result: ten times NaN is still NaN, and it reaches both
    // the line and the total.
    EXPECT_EQ(log[0], "U235T (APOST,JEFF 3.3): Chisqr =  nan(/10)");
    EXPECT_TRUE(std::isnan(run::Run.Chisqr_Fit_present));

    // The total has to be cleared by hand, since a NaN stays NaN whatever is added to it and would
    // cover the infinity expected next.
    run::Run.Chisqr_Fit_present = 0;
    xml::Results.Nubar = std::numeric_limits<double>::infinity();
    log = Pass("NUBAR");
    EXPECT_TRUE(log[0].starts_with("U235T (NUBAR): Chisqr =  inf(/10)")) << log[0];
    EXPECT_EQ(run::Run.Chisqr_Fit_present, std::numeric_limits<double>::infinity());

    // A NaN with its sign bit set in an analyzer is written without the sign.
    run::Run.Chisqr_Fit_present = 0;
    Zpost_Above("U235T_ZPOST");
    // Z 35 lies within the elements that count. The others are one uncertainty off and finite, so
    // this single value is what turns the sum into NaN.
    analyzers::Arr.ZPOST(35) = -std::numeric_limits<double>::quiet_NaN();
    log = Pass("ZPOST");
    EXPECT_EQ(log.back(), "U235T (Zyield, Lohengrin): Chisqr =  nan");
    EXPECT_TRUE(std::isnan(run::Run.Chisqr_Fit_present));
}

// State found by the first pass of an iteration and what its head must do with it: the lines about
// the start value, if there are any, and the minimum that is kept afterwards.
struct Head_Case {
    const char* what;
    int64_t I_Fit_Set;
    float Chisqr_Fit_min;
    double first_total;  // Chisqr_Fit_present when the head is written
    std::vector<std::string> start_lines;
    float min_after;
};

TEST_F(FitPassTest, Head_Of_An_Iteration_And_Its_Start_Value) {
    // A minimum of 1e10 stands for "no earlier fit". The cases that use it expect no line about
    // Fitpar.dat.
    const float none = 1e10f;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Iteration 1 reports a minimum that differs from 1e10. Iteration 2 replaces a minimum still
    // at 1e10 by the first total, provided that total is finite and not 0: 2e10 is taken although
    // it is larger, while 0, NaN and infinity leave 1e10 in place. Iteration 3 no longer does so,
    // even with 2e10.
    const std::vector<Head_Case> cases = {
        {"iteration 1, no earlier fit", 1, none, 0, {}, none},
        {"iteration 1, best value of Fitpar.dat",
         1,
         12.5f,
         0,
         {"Start value of Chisqr_Fit_min:  12.5", "from Fitpar.dat (best value of previous fit)."},
         12.5f},
        {"iteration 2 after an improvement", 2, 40.0f, 40.0, {}, 40.0f},
        {"iteration 2, first total above the start value",
         2,
         none,
         2e10,
         {"Start value of Chisqr_Fit_min:  2e+10", "from first calculation of present fit."},
         2e10f},
        {"iteration 2, first total 0", 2, none, 0.0, {}, none},
        {"iteration 2, first total NaN", 2, none, nan, {}, none},
        {"iteration 2, first total inf", 2, none, std::numeric_limits<double>::infinity(), {}, none},
        {"iteration 3", 3, none, 2e10, {}, none},
    };
    run::Run.Output_Time = 1.7e9;
    const std::string time = platform::Local_Date_Time_Of(1.7e9);
    System(92, 240, Emode_EN, 0.0f);  // no block: the head alone
    run::Run.D_Par_Fac = 0.9f;
    for (const Head_Case& c : cases) {
        SCOPED_TRACE(c.what);
        run::Run.I_Fit_Set = c.I_Fit_Set;
        run::Run.Chisqr_Fit_min = c.Chisqr_Fit_min;
        // At this point the total still belongs to the iteration before. The head has to look at
        // it first and clear it afterwards, otherwise the start value of iteration 2 would be
        // lost.
        run::Run.Chisqr_Fit_present = c.first_total;
        // This flag asks for the head. The pass clears it, so it must be set again for each case.
        run::Run.Fit_First = true;
        std::vector<std::string> expected = {" "};
        if (c.I_Fit_Set == 1) {
            expected.insert(expected.end(), {"'********************************************",
                                             "' Calculation started on " + time,
                                             "'********************************************"});
        }
        // The start value lines stand between the box of iteration 1 and the line with the number
        // of the parameter set; the time comes last.
        expected.insert(expected.end(), c.start_lines.begin(), c.start_lines.end());
        expected.push_back("New set of fit parameters # " + support::Text_Of(c.I_Fit_Set) +
                           ", D_Par_Fac =  0.9");
        expected.push_back(time);
        EXPECT_EQ(Pass("APOST"), expected);
        EXPECT_EQ(run::Run.Chisqr_Fit_min, c.min_after);
        EXPECT_FALSE(run::Run.Fit_First);
        // The total is cleared even when it was NaN or infinite, so a bad iteration does not carry
        // over into the next one.
        EXPECT_EQ(run::Run.Chisqr_Fit_present, 0.0);
    }
    // Later calculations of the iteration write no head and add to the total.
    run::Run.Chisqr_Fit_present = 5.0;
    EXPECT_TRUE(Pass("APOST").empty());
    EXPECT_EQ(run::Run.Chisqr_Fit_present, 5.0);
}

TEST_F(FitPassTest, The_First_Process_Turns_The_Line_Ends_Of_Its_Graph_Files_Into_CR_LF) {
    // Both helpers open the file in binary mode, so the line ends are written and read byte by
    // byte as given.
    auto write = [](const char* path, const char* text) { std::ofstream(path, std::ios::binary) << text; };
    auto read = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write("GRAF/a.grf", "x\ny\n");
    write("GRAF/b.grf", "p\r\nq\r\n");  // converted by an earlier pass
    System(92, 240, Emode_EN, 0.0f);
    Pass("APOST");  // process 2: no graph output, nothing converted
    EXPECT_EQ(read("GRAF/a.grf"), "x\ny\n");
    run::Run.I_thread = 1;
    Pass("APOST");
    EXPECT_EQ(read("GRAF/a.grf"), "x\r\ny\r\n");
    // A second conversion must not add another carriage return, or files left by earlier passes
    // would grow with each pass.
    EXPECT_EQ(read("GRAF/b.grf"), "p\r\nq\r\n");
    EXPECT_FALSE(platform::File_Is_Open(Fit.Fnum_Fitlog));
}

// The graph files of a fit pass in the first process: the data sets in _Apost.grf, the
// pre-neutron and element yields in files of their own, all with CR LF line ends.
class FitGraphTest : public FitPassTest {
  protected:
    void SetUp() override {
        // The base class makes this process 2, without graph output. It has to run before the
        // number is set to 1 below.
        FitPassTest::SetUp();
        platform::Console_Use_Script({});
        // Puts the real display steps into the hooks, so that the pass writes its graph files; the
        // scripted console takes what they print.
        Install_Display();
        run::Run.I_thread = 1;
        run::Run.Run_Name_E = "Point";
    }
    void TearDown() override {
        platform::Console_Use_Real();
        // The stored title would otherwise pass to the next test, whose graph files are expected
        // to begin with an empty line.
        Plot = Display_Pass_State{};
        FitPassTest::TearDown();
    }
    // The lines of a graph file, each of which must end in CR LF.
    static std::vector<std::string> Graph(const std::string& name) {
        // Binary mode keeps the carriage returns visible. Each one is checked and then removed, so
        // callers compare plain text. A missing file gives an empty list, which the size checks of
        // the tests catch.
        std::ifstream in("GRAF/Point_" + name + ".grf", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            EXPECT_TRUE(line.ends_with('\r')) << name << ": " << line;
            if (line.ends_with('\r')) line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static std::string Point_Line(int64_t i, float Y, float dY, double calculated) {
        // The expected line is built with the program's own line writer from values of the same
        // types, so single and double precision are formatted as in the file and no digits have to
        // be copied into the test.
        support::Line l;
        l << i;
        l.Zone() << Y;
        l.Zone() << dY;
        l.Zone() << calculated;
        return l.str();
    }
};

const std::vector<std::string> Apost_Head = {"",
                                             "C: <date>",
                                             "X: Post-neutron mass",
                                             "Y: Yield / %",
                                             "P: SCALING(0.6) SYMBOL(2)",
                                             "H: X Y(ZOV),NTR11 DY+-"};

std::vector<std::string> Masked(std::vector<std::string> lines) {
    // The date depends on the time of the run and is replaced before comparing. A second line
    // without "C: " is left alone, so a missing date still fails the comparison.
    if (lines.size() > 1 && lines[1].starts_with("C: ")) lines[1] = "C: <date>";
    return lines;
}

TEST_F(FitGraphTest, Hg180_Plots_Its_30_Masses_And_Writes_Them_With_The_Model_Into_Apre) {
    System(80, 180, Emode_GS, 1.0f);
    Apre_Above("Hg180_APRE", 2);
    const Data_Set s = Read_Stepped("Hg180_APRE", 2);
    ASSERT_EQ(s.y.size(), 30u);
    EXPECT_EQ(Pass("APRE"), std::vector<std::string>{"Hg180 (Apre,Marvodel): Chisqr =  30"});

    std::vector<std::string> apost = Masked(Graph("Apost"));
    // The file holds 6 head lines, the 2 lines that introduce the set and 30 points. No chi label
    // follows, since the APRE term plots its set without the standard comparison.
    ASSERT_EQ(apost.size(), 6u + 2 + 30);
    EXPECT_EQ(std::vector<std::string>(apost.begin(), apost.begin() + 6), Apost_Head);
    EXPECT_EQ(apost[6], "W: Apre(Marvodel) for Hg180 / XREL(0.1) yrel(0.8)");
    EXPECT_EQ(apost[7], "H:  X  Y(Apre(Marvodel)),NT7  DY+-");
    EXPECT_TRUE(apost[8].starts_with(" 61 ")) << apost[8];
    EXPECT_TRUE(apost[37].starts_with(" 119 ")) << apost[37];

    const std::vector<std::string> apre = Graph("Apre");
    ASSERT_EQ(apre.size(), 5u + 30);
    EXPECT_EQ(std::vector<std::string>(apre.begin(), apre.begin() + 5),
              (std::vector<std::string>{"", "X: Apre", "Y: Yield / %", "P: SCALING(0.6) SYMBOL(2)",
                                        "H: X  Y(Data),LT7  DY  Y(ZOV),LRT11  "}));
    for (size_t k = 0; k < 30; ++k) {
        const auto A = static_cast<int64_t>(61 + 2 * k);
        // The file shows the uncertainty that entered the chi, raised to 0.2 where the set has
        // less, and not the one stored in the set.
        const float dY = support::Max_S(s.dy[k], 0.2f);  // as compared
        EXPECT_EQ(apre[5 + k], Point_Line(A, s.y[k], dY, analyzers::Arr.APRE(A))) << A;
    }
}

TEST_F(FitGraphTest, Element_Yields_After_Electromagnetic_Excitation_Go_Into_Zpost) {
    System(92, 232, Emode_GS, 14.0f);
    const Data_Set s = Zpost_Above("U232em_EMFRS");
    Pass("ZEMFRS");
    EXPECT_EQ(Masked(Graph("Apost")), Apost_Head);  // no set plotted
    const std::vector<std::string> zpost = Graph("Zpost");
    // Elements 30 to 62 make 33 lines behind 5 head lines, so Z 62 stands at index 5 + 32 = 37.
    ASSERT_EQ(zpost.size(), 5u + 33);
    EXPECT_EQ(zpost[1], "X: Fragment Z");
    EXPECT_EQ(zpost[5], Point_Line(30, s.y[0], s.dy[0], analyzers::Arr.ZPOST(30)));
    EXPECT_EQ(zpost[37], Point_Line(62, s.y[32], s.dy[32], analyzers::Arr.ZPOST(62)));
}

TEST_F(FitGraphTest, Apost_Terms_Of_A_Block_With_Several_Sets_Plot_Their_Sets_Without_Legend) {
    System(92, 236, Emode_EN, 2.53e-8f);
    Model_From("U235T_APOST_JEFF33");
    // Source 0 is chosen so that the standard comparison plots a set that neither APOST term uses;
    // all three sets can then be told apart in the file.
    run::Run.I_Compare = 0;
    Pass("APOST");
    std::vector<std::string> heads;
    for (const std::string& line : Graph("Apost")) {
        if (line.starts_with("W: ")) heads.push_back(line);
    }
    // The standard comparison of source 0 with its caption, then the sets of the two terms.
    ASSERT_EQ(heads.size(), 4u);
    EXPECT_EQ(heads[0], "W: ENDF B VII for U235T / XREL(0.1) yrel(0.8)");
    EXPECT_TRUE(heads[1].starts_with("W: Chi-sqr=")) << heads[1];
    EXPECT_EQ(heads[2], "W: JEFF 3.3 for U235T / XREL(0.1) yrel(0.8)");
    EXPECT_EQ(heads[3], "W: LOHENGRIN for U235T / XREL(0.1) yrel(0.8)");
}

}  // namespace
}  // namespace zov::compare
