// The display of a comparison: the series of a data set and the chi-square label, in the graph
// file and on the screen, with the gates Grf_On, Screen_On and Log_Scale.
#include "output/data_set_display.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "output/display_state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "run/run_state.h"
#include "support/table_reader.h"

namespace zov::output {
namespace {

using platform::Graphics;

// Small sets of the layout of the built-in comparison sets, and a table after them.
const char* const Fixture_Tables =
    "@TABLE THREE\n"
    "100, 102\n"
    "3.123, 0, -0.5\n"
    "0.05, 0, 0.25\n"
    "@TABLE ONE\n"
    "118, 118, 0, 0\n"
    "@TABLE BACKWARD\n"
    "120, 119\n"
    "@TABLE NEXT\n"
    "77\n"
    "@TABLE EVERY_SECOND\n"
    "61, 65\n"
    "1.5, 2.5, 3.5\n"
    "0.1, 0.2, 0.3\n"
    "@TABLE AFTER\n"
    "99\n";

int Black_Pixels() {
    int n = 0;
    for (int y = 20; y <= 300; ++y) {
        for (int x = 50; x <= 480; ++x) n += platform::Graphics_Pixel(x, y) == platform::Argb_Black;
    }
    return n;
}

class Data_Set_Display : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zov_data_set_display_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        platform::Console_Use_Script({});
        chain_ = support::Build_Table_Chain({Fixture_Tables});
        run::Run = run::Run_State{};
        Display = Display_State{};
        Display.Grf_On = 1;
        Display.Screen_On = true;
        Display.Fnum_Grf = platform::File_Free_Number();
        platform::File_Open(Display.Fnum_Grf, dir_ + "/test.grf", platform::File_Mode::Write);
        platform::Graphics.display_tried = true;  // the canvas alone
        platform::Graphics_Open("display");
        Plot(true);
    }
    void TearDown() override {
        platform::File_Close_All();
        platform::Graphics_Close();
        platform::Console_Use_Real();
        Display = Display_State{};
        run::Run = run::Run_State{};
        support::Data_Reader = support::Table_Reader{};
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    // The viewport of the comparison display in white, world coordinates of either scale for
    // the masses of A_CN.
    static void Plot(bool log) {
        Display.Log_Scale = log ? 1 : 0;
        platform::Graphics_Clear();
        platform::Graphics_Viewport({50, 20, 480, 300}, platform::Argb_White, platform::Argb_Black);
        const auto x_min =
            static_cast<float>(10 * (static_cast<int64_t>(std::nearbyint(run::Run.A_CN / 2.0)) / 10) - 50);
        if (log) {
            platform::Graphics_World(x_min, -2.3f, x_min + 110, 1.3f);
        } else {
            platform::Graphics_World(x_min, 0, x_min + 110, 14);
        }
    }
    // Positions the reader at a fixture set (or, with `built_in`, a built-in set).
    void At(const std::string& set, bool built_in = false) {
        support::Data_Reader = support::Table_Reader{};
        if (!built_in) support::Data_Reader.chain = &chain_;
        ASSERT_TRUE(support::Data_Reader.Restore(set)) << set;
    }
    std::vector<std::string> Graph_Lines() {
        platform::File_Close(Display.Fnum_Grf);
        std::ifstream in(dir_ + "/test.grf");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    std::string dir_;
    support::Table_Chain chain_;
};

TEST_F(Data_Set_Display, Series_Of_A_Set_Head_Lines_And_Point_Lines_In_Zones) {
    At("CF252S_APOST_ENDF7", true);
    Plot_Data_Set("CF252S", "ENDF B VII", -1);
    At("THREE");
    Plot_Data_Set("U235T", "LOHENGRIN", 0);
    At("ONE");
    Plot_Data_Set("U235T", "JEFF 3.3", -1);
    const std::vector<std::string> lines = Graph_Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "W: ENDF B VII for CF252S / XREL(0.1) yrel(0.8)");
    EXPECT_EQ(lines[1], "H:  X  Y(ENDF B VII),NT7  DY+-");
    EXPECT_EQ(lines[2], " 66" + std::string(11, ' ') + " 5.262687e-08" + " " + " 2.15982e-08");
    // The second series follows the first (66..172: 107 points) with its own head.
    ASSERT_EQ(lines.size(), 2u + 107u + 2u + 3u + 2u + 1u);
    const std::vector<std::string> tail(lines.begin() + 109, lines.end());
    const std::vector<std::string> expected = {
        "W: LOHENGRIN for U235T / XREL(0.1) yrel(0.8)",
        "H:  X  Y(LOHENGRIN),NT7  DY+-",
        " 100" + std::string(10, ' ') + " 3.123" + std::string(8, ' ') + " 0.05",
        " 101" + std::string(10, ' ') + " 0" + std::string(12, ' ') + " 0",
        " 102" + std::string(10, ' ') + "-0.5" + std::string(10, ' ') + " 0.25",
        "W: JEFF 3.3 for U235T / XREL(0.1) yrel(0.8)",
        "H:  X  Y(JEFF 3.3),NT7  DY+-",
        " 118" + std::string(10, ' ') + " 0" + std::string(12, ' ') + " 0",
    };
    EXPECT_EQ(tail, expected);
    // The reader stands after the last uncertainty of the set.
    EXPECT_EQ(support::Data_Reader.Read_Int(), 120);
}

TEST_F(Data_Set_Display, A_Set_Of_Every_Second_Mass_Reads_Only_Its_Own_Values) {
    At("EVERY_SECOND");
    Plot_Data_Set("Hg180", "Apre(Marvodel)", 0, 2);
    const std::vector<std::string> expected = {
        "W: Apre(Marvodel) for Hg180 / XREL(0.1) yrel(0.8)",
        "H:  X  Y(Apre(Marvodel)),NT7  DY+-",
        " 61" + std::string(11, ' ') + " 1.5" + std::string(10, ' ') + " 0.1",
        " 63" + std::string(11, ' ') + " 2.5" + std::string(10, ' ') + " 0.2",
        " 65" + std::string(11, ' ') + " 3.5" + std::string(10, ' ') + " 0.3",
    };
    EXPECT_EQ(Graph_Lines(), expected);
    // The next set starts where the uncertainties end.
    EXPECT_EQ(support::Data_Reader.Read_Int(), 99);
}

TEST_F(Data_Set_Display, Without_Graph_Output_Nothing_Is_Read_Drawn_Or_Written) {
    for (int64_t grf : {0, 2}) {
        Display.Grf_On = grf;
        At("THREE");
        Plot_Data_Set("U235T", "LOHENGRIN", -1);
        Show_ChiSqr("LOHENGRIN", 1.5f);
        EXPECT_EQ(support::Data_Reader.Read_Int(), 100) << grf;
    }
    EXPECT_EQ(Black_Pixels(), 0);
    EXPECT_TRUE(Graph_Lines().empty());
}

TEST_F(Data_Set_Display, Bounds_In_Reverse_Order_Give_Only_The_Head) {
    At("BACKWARD");
    Plot_Data_Set("U235T", "JEFF 3.3", 0);
    EXPECT_EQ(support::Data_Reader.Read_Int(), 77);  // moved on by the two bounds only
    EXPECT_EQ(Graph_Lines().size(), 2u);
    EXPECT_EQ(Black_Pixels(), 0);
}

TEST_F(Data_Set_Display, Legend_And_Error_Bars_On_Either_Scale) {
    struct Case {
        int64_t A_CN;
        bool log;
        float x, y;
    };
    for (const Case& c :
         {Case{235, true, 108, 1.2f}, Case{237, false, 108, 13.5f}, Case{239, true, 110, 1.2f}}) {
        run::Run.A_CN = c.A_CN;
        Plot(c.log);
        At("BACKWARD");  // no point: the legend is the last mark
        Plot_Data_Set("U235T", "JEFF 3.3", -1);
        EXPECT_EQ(Graphics.last_x, c.x) << c.A_CN;
        EXPECT_EQ(Graphics.last_y, c.y) << c.A_CN;
        EXPECT_GT(Black_Pixels(), 100) << c.A_CN;
    }
    // Without the legend only the error bars; the last point is where the last bar ends
    // (the tick at y + dy of mass 102: -0.25 on the linear scale).
    Plot(false);
    At("THREE");
    Plot_Data_Set("U235T", "LOHENGRIN", 0);
    const int bars = Black_Pixels();
    EXPECT_GT(bars, 0);
    EXPECT_EQ(Graphics.last_x, static_cast<float>(102.0 + 0.2));
    EXPECT_EQ(Graphics.last_y, -0.25f);
    // On the logarithmic scale the last bar's upper end -0.25 has no logarithm.
    Plot(true);
    At("THREE");
    Plot_Data_Set("U235T", "LOHENGRIN", 0);
    EXPECT_TRUE(std::isnan(Graphics.last_y));
    EXPECT_GT(Black_Pixels(), 0);
    // With the screen off: nothing drawn, the lines all the same.
    Display.Screen_On = false;
    Plot(true);
    At("THREE");
    Plot_Data_Set("U235T", "LOHENGRIN", -1);
    EXPECT_EQ(Black_Pixels(), 0);
    const std::vector<std::string> lines = Graph_Lines();
    ASSERT_EQ(lines.size(), 3u * 2u + 3u * 5u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
              std::vector<std::string>(lines.end() - 10, lines.end() - 5));
}

TEST_F(Data_Set_Display, Chi_Square_Text_Has_Two_Digits_And_Nan_Without_Sign) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float chi;
        const char* text;
    } cases[] = {{1.2345f, "1.2"},
                 {9.96f, "10"},
                 {123.4f, "120"},
                 {0.98765f, "0.99"},
                 {1.234e-5f, "1.2e-05"},
                 {12345678, "1.2e+07"},
                 {0, "0"},
                 {0.00012345f, "0.00012"},
                 {std::numeric_limits<float>::quiet_NaN(), "nan"},
                 {-std::numeric_limits<float>::quiet_NaN(), "nan"},
                 {inf, "nan"},
                 {-inf, "nan"}};
    for (const auto& c : cases) EXPECT_EQ(Chi_Text(c.chi), c.text) << c.chi;
}

