// The canvas of the graphics window: geometry of the viewport and of world coordinates,
// clipped lines, discs, text in the 8x8 font, the last point, and what happens without a
// window or without a display.
#include "platform/graphics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "platform/console.h"

namespace zov::platform {
namespace {

constexpr uint32_t Fill = 0xFFFFFF96u;
constexpr uint32_t Red = 0xFFFF0000u;
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

using Pixels = std::set<std::pair<int, int>>;

// Every pixel of the window in the given colour.
Pixels Pixels_Of(uint32_t color) {
    Pixels p;
    for (int y = 0; y < Graphics_Height; ++y) {
        for (int x = 0; x < Graphics_Width; ++x) {
            if (Graphics_Pixel(x, y) == color) p.insert({x, y});
        }
    }
    return p;
}

class Canvas : public ::testing::Test {
  protected:
    void SetUp() override {
        Console_Use_Script({});
        // The canvas alone: no window of these tests covers the display test's on a shared display.
        Graphics.display_tried = true;
        Graphics_Open("canvas test");
    }
    void TearDown() override {
        Graphics_Close();
        Console_Use_Real();
    }
    // The plot of the comparison display: masses 60..170, decimal logarithms -2.3..1.3.
    static void Plot_Window() {
        Graphics_Viewport({50, 20, 480, 300}, Fill, Argb_Black);
        Graphics_World(60, -2.3f, 170, 1.3f);
    }
};

TEST_F(Canvas, Viewport_Is_Filled_With_Its_Corners_And_Framed_One_Pixel_Outside) {
    EXPECT_EQ(Pixels_Of(Argb_White).size(), static_cast<size_t>(Graphics_Width * Graphics_Height));
    Plot_Window();
    const Pixels fill = Pixels_Of(Fill);
    EXPECT_EQ(fill.size(), 431u * 281u);
    EXPECT_EQ(*fill.begin(), std::make_pair(50, 20));
    EXPECT_EQ(*fill.rbegin(), std::make_pair(480, 300));
    const Pixels frame = Pixels_Of(Argb_Black);
    EXPECT_EQ(frame.size(), 2u * 433u + 2u * 281u);
    for (auto corner : {std::make_pair(49, 19), std::make_pair(481, 19), std::make_pair(49, 301),
                        std::make_pair(481, 301)}) {
        EXPECT_TRUE(frame.count(corner)) << corner.first << "," << corner.second;
    }
    EXPECT_EQ(Graphics_Pixel(48, 19), Argb_White);
    EXPECT_EQ(Graphics_Pixel(482, 302), Argb_White);
}

TEST_F(Canvas, World_Points_Go_To_The_Nearest_Pixel_And_The_Corners_To_The_Corner_Pixels) {
    Plot_Window();
    // A line from a point to itself sets the one pixel of that point.
    auto pixel_of = [](float x, float y) {
        Graphics_Clear();
        Graphics_Line(x, y, x, y, Red);
        const Pixels p = Pixels_Of(Red);
        return p.size() == 1 ? *p.begin() : std::make_pair(-1, -1);
    };
    EXPECT_EQ(pixel_of(60, -2.3f), std::make_pair(50, 300));
    EXPECT_EQ(pixel_of(170, 1.3f), std::make_pair(480, 20));
    EXPECT_EQ(pixel_of(60, 1.3f), std::make_pair(50, 20));
    EXPECT_EQ(pixel_of(170, -2.3f), std::make_pair(480, 300));
    // 430 pixels for 110 masses: mass 61 lies at 53.909, mass 100 at 206.36, y 0 at 121.11.
    EXPECT_EQ(pixel_of(61, 0), std::make_pair(54, 121));
    EXPECT_EQ(pixel_of(100, 0), std::make_pair(206, 121));
    // Halves go to the even pixel: 2 world units per pixel puts x 1 at 50.5 and x 3 at 51.5.
    Graphics_World(0, 0, 860, 280);
    EXPECT_EQ(pixel_of(1, 280).first, 50);
    EXPECT_EQ(pixel_of(3, 280).first, 52);
}

TEST_F(Canvas, Disc_Is_Circular_And_Its_Radius_Counts_In_Units_Of_The_X_Axis) {
    Plot_Window();
    // Radius 0.6 of 110 masses over 431 pixels: 2.35 pixels, 21 pixels in all.
    Graphics_Disc(100, 0, 0.6f, Red);
    const Pixels disc = Pixels_Of(Red);
    EXPECT_EQ(disc.size(), 21u);
    const int cx = 206, cy = 121;
    for (auto [x, y] : disc) {
        EXPECT_LE((x - cx) * (x - cx) + (y - cy) * (y - cy), 5) << x << "," << y;
        EXPECT_TRUE(disc.count({2 * cx - x, y}) && disc.count({x, 2 * cy - y}));
    }
    EXPECT_EQ(Graphics.last_x, 100.0f);
    EXPECT_EQ(Graphics.last_y, 0.0f);
    // The same disc on the linear scale (0..14 for 281 pixels instead of 3.6).
    Graphics_Clear();
    Graphics_World(60, 0, 170, 14);
    Graphics_Disc(100, 7, 0.6f, Red);
    EXPECT_EQ(Pixels_Of(Red).size(), 21u);
    // No radius: nothing, and the last point stays.
    for (float r : {0.0f, -1.0f, NaN}) {
        Graphics_Clear();
        Graphics_Disc(80, 3, r, Red);
        EXPECT_TRUE(Pixels_Of(Red).empty()) << r;
        EXPECT_EQ(Graphics.last_x, 100.0f);
    }
}

TEST_F(Canvas, Lines_Are_Clipped_To_The_Viewport_And_Lines_With_Non_Finite_Ends_Are_Not_Drawn) {
    Plot_Window();
    // Vertical at mass 100 from y 0 up to 5, far above the top (1.3): cut at row 20.
    Graphics_Line(100, 0, 100, 5, Red);
    Pixels line = Pixels_Of(Red);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.size(), 121u - 20u + 1u);
    EXPECT_EQ(line.begin()->second, 20);
    EXPECT_EQ(line.rbegin()->second, 121);
    EXPECT_EQ(Graphics_Pixel(206, 19), Argb_Black);  // the frame stays
    EXPECT_EQ(Graphics.last_y, 5.0f);
    // Wholly outside: nothing, but the last point moves.
    Graphics_Clear();
    Graphics_Line(10, 0, 20, 0, Red);
    EXPECT_TRUE(Pixels_Of(Red).empty());
    EXPECT_EQ(Graphics.last_x, 20.0f);
    // A diagonal crossing the whole plot, both ends outside: every row of the viewport once.
    Graphics_Line(0, -10, 230, 9, Red);
    std::set<int> rows;
    for (auto [x, y] : Pixels_Of(Red)) {
        EXPECT_TRUE(x >= 50 && x <= 480) << x;
        rows.insert(y);
    }
    EXPECT_EQ(rows.size(), 281u);
    // Ends at minus infinity or NaN: no pixel, no stop; the last point is what was given.
    for (auto [y1, y2] : {std::make_pair(-Inf, 0.0f), std::make_pair(NaN, 0.0f), std::make_pair(0.0f, Inf)}) {
        Graphics_Clear();
        Graphics_Line(100, y1, 100, y2, Red);
        Graphics_Line(100, y2, 101, y1, Red);
        EXPECT_TRUE(Pixels_Of(Red).empty()) << y1 << " " << y2;
    }
    Graphics_Line(100, 0, 100, -Inf, Red);
    EXPECT_EQ(Graphics.last_y, -Inf);
    Graphics_Line_To(120, 0, Red);  // from the infinite last point
    EXPECT_TRUE(Pixels_Of(Red).empty());
    // Huge but finite coordinates are clipped in floating point, not wrapped.
    Graphics_Line(100, -1e30f, 100, 1e30f, Red);
    EXPECT_EQ(Pixels_Of(Red).size(), 281u);
}

TEST_F(Canvas, Text_Paints_Only_Glyph_Pixels_In_8_Pixel_Cells) {
    // The axis labels "1" at 38 and "0.001" at 6 both end at column 46: their "1" glyphs lie
    // on the same pixels.
    Graphics_Text_Pixel(38, 118, "1");
    const Pixels one = Pixels_Of(Argb_Black);
    ASSERT_FALSE(one.empty());
    EXPECT_GE(one.begin()->first, 38);
    EXPECT_LT(one.rbegin()->first, 46);
    Graphics_Clear();
    Graphics_Text_Pixel(6, 118, "0.001");
    Pixels last_glyph;
    for (auto p : Pixels_Of(Argb_Black)) {
        if (p.first >= 38) last_glyph.insert(p);
    }
    EXPECT_EQ(last_glyph, one);
    // Only the glyph pixels: the cell's other pixels keep their colour.
    Graphics_Clear();
    Plot_Window();
    Graphics_Text(100, 0, "8");
    size_t black = 0, fill = 0;
    for (int y = 121; y < 129; ++y) {
        for (int x = 206; x < 214; ++x) (Graphics_Pixel(x, y) == Argb_Black ? black : fill) += 1;
    }
    EXPECT_GT(black, 10u);
    EXPECT_EQ(black + fill, 64u);
    EXPECT_EQ(Graphics.last_x, 100.0f);
    // Text in the viewport is cut at its edge; a character outside the font is an empty cell.
    Graphics_Clear();
    Graphics_Text(169, 0, "\x01WWW");
    for (auto p : Pixels_Of(Argb_Black)) EXPECT_LE(p.first, 480);
}

TEST_F(Canvas, Reopening_Clears_And_Retitles_The_Same_Window_And_A_Closed_Window_Draws_Nothing) {
    const unsigned long window = Graphics.x_window;
    Plot_Window();
    Graphics_Colors(Red, Argb_Black);
    Graphics_Line(60, 0, 170, 0);
    Graphics_Open("second pass");
    EXPECT_EQ(Graphics.title, "second pass");
    EXPECT_EQ(Graphics.x_window, window);
    EXPECT_EQ(Pixels_Of(Argb_White).size(), static_cast<size_t>(Graphics_Width * Graphics_Height));
    // The viewport is the whole window again and positions are pixels: the foreground is black.
    Graphics_Line(5, 5, 5, 5);
    EXPECT_EQ(Graphics_Pixel(5, 5), Argb_Black);
    Graphics_Close();
    EXPECT_FALSE(Graphics_Is_Open());
    Graphics_Line(0, 0, 10, 10, Red);
    Graphics_Text_Pixel(0, 0, "X");
    EXPECT_EQ(Graphics_Pixel(5, 5), 0u);
    EXPECT_EQ(Graphics.last_x, 5.0f);
}

TEST(Graphics_Display, Without_A_Display_The_Warning_Comes_Once_Per_Program_Run) {
    // The display is found by Xlib from the environment; this test takes it away.
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    Graphics_Shutdown();
    Graphics = Graphics_State{};
    unsetenv("DISPLAY");
    Console_Use_Script({});
    Graphics_Open("first");
    Graphics_Close();
    Graphics_Open("second");
    Graphics_Line(0, 0, 1, 1);
    EXPECT_EQ(Console_Captured(), "<W> No graphics display: plots are written to GRAF/ only.\n");
    EXPECT_FALSE(Graphics_On_Display());
    EXPECT_EQ(Graphics_Pixel(1, 1), Argb_Black);  // the canvas is drawn all the same
    Graphics_Shutdown();
    Console_Use_Real();
    if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);
    Graphics = Graphics_State{};
}

}  // namespace
}  // namespace zov::platform
