// The plot primitives of the comparison display: where each mark is drawn on the logarithmic
// and the linear display, its colour, the last point it leaves, error bars with ends that
// have no logarithm, and the gate Screen_On.
#include "output/plot_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "output/display_state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "support/line_writer.h"
#include "support/numerics.h"

namespace zov::output {
namespace {

using platform::Graphics;
using Pixels = std::set<std::pair<int, int>>;

constexpr uint32_t Black = platform::Argb_Black;

Pixels Pixels_Of(uint32_t color) {
    Pixels p;
    for (int y = 0; y < platform::Graphics_Height; ++y) {
        for (int x = 0; x < platform::Graphics_Width; ++x) {
            if (platform::Graphics_Pixel(x, y) == color) p.insert({x, y});
        }
    }
    return p;
}

// The pixel of a world point of the logarithmic display (masses 60..170 on pixels 50..480,
// -2.3..1.3 on rows 300..20), nearest with halves to even.
int Px(double x) {
    return static_cast<int>(std::nearbyint(50 + (x - 60) * 430 / 110));
}
int Py(double y) {
    return static_cast<int>(
        std::nearbyint(300 - (y - static_cast<double>(-2.3f)) * 280 /
                                 (static_cast<double>(1.3f) - static_cast<double>(-2.3f))));
}

// The black pixels inside the viewport (the frame around it left out).
Pixels Black_In_Plot() {
    Pixels inside;
    for (auto p : Pixels_Of(Black)) {
        if (p.first >= 50 && p.first <= 480 && p.second >= 20 && p.second <= 300) inside.insert(p);
    }
    return inside;
}

// The pixels of the line from (x1, y1) to (x2, y2) drawn alone in red on a clear plot.
Pixels Line_Pixels(float x1, float y1, float x2, float y2) {
    platform::Graphics_Clear();
    platform::Graphics_Viewport({50, 20, 480, 300}, Black, Black);
    platform::Graphics_World(60, -2.3f, 170, 1.3f);
    platform::Graphics_Line(x1, y1, x2, y2, Plot_Red);
    return Pixels_Of(Plot_Red);
}

class Primitives : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Console_Use_Script({});
        platform::Graphics.display_tried = true;  // the canvas alone
        platform::Graphics_Open("primitives");
        Clear_Plot();
        Display = Display_State{};
        Display.Screen_On = true;
    }
    void TearDown() override {
        platform::Graphics_Close();
        platform::Console_Use_Real();
        Display = Display_State{};
    }
    // The logarithmic plot of the comparison display, its viewport filled in white.
    static void Clear_Plot() {
        platform::Graphics_Clear();
        platform::Graphics_Viewport({50, 20, 480, 300}, platform::Argb_White, Black);
        platform::Graphics_World(60, -2.3f, 170, 1.3f);
    }
    static void Expect_Last(float x, float y) {
        EXPECT_EQ(Graphics.last_x, x);
        EXPECT_EQ(Graphics.last_y, y);
    }
};

TEST_F(Primitives, Discs_Are_Red_At_The_Logarithm_Or_At_The_Yield_And_Leave_The_Centre) {
    Plot_circle_log(100, 10, 0.6f);
    Pixels disc = Pixels_Of(Plot_Red);
    EXPECT_EQ(disc.size(), 21u);
    EXPECT_TRUE(disc.count({Px(100), Py(1)}));
    Expect_Last(100, 1);

    Clear_Plot();
    Plot_circle(100, 1.25f, 0.6f);
    disc = Pixels_Of(Plot_Red);
    EXPECT_EQ(disc.size(), 21u);
    EXPECT_TRUE(disc.count({Px(100), Py(1.25)}));
    Expect_Last(100, 1.25f);

    Clear_Plot();
    Plot_circle_log(120, 1, 0);
    Plot_circle(120, 1, -0.6f);
    EXPECT_TRUE(Pixels_Of(Plot_Red).empty());
    Expect_Last(100, 1.25f);
}

TEST_F(Primitives, Curves_Are_Green_And_Continue_From_The_Last_Point_On_Their_Own_Scale) {
    // (20, 1) to (21, 10) is drawn from (20, 0) to (21, 1); the next vertex (22, 100) at (22, 2).
    Graphics.last_x = Graphics.last_y = 0;
    Plot_line_log(80, 1, 81, 10);
    Expect_Last(81, 1);
    Plot_line_to_log(82, 100);
    Expect_Last(82, 2);
    Pixels expected = Line_Pixels(80, 0, 81, 1);
    for (auto p : Line_Pixels(81, 1, 82, 2)) expected.insert(p);
    Clear_Plot();
    Graphics.last_x = Graphics.last_y = 0;
    Plot_line_log(80, 1, 81, 10);
    Plot_line_to_log(82, 100);
    EXPECT_EQ(Pixels_Of(Plot_Green), expected);

    // The linear polyline: each Plot_line_to starts where the previous line ended.
    Clear_Plot();
    Plot_line(90, -1, 91, 0);
    Plot_line_to(92, 0.5f);
    Plot_line_to(93, -2);
    Expect_Last(93, -2);
    expected = Line_Pixels(90, -1, 91, 0);
    for (auto p : Line_Pixels(91, 0, 92, 0.5f)) expected.insert(p);
    for (auto p : Line_Pixels(92, 0.5f, 93, -2)) expected.insert(p);
    Clear_Plot();
    Plot_line(90, -1, 91, 0);
    Plot_line_to(92, 0.5f);
    Plot_line_to(93, -2);
    EXPECT_EQ(Pixels_Of(Plot_Green), expected);
}