TEST_F(Data_Set_Display, Chi_Square_Label_On_Screen_And_In_The_File) {
    struct Case {
        int64_t A_CN;
        bool log;
        float x, y_third;
    };
    for (const Case& c :
         {Case{180, true, 40, 0.82f}, Case{236, false, 60, 12.4f}, Case{239, true, 70, 0.82f}}) {
        run::Run.A_CN = c.A_CN;
        Plot(c.log);
        Show_ChiSqr("ENDF", 1.2345f);
        EXPECT_EQ(Graphics.last_x, c.x) << c.A_CN;
        EXPECT_EQ(Graphics.last_y, c.y_third) << c.A_CN;
        EXPECT_GT(Black_Pixels(), 100) << c.A_CN;
    }
    Display.Log_Scale = 7;  // any value other than 1 is the linear display
    Show_ChiSqr("LOHENGRIN", 0);
    EXPECT_EQ(Graphics.last_y, 12.4f);
    Display.Screen_On = false;
    Plot(true);
    Show_ChiSqr("JEFF", std::numeric_limits<float>::infinity());
    EXPECT_EQ(Black_Pixels(), 0);
    const std::string tail = " Yields>0.01%) / XREL(0.1) YREL(0.85) S(5)";
    const std::vector<std::string> expected = {
        "W: Chi-sqr=1.2(ZOV-ENDF," + tail, "W: Chi-sqr=1.2(ZOV-ENDF," + tail,
        "W: Chi-sqr=1.2(ZOV-ENDF," + tail, "W: Chi-sqr=0(ZOV-LOHENGRIN," + tail,
        "W: Chi-sqr=nan(ZOV-JEFF," + tail};
    EXPECT_EQ(Graph_Lines(), expected);
}

}  // namespace
}  // namespace zov::output
