// The display passes: graph file GRAF/<point>_Apost.grf with its head, the model and channel
// sections, the data series and the label; the window with axes, viewport and the calculated
// yields; the plot range; the fit pass without screen; the graph files of the fit terms.
#include "compare/display_pass.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "analyzers/analyzer_arrays.h"
#include "compare/comparison_pass.h"
#include "events/setup_state.h"
#include "output/display_state.h"
#include "output/plot_primitives.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "run/run_state.h"
#include "xml/results_state.h"

namespace zov::compare {
namespace {

using output::Display;

// A file that cannot be opened gives an empty list, so callers check the size before they index.
// getline removes the line feed but would leave a carriage return at the end of the line.
std::vector<std::string> Lines_Of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Builds a line with print zones of 14 columns: each further item starts at the next multiple of
// 14. " 95" has 3 characters and gets 11 blanks, so " 6.5" starts at column 14. Text that ends
// exactly on a multiple gets 14 blanks, a whole empty zone. Nothing is padded behind the last
// item.
std::string Zones(const std::vector<std::string>& items) {
    std::string line;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) line += std::string(14 - line.size() % 14, ' ');
        line += items[i];
    }
    return line;
}

// The pixel of a world point of the plot (viewport 50..480 x 20..300).
int Px(double x) {
    // The range is read from Plot, so a plot range must have been set before. For masses 60 to
    // 170, mass 100 gives 50 + 40 * 430 / 110 = 206.4, pixel 206.
    return static_cast<int>(std::nearbyint(50 + (x - Plot.X_min) * 430 / (Plot.X_max - Plot.X_min)));
}
// Takes y in the units of the axis, so on the logarithmic display callers pass log10 of a yield.
// Pixel rows count downwards, hence the subtraction from 300: with -2.3 to 1.3, log 0 lies at 300
// - 2.3 * 280 / 3.6, row 121.
int Py(double y) {
    const double lo = Plot.Y_min, hi = Plot.Y_max;
    return static_cast<int>(std::nearbyint(300 - (y - lo) * 280 / (hi - lo)));
}