TEST_F(Primitives, Uncertainty_Lines_Are_Red_And_Cut_At_The_Top_Of_The_Plot) {
    const Pixels from_1_to_0 = Line_Pixels(100, 1, 100, 0);
    Clear_Plot();
    Plot_line_log_red(100, 10, 100, 1);
    EXPECT_EQ(Pixels_Of(Plot_Red), from_1_to_0);
    Expect_Last(100, 0);

    Clear_Plot();
    Plot_line_red(100, 10, 100, 1);  // linear: from y 10, above the top (1.3), to 1
    const Pixels cut = Pixels_Of(Plot_Red);
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(cut.begin()->second, 20);
    EXPECT_EQ(cut.rbegin()->second, Py(1));
    Expect_Last(100, 1);
    // Wholly outside: nothing drawn, and the next line starts at its end.
    const Pixels visible = Line_Pixels(60, 0.5f, 70, 0.5f);
    Clear_Plot();
    Plot_line(10, 0, 20, 0.5f);
    EXPECT_TRUE(Pixels_Of(Plot_Green).empty());
    Plot_line_to(70, 0.5f);
    EXPECT_EQ(Pixels_Of(Plot_Green), visible);
}

TEST_F(Primitives, Error_Bar_Log_Takes_The_Logarithms_Of_The_Linear_Ends) {
    // y 1, dy 0.5: ticks at 0, -0.30103 and 0.1760913, from 99.8 to 100.2 (single precision).
    const auto xl = static_cast<float>(100.0 - 0.2);
    const auto xr = static_cast<float>(100.0 + 0.2);
    EXPECT_EQ(xl, 99.8f);
    EXPECT_EQ(xr, 100.2f);
    const float lower = support::Log_10(0.5f);
    const float upper = support::Log_10(1.5f);
    EXPECT_EQ(support::Text_Of(lower), "-0.30103");
    EXPECT_EQ(support::Text_Of(upper), "0.1760913");
    Pixels expected;
    for (auto p : Line_Pixels(xl, 0, xr, 0)) expected.insert(p);
    for (auto p : Line_Pixels(100, lower, 100, upper)) expected.insert(p);
    for (auto p : Line_Pixels(xl, lower, xr, lower)) expected.insert(p);
    for (auto p : Line_Pixels(xl, upper, xr, upper)) expected.insert(p);
    Clear_Plot();
    Plot_error_bar_log(100, 1, 0.5f);
    const Pixels bar = Black_In_Plot();
    EXPECT_EQ(bar, expected);
    EXPECT_TRUE(bar.count({Px(100), Py(0)}));
    Expect_Last(xr, upper);

    // A zero yield: the centre at minus infinity and a lower end NaN are not drawn; the upper
    // tick at log10(dy) is. Nothing stops.
    const auto xl110 = static_cast<float>(110.0 - 0.2);
    const auto xr110 = static_cast<float>(110.0 + 0.2);
    expected = Line_Pixels(xl110, -1, xr110, -1);
    Clear_Plot();
    Plot_error_bar_log(110, 0, 0.1f);
    EXPECT_EQ(Black_In_Plot(), expected);
    Expect_Last(xr110, -1);
}

TEST_F(Primitives, Error_Bar_Linear_With_Zero_And_Negative_Uncertainties) {
    // dy 0: one dash 0.4 wide.
    const Pixels dash = Line_Pixels(99.8f, 0.5f, 100.2f, 0.5f);
    Clear_Plot();
    Plot_error_bar(100, 0.5f, 0);
    EXPECT_EQ(Black_In_Plot(), dash);
    // A negative dy draws the lines of its absolute value; the last point is the tick at y + dy.
    Clear_Plot();
    Plot_error_bar(100, 0.5f, 0.5f);
    const Pixels positive = Black_In_Plot();
    Clear_Plot();
    Plot_error_bar(100, 0.5f, -0.5f);
    EXPECT_EQ(Black_In_Plot(), positive);
    Expect_Last(100.2f, 0.0f);
}

TEST_F(Primitives, With_The_Screen_Off_Nothing_Is_Drawn_And_The_Last_Point_Stays) {
    Plot_circle(100, 0, 0.6f);
    Display.Screen_On = false;
    Clear_Plot();
    const Pixels before = Pixels_Of(platform::Argb_White);
    Plot_circle_log(90, 1, 0.6f);
    Plot_circle(90, 1, 0.6f);
    Plot_line_log(80, 1, 81, 2);
    Plot_line(80, 0, 81, 1);
    Plot_line_to_log(82, 1);
    Plot_line_to(82, 0);
    Plot_line_log_red(85, 1, 85, 2);
    Plot_line_red(85, 0, 85, 1);
    Plot_error_bar_log(95, 1, 0.5f);
    Plot_error_bar(95, 0, 0.5f);
    EXPECT_EQ(Pixels_Of(platform::Argb_White), before);
    Expect_Last(100, 0);
}

}  // namespace
}  // namespace zov::output
