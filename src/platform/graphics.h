// The graphics window: one window of 500 x 350 pixels with 32-bit ARGB colour, the only code
// that draws.
//
// Everything is drawn on an in-memory canvas of the window's size; the graph files never
// depend on it. Where an X display can be opened (x86-64 builds with Xlib; Xlib finds the
// display itself), the canvas is also shown in a real window: Graphics_Show copies it into a
// server-side pixmap that is the window's background, so the server repaints the window by
// itself while the program waits on the console (no event loop, no thread). When no display
// opens, or in a build without Xlib, the program says so once per program run
// ("<W> No graphics display: plots are written to GRAF/ only.") and draws on the canvas only.
//
// Coordinates. Pixels are counted from the upper-left corner, x to the right, y downward.
// Drawing is clipped to the current viewport, which is the whole window until one is set.
// World coordinates map the viewport linearly, y upward: the world corners fall on the
// viewport's corner pixels, and a world point goes to the nearest pixel (halves to even)
// of px = vx1 + (x - wx1) (vx2 - vx1) / (wx2 - wx1), py = vy2 - (y - wy1) (vy2 - vy1) / (wy2 - wy1),
// formed in double precision. Until world coordinates are set, a drawing position is taken as
// pixel coordinates of the window.
//
// Lines are clipped in floating point before any conversion to pixels; a line with a
// coordinate that is not finite (a logarithm of 0 or of a negative number) is not drawn.
// Nothing here stops the program.
//
// Last point: every line leaves it at its second end point, a disc at its centre, a text
// drawn at a world position at that position, in world coordinates, also when nothing of
// the mark is visible. Every drawing call does nothing while the window is closed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::platform {

inline constexpr int Graphics_Width = 500;
inline constexpr int Graphics_Height = 350;

inline constexpr uint32_t Argb_Black = 0xFF000000u;
inline constexpr uint32_t Argb_White = 0xFFFFFFFFu;

// A rectangle of pixels, both corners included.
struct Pixel_Rect {
    int x1 = 0;
    int y1 = 0;
    int x2 = Graphics_Width - 1;
    int y2 = Graphics_Height - 1;
};

// Opens the window with its title: black on white, cleared, viewport the whole window, no
// world coordinates, last point (0, 0). A window that is open already is not opened a second
// time: it is set back in the same way and given the new title.
void Graphics_Open(std::string_view title);

// Closes the window (the display connection stays for the next window). Nothing when closed.
void Graphics_Close();

bool Graphics_Is_Open();

// End of the program: the window is closed and the connection to the display released.
void Graphics_Shutdown();

// True while the open window is shown on an X display.
bool Graphics_On_Display();

// Foreground and background colour.
void Graphics_Colors(uint32_t foreground, uint32_t background);

// The whole window in the background colour (viewport and world coordinates stay).
void Graphics_Clear();

// Sets the viewport (clip region) to `rect`, fills it with `fill` and draws a frame of
// `frame` one pixel outside it. World coordinates are unset until Graphics_World.
void Graphics_Viewport(Pixel_Rect rect, uint32_t fill, uint32_t frame);

// World coordinates of the viewport: x from x_left to x_right, y from y_bottom up to y_top.
void Graphics_World(float x_left, float y_bottom, float x_right, float y_top);

// A solid line one pixel wide from (x1, y1) to (x2, y2), in `color` or in the foreground.
void Graphics_Line(float x1, float y1, float x2, float y2, uint32_t color);
void Graphics_Line(float x1, float y1, float x2, float y2);

// A line from the last point to (x, y).
void Graphics_Line_To(float x, float y, uint32_t color);

// A filled disc around (x, y) with radius r in world units of the x axis, circular on the
// screen: it spans r (vx2 - vx1 + 1) / |wx2 - wx1| pixels (r pixels without world
// coordinates) around the centre's pixel, every pixel whose distance from it is at most that.
// A radius of 0 or less (or NaN) draws nothing and leaves the last point as it is.
void Graphics_Disc(float x, float y, float r, uint32_t color);

// Text in the built-in 8x8 font, in the foreground colour, the upper-left corner of its first
// character cell at the world point (x, y); only the glyph pixels are painted.
void Graphics_Text(float x, float y, std::string_view text);

// The same at pixel position (px, py) of the window; the last point is left as it is.
void Graphics_Text_Pixel(int px, int py, std::string_view text);

// Shows the canvas in the window on the display (nothing without a display).
void Graphics_Show();

// The colour of pixel (x, y) of the canvas; 0 outside the window or while it is closed.
uint32_t Graphics_Pixel(int x, int y);

// Raises the window above the others and reads its image back from the display server into
// `pixels` (500 x 350, row by row, opaque ARGB); false when the window is not shown on a
// display.
bool Graphics_Read_Display(std::vector<uint32_t>& pixels);

// ---- state of the graphics window (program run; the canvas and its settings per window)
struct Graphics_State {
    bool open = false;
    std::string title;
    uint32_t foreground = Argb_Black;
    uint32_t background = Argb_White;
    std::vector<uint32_t> canvas;  // Graphics_Width x Graphics_Height, row by row
    Pixel_Rect viewport;           // the clip region
    bool world_set = false;        // world coordinates of the viewport are set
    double wx_left = 0, wy_bottom = 0, wx_right = 0, wy_top = 0;
    float last_x = 0.0f;  // last point, world coordinates
    float last_y = 0.0f;
    // Display back end (Xlib), kept for the program run.
    bool display_tried = false;   // a display connection was attempted
    bool display_warned = false;  // "<W> No graphics display ..." was printed
    void* x_display = nullptr;    // the connection (Display*), null without one
    unsigned long x_window = 0;   // the window (0 while none is shown)
    unsigned long x_pixmap = 0;   // its background pixmap
    bool x_error = false;         // the server refused a request (set by the error handler)
    bool x_failed = false;        // the connection broke: nothing more is sent to it
};
inline Graphics_State Graphics;

}  // namespace zov::platform