// Each test runs in a temporary folder of its own, because the graph files are written to the
// relative path GRAF. The console is scripted and the drawing goes to a canvas whose pixels can be
// read back. The calculation is thermal U235 unless a test changes it, and TearDown puts the
// global state back to its defaults.
class Display_Pass : public ::testing::Test {
  protected:
    void SetUp() override {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        home_ = cwd;
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/zov_display_pass_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        ASSERT_TRUE(platform::Make_Folder("GRAF"));
        platform::Console_Use_Script({});
        run::Run = run::Run_State{};
        run::Run.Z_CN = 92;
        run::Run.A_CN = 236;
        run::Run.Emode = run::Emode_EN;
        run::Run.Energy = 2.53e-8f;
        run::Run.Run_Name_E = "Z92_A236_n_E2.53e-08MeV";
        // A fixed output time makes the date line of the graph file predictable; the test formats
        // the same number with the same function.
        run::Run.Output_Time = 1.7e9;
        xml::Results.Nubar = 2.41694;
        events::Frame = events::Calculation_Frame{};
        Plot = Display_Pass_State{};
        Display = output::Display_State{};
        analyzers::Arr.APOST.Redim({0, 350});
        analyzers::Arr.d_APOST.Redim({0, 2}, {0, 350});
        analyzers::Arr.AMPOST.Redim({0, 7}, {0, 350});
        // Fills the hooks of the pass with the real display steps. Without this Comparison_Pass
        // would have no one to write the graph file or open the window.
        Install_Display();
        platform::Graphics.display_tried = true;  // the canvas alone
    }
    void TearDown() override {
        // Files are closed while their folder still exists, and the process steps back to its old
        // directory before the temporary one is removed.
        platform::File_Close_All();
        platform::Graphics_Close();
        platform::Console_Use_Real();
        Hooks = Pass_Hooks{};
        Cmp = Compare_State{};
        Plot = Display_Pass_State{};
        Display = output::Display_State{};
        analyzers::Arr = analyzers::Analyzer_Arrays{};
        xml::Results = xml::Results_State{};
        run::Run = run::Run_State{};
        ASSERT_EQ(chdir(home_.c_str()), 0);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    std::vector<std::string> Graph_File(const std::string& kind = "_Apost.grf") {
        return Lines_Of("GRAF/" + run::Run.Run_Name_E + kind);
    }
    // A model: APOST, its deviations and two channels.
    static void Model() {
        // The values are chosen for the edges of the drawing code: a plain point, one that only
        // the linear display shows, one whose uncertainty nearly reaches its yield, and channel
        // runs of three masses and of one.
        auto& a = analyzers::Arr;
        a.APOST(95) = 6.5;
        a.d_APOST(0, 95) = 0.25;
        a.APOST(96) = 0.004;  // below 10^-2.3 = 0.00501: shown on the linear display only
        a.APOST(140) = 2.0;
        a.d_APOST(0, 140) = 1.9;  // the lower end is 0.1 APOST, not 0.1
        a.AMPOST(2, 94) = 1;      // a run of three masses
        a.AMPOST(2, 95) = 2;
        a.AMPOST(2, 96) = 3;
        a.AMPOST(4, 120) = 1;  // a run of one mass: a line in the file, nothing drawn
    }

    std::string home_, dir_;
};

TEST_F(Display_Pass, Logarithmic_Pass_Writes_Head_Model_Channels_Series_And_Label) {
    Model();
    run::Run.I_Compare = 2;
    Display.Log_Scale = 1;
    Comparison_Pass();
    const std::vector<std::string> f = Graph_File();
    ASSERT_GT(f.size(), 20u);
    const std::vector<std::string> head(f.begin(), f.begin() + 6);
    const std::vector<std::string> expected_head = {
        "ZOV 2024/1.1: Mass yields for Z=92, A=236 (CN), En = 2.53e-08 MeV",
        "C: " + platform::Local_Date_Time_Of(1.7e9),
        "X: Post-neutron mass",
        "Y: Yield / %",
        "P: SCALING(0.6) SYMBOL(2)",
        "H: X Y(ZOV),NTR11 DY+-"};
    EXPECT_EQ(head, expected_head);
    std::vector<std::string> sections(f.begin() + 6, f.begin() + 6 + 2 + 8 + 4);
    const std::string H = "H: X Y(ZOV),LTG0";
    // Mass 96 is missing from the model lines since its yield lies below the logarithmic range.
    // Each of the 8 channels writes its heading, with or without points, so the three points of
    // channel 2 stand behind the third heading and the single one of channel 4 behind the fifth.
    const std::vector<std::string> expected_sections = {Zones({" 95", " 6.5", " 0.25"}),
                                                        Zones({" 140", " 2", " 1.9"}),
                                                        H,
                                                        H,
                                                        H,
                                                        Zones({" 94", " 1"}),
                                                        Zones({" 95", " 2"}),
                                                        Zones({" 96", " 3"}),
                                                        H,
                                                        H,
                                                        Zones({" 120", " 1"}),
                                                        H,
                                                        H,
                                                        H};
    EXPECT_EQ(sections, expected_sections);
    // The JEFF-3.3 set of U235T (56..177) and the label.
    EXPECT_EQ(f[20], "W: JEFF 3.3 for U235T / XREL(0.1) yrel(0.8)");
    EXPECT_EQ(f[21], "H:  X  Y(JEFF 3.3),NT7  DY+-");
    // The set has one line per mass from 56 to 177, which makes 122, after the 22 lines already
    // counted and before the one label line.
    ASSERT_EQ(f.size(), 22u + 122u + 1u);
    EXPECT_EQ(f[22].substr(0, 3), " 56");
    EXPECT_EQ(f.back().substr(0, 11), "W: Chi-sqr=");
    EXPECT_NE(f.back().find("(ZOV-JEFF, Yields>0.01%) / XREL(0.1) YREL(0.85) S(5)"), std::string::npos);
    // Console, window.
    // (After the "<W> No graphics display" line where no display opens.)
    EXPECT_TRUE(platform::Console_Captured().ends_with("\n \n    nu-bar =  2.417\n") ||
                platform::Console_Captured() == " \n    nu-bar =  2.417\n")
        << platform::Console_Captured();
    EXPECT_TRUE(platform::Graphics_Is_Open());
    EXPECT_EQ(platform::Graphics.title, f[0]);
    // The tail closes the graph file but leaves the window open, as the check before shows.
    EXPECT_FALSE(platform::File_Is_Open(Display.Fnum_Grf));
}

TEST_F(Display_Pass, Drawing_Of_Axes_Model_Uncertainties_And_Channel_Curves) {
    Model();
    Display.Screen_On = true;
    Display.Log_Scale = 1;
    // The head is called without the rest of the pass, so no data set is drawn over the pixels
    // tested here. Comparison_Pass would otherwise switch the screen on, which is why the test has
    // done it by hand.
    Display_Head();
    EXPECT_EQ(Plot.X_min, 60);
    EXPECT_EQ(Plot.X_max, 170);
    using platform::Graphics_Pixel;
    // The viewport, framed; a grid line at log 0 and at mass 100.
    EXPECT_EQ(Graphics_Pixel(49, 19), platform::Argb_Black);
    EXPECT_EQ(Graphics_Pixel(51, 21), 0xFFFFFF96u);
    EXPECT_EQ(Graphics_Pixel(300, Py(0)), platform::Argb_Black);
    EXPECT_EQ(Graphics_Pixel(Px(100), 250), platform::Argb_Black);
    // Red disc at log 6.5, uncertainty line of mass 140 from log 3.9 down to log 0.2.
    EXPECT_EQ(Graphics_Pixel(Px(95), Py(std::log10(6.5))), output::Plot_Red);
    // Each end of the line is pinned by a pair of pixels, one inside and one outside. The ends 0.2
    // and 3.9 fall on rows 175 and 75, so rows 174 and 76 must be red and rows 176 and 74 must
    // not.
    EXPECT_EQ(Graphics_Pixel(Px(140), Py(std::log10(0.2)) - 1), output::Plot_Red);
    EXPECT_NE(Graphics_Pixel(Px(140), Py(std::log10(0.2)) + 1), output::Plot_Red);
    EXPECT_EQ(Graphics_Pixel(Px(140), Py(std::log10(3.9)) + 1), output::Plot_Red);
    EXPECT_NE(Graphics_Pixel(Px(140), Py(std::log10(3.9)) - 1), output::Plot_Red);
    // Mass 96 is below the plot: no disc.
    EXPECT_NE(Graphics_Pixel(Px(96), 300), output::Plot_Red);
    // Green curve of channel 2 from mass 94 to 96; nothing of the single mass 120.
    EXPECT_EQ(Graphics_Pixel(Px(94), Py(0)), output::Plot_Green);
    EXPECT_EQ(Graphics_Pixel(Px(96), Py(std::log10(3.0))), output::Plot_Green);
    // The last drawing position is still mass 96. Had the single mass of channel 4 been drawn
    // afterwards, it would be 120.
    EXPECT_EQ(platform::Graphics.last_x, 96.0f);
    EXPECT_NE(Graphics_Pixel(Px(120), Py(0)), output::Plot_Green);
    // Axis labels before the viewport: "0.01" at (14, 274), mass 100 at 195 below the plot.
    auto ink = [](int x0, int y0, int w) {
        // Counts the black pixels in a box 8 rows high. The tests ask for more than 10 and not for
        // an exact number, so they find a label without depending on the shape of its characters.
        int n = 0;
        for (int y = y0; y < y0 + 8; ++y)
            for (int x = x0; x < x0 + w; ++x) n += Graphics_Pixel(x, y) == platform::Argb_Black;
        return n;
    };
    EXPECT_GT(ink(14, 274, 32), 10);
    EXPECT_GT(ink(195, 308, 24), 10);
    // The box spans columns 6 to 13 and ends just before "0.01" begins at 14, so the ink of that
    // label is not counted.
    EXPECT_EQ(ink(6, 275, 8), 0);  // no "0.001" above 900,000 events only

    // Linear display: mass 96 is shown (yield above 0), the line of mass 140 goes down to 0.2.
    Display_Tail();
    // The tail has closed the first file, so this second head can start a new one for the linear
    // scale.
    Display.Log_Scale = 0;
    Display_Head();
    EXPECT_EQ(Plot.Y_min, 0.0f);
    EXPECT_EQ(Plot.Y_max, 14.0f);
    EXPECT_EQ(Graphics_Pixel(Px(96), Py(0.004)), output::Plot_Red);
    EXPECT_EQ(Graphics_Pixel(Px(140), Py(0.2) - 1), output::Plot_Red);
    Display_Tail();
    const std::vector<std::string> f = Graph_File();
    ASSERT_GE(f.size(), 9u);
    EXPECT_EQ(f[6], Zones({" 95", " 6.5", " 0.25"}));
    EXPECT_EQ(f[7], Zones({" 96", " 0.004", " 0"}));
}

TEST_F(Display_Pass, Plot_Range_Follows_The_Mass_And_The_Events_Of_The_Last_Bin) {
    struct Case {
        int64_t A_CN;
        int64_t events;
        int64_t log;
        int64_t x_min;
        float y_min, y_max;
    };
    // The width is 110 masses throughout and the start moves from 60 to 70 between A 236 and 239.
    // On the logarithmic scale 900000 events lower the bottom from -2.3 to -3.3, while 899999 do
    // not. The linear scale runs from 0 to 14 even with a million events.
    for (const Case& c : {Case{236, 100000, 1, 60, -2.3f, 1.3f}, Case{253, 899999, 1, 70, -2.3f, 1.3f},
                          Case{235, 900000, 1, 60, -3.3f, 1.3f}, Case{239, 1000000, 0, 70, 0.0f, 14.0f}}) {
        run::Run.A_CN = c.A_CN;
        events::Frame.N_Events_Bin = c.events;
        Display.Log_Scale = c.log;
        Set_Plot_Range();
        EXPECT_EQ(Plot.X_min, c.x_min) << c.A_CN;
        EXPECT_EQ(Plot.X_max, c.x_min + 110) << c.A_CN;
        EXPECT_EQ(Plot.Y_min, c.y_min) << c.A_CN;
        EXPECT_EQ(Plot.Y_max, c.y_max) << c.A_CN;
    }
    // From -3.3 the label "0.001" stands at (6, 275).
    events::Frame.N_Events_Bin = 1000000;
    Display.Screen_On = true;
    Display.Log_Scale = 1;
    Display_Head();
    int ink = 0;
    for (int y = 275; y < 283; ++y)
        for (int x = 6; x < 14; ++x) ink += platform::Graphics_Pixel(x, y) == platform::Argb_Black;
    EXPECT_GT(ink, 10);
}

TEST_F(Display_Pass, Title_Names_The_Energy_Of_The_Options_EB_GS_And_EN) {
    // The energy appears in three modes, each with its own wording, and "(CN)" with neutrons
    // alone. For the other two modes the title ends after the mass number.
    const struct {
        int64_t Emode;
        float E;
        const char* tail;
    } cases[] = {{run::Emode_EB, 5, ", E* over Eb = 5 MeV"},
                 {run::Emode_GS, 0, ", E* = 0 MeV"},
                 {run::Emode_EN, 2.53e-8f, " (CN), En = 2.53e-08 MeV"},
                 {run::Emode_EP, 12, ""},
                 {run::Emode_EM, 0, ""}};
    for (const auto& c : cases) {
        run::Run.Emode = c.Emode;
        run::Run.Energy = c.E;
        EXPECT_EQ(Form_Plot_Title(), std::string("ZOV 2024/1.1: Mass yields for Z=92, A=236") + c.tail);
    }
}

TEST_F(Display_Pass, Fit_Pass_Writes_The_Head_And_The_Series_Without_Screen_Or_Model) {
    Model();
    run::Run.Fit_Mode = true;
    // Process 1 is the one batch process with graph output, so the file is written although
    // nothing is shown on a screen.
    run::Run.I_thread = 1;
    Display.Log_Scale = 0;
    Comparison_Pass();
    std::vector<std::string> f = Graph_File();
    ASSERT_GT(f.size(), 8u);
    EXPECT_EQ(f[0], "");  // no display was shown in this program run
    EXPECT_EQ(f[5], "H: X Y(ZOV),NTR11 DY+-");
    // The series follows the 6 head lines at once: no model and no channel lines lie between,
    // although Model has filled the arrays. I_Compare keeps its default here, and the expected
    // name shows that this selects JEFF 3.3.
    EXPECT_EQ(f[6], "W: JEFF 3.3 for U235T / XREL(0.1) yrel(0.8)");
    EXPECT_FALSE(platform::Graphics_Is_Open());
    // After a display the fit pass keeps that display's title.
    run::Run.Fit_Mode = false;
    run::Run.Energy = 0.5f;
    Comparison_Pass();
    run::Run.Fit_Mode = true;
    run::Run.Energy = 1.0f;
    Comparison_Pass();
    f = Graph_File();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f[0], "ZOV 2024/1.1: Mass yields for Z=92, A=236 (CN), En = 0.5 MeV");
}

