// The window on an X display shows the canvas: a fixed scene is drawn, shown, and the
// window's image read back from the server is compared with the canvas, pixel by pixel.
// Runs where the build has Xlib and a display opens (the x86-64 suite runs under xvfb-run).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"

namespace zov::platform {
namespace {

#if ZOV_HAVE_X11
void Scene(float shift) {
    Graphics_Colors(Argb_Black, Argb_White);
    Graphics_Clear();
    Graphics_Text_Pixel(38, 118, "1");
    Graphics_Text_Pixel(200, 330, "Post-neutron mass");
    Graphics_Viewport({50, 20, 480, 300}, 0xFFFFFF96u, Argb_Black);
    Graphics_World(60, -2.3f, 170, 1.3f);
    for (int y = -2; y <= 1; ++y) Graphics_Line(60, static_cast<float>(y), 170, static_cast<float>(y));
    for (int A = 70; A <= 160; A += 3) {
        const auto x = static_cast<float>(A) + shift;
        Graphics_Disc(x, 0.5f * static_cast<float>(A % 7) - 2.0f, 0.6f, 0xFFFF0000u);
        Graphics_Line_To(x + 1.0f, 1.0f, 0xFF00C800u);
    }
    Graphics_Text(108, 1.2f, "black: JEFF 3.3 for U235T");
    Graphics_Show();
}

size_t Differences(const std::vector<uint32_t>& shown) {
    size_t n = 0;
    for (int y = 0; y < Graphics_Height; ++y) {
        for (int x = 0; x < Graphics_Width; ++x) {
            if (shown[static_cast<size_t>(y * Graphics_Width + x)] != Graphics_Pixel(x, y)) ++n;
        }
    }
    return n;
}

// The pixels in which the window on the display differs from the canvas. Other test programs
// on the same display may map windows over it at any time; the reading raises it, and is made
// again (up to 2 s) while it differs.
size_t Shown_Differences() {
    size_t n = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::vector<uint32_t> image;
        if (!Graphics_Read_Display(image) ||
            image.size() != static_cast<size_t>(Graphics_Width * Graphics_Height))
            return SIZE_MAX;
        n = Differences(image);
        if (n == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return n;
}
#endif

TEST(Graphics_Display, Window_On_The_Display_Shows_The_Canvas) {
#if !ZOV_HAVE_X11
    GTEST_SKIP() << "this build has no X11 back end (the i386 build compiles it out)";
#else
    Console_Use_Script({});
    Graphics_Open("ZOV display test");
    const bool shown = Graphics_On_Display();
    if (!shown) {
        Graphics_Close();
        Console_Use_Real();
        if (std::getenv("ZOV_REQUIRE_DISPLAY") != nullptr) FAIL() << "no X display opened";
        GTEST_SKIP() << "no X display opened (the suite runs it under xvfb-run)";
    }
    const unsigned long window = Graphics.x_window;
    Scene(0.0f);
    EXPECT_EQ(Shown_Differences(), 0u);

    // The next pass clears and retitles the same window, and the server shows the new picture.
    Graphics_Open("ZOV display test, second pass");
    EXPECT_EQ(Graphics.x_window, window);
    Scene(1.0f);
    EXPECT_EQ(Shown_Differences(), 0u);
    EXPECT_EQ(Console_Captured(), "");  // no warning: the display is there

    Graphics_Close();
    std::vector<uint32_t> image;
    EXPECT_FALSE(Graphics_Read_Display(image));
    // At the end of the program the connection goes; a later window is the canvas alone.
    Graphics_Shutdown();
    EXPECT_EQ(Graphics.x_display, nullptr);
    Graphics_Open("after the end");
    EXPECT_FALSE(Graphics_On_Display());
    Graphics_Close();
    Console_Use_Real();
#endif
}

}  // namespace
}  // namespace zov::platform