TEST_F(Display_Pass, Graph_Files_Of_The_Fit_Terms_Replace_The_Pass_File) {
    Plot.Plot_Title = "ZOV 2024/1.1: Mass yields for Z=80, A=180, E* = 10 MeV";
    run::Run.Run_Name_E = "Z80_A180_gs_E10MeV";
    // No display head runs in this test, so title, file number and pass file are prepared by hand
    // in the way Open_Term_Graph_File expects to find them.
    Display.Fnum_Grf = platform::File_Free_Number();
    platform::File_Open(Display.Fnum_Grf, "GRAF/" + run::Run.Run_Name_E + "_Apost.grf",
                        platform::File_Mode::Write);
    platform::File_Line(Display.Fnum_Grf, "pass");
    // Opening a term file closes the one open under the same number. The pass file therefore ends
    // with "pass", and the second call closes the Apre file in turn; the last one has to be closed
    // by the caller before it is read.
    Open_Term_Graph_File(Term_Graph::Apre);
    Term_Graph_Line(61, 0.25f, 0.2f, 0.3125);
    Open_Term_Graph_File(Term_Graph::Zpost);
    Term_Graph_Line(30, 1.5f, 0.5f, 1.0 / 3.0);
    platform::File_Close(Display.Fnum_Grf);
    EXPECT_EQ(Graph_File(), std::vector<std::string>{"pass"});
    const std::vector<std::string> apre = {Plot.Plot_Title,
                                           "X: Apre",
                                           "Y: Yield / %",
                                           "P: SCALING(0.6) SYMBOL(2)",
                                           "H: X  Y(Data),LT7  DY  Y(ZOV),LRT11  ",
                                           Zones({" 61", " 0.25", " 0.2", " 0.3125"})};
    EXPECT_EQ(Graph_File("_Apre.grf"), apre);
    const std::vector<std::string> zpost = Graph_File("_Zpost.grf");
    ASSERT_EQ(zpost.size(), 6u);
    EXPECT_EQ(zpost[1], "X: Fragment Z");
    // Data and uncertainty are single-precision values and come out short, while the calculated
    // yield is written in double precision with 16 digits.
    EXPECT_EQ(zpost[5], Zones({" 30", " 1.5", " 0.5", " 0.3333333333333333"}));
}

}  // namespace
}  // namespace zov::compare
