#include "platform/graphics.h"

#include <cmath>

#include "platform/console.h"
#include "platform/font8x8.h"
#include "platform/graphics_x11.h"
#include "support/numerics.h"

namespace zov::platform {

namespace {

Graphics_State& G = Graphics;

// A point in continuous pixel coordinates (pixel centres at integers).
struct Pixel_Point {
    double x = 0;
    double y = 0;
};

Pixel_Point To_Pixel(float x, float y) {
    if (!G.world_set) return {static_cast<double>(x), static_cast<double>(y)};
    const Pixel_Rect& v = G.viewport;
    const double px = v.x1 + (static_cast<double>(x) - G.wx_left) * (v.x2 - v.x1) / (G.wx_right - G.wx_left);
    const double py =
        v.y2 - (static_cast<double>(y) - G.wy_bottom) * (v.y2 - v.y1) / (G.wy_top - G.wy_bottom);
    return {px, py};
}

bool Finite(const Pixel_Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The nearest pixel of a finite position (halves to even); false for a position that cannot
// be a pixel index.
bool Nearest_Pixel(const Pixel_Point& p, int64_t& ix, int64_t& iy) {
    return support::Index_Of(p.x, ix) && support::Index_Of(p.y, iy);
}

bool Inside(const Pixel_Rect& r, int64_t x, int64_t y) {
    return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

void Put(int64_t x, int64_t y, uint32_t color) {
    if (!Inside(G.viewport, x, y)) return;
    G.canvas[static_cast<size_t>(y * Graphics_Width + x)] = color;
}

// Pixel of the window, whatever the viewport (the frame around it).
void Put_Window(int64_t x, int64_t y, uint32_t color) {
    if (x < 0 || x >= Graphics_Width || y < 0 || y >= Graphics_Height) return;
    G.canvas[static_cast<size_t>(y * Graphics_Width + x)] = color;
}

// Outcode of a point against the closed rectangle through the viewport's corner pixels; a
// point within a millionth of a pixel of an edge (the rounding of an interpolated end) counts
// as on it.
int Outcode(const Pixel_Point& p) {
    const Pixel_Rect& v = G.viewport;
    constexpr double eps = 1e-6;
    return (p.x < v.x1 - eps ? 1 : 0) | (p.x > v.x2 + eps ? 2 : 0) | (p.y < v.y1 - eps ? 4 : 0) |
           (p.y > v.y2 + eps ? 8 : 0);
}

// Clips the segment a-b to that rectangle (Cohen-Sutherland, in double precision). An end
// moved to an edge gets the edge's coordinate exactly and the other one by interpolation, so
// ends far outside (a huge but finite world value) are cut without loss of precision. False
// when nothing of the segment lies inside.
bool Clip(Pixel_Point& a, Pixel_Point& b) {
    const Pixel_Rect& v = G.viewport;
    int ca = Outcode(a);
    int cb = Outcode(b);
    // Each step moves one end onto an edge line; four steps per end suffice.
    for (int step = 0; step < 8; ++step) {
        if ((ca | cb) == 0) return true;
        if ((ca & cb) != 0) return false;
        const bool move_a = ca != 0;
        Pixel_Point& p = move_a ? a : b;
        const int code = move_a ? ca : cb;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        if (code & 1) {
            p = {static_cast<double>(v.x1), a.y + (v.x1 - a.x) * (dy / dx)};
        } else if (code & 2) {
            p = {static_cast<double>(v.x2), a.y + (v.x2 - a.x) * (dy / dx)};
        } else if (code & 4) {
            p = {a.x + (v.y1 - a.y) * (dx / dy), static_cast<double>(v.y1)};
        } else {
            p = {a.x + (v.y2 - a.y) * (dx / dy), static_cast<double>(v.y2)};
        }
        if (!Finite(p)) return false;
        (move_a ? ca : cb) = Outcode(p);
    }
    return (ca | cb) == 0;
}

void Draw_Segment(float x1, float y1, float x2, float y2, uint32_t color) {
    Pixel_Point a = To_Pixel(x1, y1);
    Pixel_Point b = To_Pixel(x2, y2);
    if (!Finite(a) || !Finite(b)) return;
    if (!Clip(a, b)) return;
    int64_t ax, ay, bx, by;
    if (!Nearest_Pixel(a, ax, ay) || !Nearest_Pixel(b, bx, by)) return;
    // Bresenham: every pixel of the line from (ax, ay) to (bx, by), both ends included.
    const int64_t dx = bx > ax ? bx - ax : ax - bx;
    const int64_t dy = by > ay ? ay - by : by - ay;  // -|dy|
    const int64_t sx = ax < bx ? 1 : -1;
    const int64_t sy = ay < by ? 1 : -1;
    int64_t err = dx + dy;
    for (;;) {
        Put(ax, ay, color);
        if (ax == bx && ay == by) break;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            ax += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ay += sy;
        }
    }
}

void Draw_Text_At(int64_t px, int64_t py, std::string_view text) {
    for (size_t k = 0; k < text.size(); ++k) {
        const uint8_t* glyph = Glyph_8x8(text[k]);
        if (glyph == nullptr) continue;
        const int64_t cell_x = px + static_cast<int64_t>(k) * Font_Cell;
        for (int row = 0; row < Font_Cell; ++row) {
            for (int col = 0; col < Font_Cell; ++col) {
                if (glyph[row] & (0x80u >> col)) Put(cell_x + col, py + row, G.foreground);
            }
        }
    }
}

void Reset_Window() {
    G.foreground = Argb_Black;
    G.background = Argb_White;
    G.canvas.assign(static_cast<size_t>(Graphics_Width) * Graphics_Height, G.background);
    G.viewport = Pixel_Rect{};
    G.world_set = false;
    G.last_x = 0.0f;
    G.last_y = 0.0f;
}

}  // namespace

void Graphics_Open(std::string_view title) {
    Reset_Window();
    G.title = std::string(title);
    if (!G.display_tried) {
        G.display_tried = true;
        x11::Connect();
    }
    if (G.open && G.x_window != 0) {
        x11::Set_Title(title);
    } else if (!G.open && G.x_display != nullptr && x11::Open_Window(title)) {
        x11::Show(G.canvas);  // a new pixmap holds no picture yet
    }
    G.open = true;
    if (G.x_window == 0 && !G.display_warned) {
        G.display_warned = true;
        Console_Line("<W> No graphics display: plots are written to GRAF/ only.");
    }
}

void Graphics_Close() {
    if (!G.open) return;
    x11::Close_Window();
    G.open = false;
}

void Graphics_Shutdown() {
    Graphics_Close();
    x11::Disconnect();
}

bool Graphics_Is_Open() {
    return G.open;
}

bool Graphics_On_Display() {
    return G.open && G.x_window != 0;
}

void Graphics_Colors(uint32_t foreground, uint32_t background) {
    if (!G.open) return;
    G.foreground = foreground;
    G.background = background;
}

void Graphics_Clear() {
    if (!G.open) return;
    G.canvas.assign(G.canvas.size(), G.background);
}

void Graphics_Viewport(Pixel_Rect rect, uint32_t fill, uint32_t frame) {
    if (!G.open) return;
    // The viewport is the part of `rect` inside the window.
    Pixel_Rect v{rect.x1 < 0 ? 0 : rect.x1, rect.y1 < 0 ? 0 : rect.y1,
                 rect.x2 >= Graphics_Width ? Graphics_Width - 1 : rect.x2,
                 rect.y2 >= Graphics_Height ? Graphics_Height - 1 : rect.y2};
    if (v.x2 < v.x1 || v.y2 < v.y1) v = Pixel_Rect{};
    for (int y = v.y1; y <= v.y2; ++y) {
        for (int x = v.x1; x <= v.x2; ++x) Put_Window(x, y, fill);
    }
    for (int x = v.x1 - 1; x <= v.x2 + 1; ++x) {
        Put_Window(x, v.y1 - 1, frame);
        Put_Window(x, v.y2 + 1, frame);
    }
    for (int y = v.y1; y <= v.y2; ++y) {
        Put_Window(v.x1 - 1, y, frame);
        Put_Window(v.x2 + 1, y, frame);
    }
    G.viewport = v;
    G.world_set = false;
}

void Graphics_World(float x_left, float y_bottom, float x_right, float y_top) {
    if (!G.open) return;
    // A degenerate or non-finite range maps nothing: drawing positions stay pixel positions.
    const bool usable = std::isfinite(x_left) && std::isfinite(x_right) && std::isfinite(y_bottom) &&
                        std::isfinite(y_top) && x_left != x_right && y_bottom != y_top;
    G.world_set = usable;
    if (!usable) return;
    G.wx_left = x_left;
    G.wx_right = x_right;
    G.wy_bottom = y_bottom;
    G.wy_top = y_top;
}

void Graphics_Line(float x1, float y1, float x2, float y2, uint32_t color) {
    if (!G.open) return;
    Draw_Segment(x1, y1, x2, y2, color);
    G.last_x = x2;
    G.last_y = y2;
}

void Graphics_Line(float x1, float y1, float x2, float y2) {
    Graphics_Line(x1, y1, x2, y2, G.foreground);
}

void Graphics_Line_To(float x, float y, uint32_t color) {
    Graphics_Line(G.last_x, G.last_y, x, y, color);
}

void Graphics_Disc(float x, float y, float r, uint32_t color) {
    if (!G.open || !(r > 0.0f)) return;
    G.last_x = x;
    G.last_y = y;
    const double R = G.world_set ? static_cast<double>(r) * (G.viewport.x2 - G.viewport.x1 + 1) /
                                       std::fabs(G.wx_right - G.wx_left)
                                 : static_cast<double>(r);
    const Pixel_Point c = To_Pixel(x, y);
    int64_t cx, cy;
    if (!std::isfinite(R) || !Finite(c) || !Nearest_Pixel(c, cx, cy)) return;
    const double R2 = R * R;
    const int64_t reach = static_cast<int64_t>(std::floor(R));
    const Pixel_Rect& v = G.viewport;
    // Only the part of the disc's square that lies in the viewport is visited.
    const int64_t x_lo = cx - reach > v.x1 ? cx - reach : v.x1;
    const int64_t x_hi = cx + reach < v.x2 ? cx + reach : v.x2;
    const int64_t y_lo = cy - reach > v.y1 ? cy - reach : v.y1;
    const int64_t y_hi = cy + reach < v.y2 ? cy + reach : v.y2;
    for (int64_t py = y_lo; py <= y_hi; ++py) {
        for (int64_t px = x_lo; px <= x_hi; ++px) {
            const double ddx = static_cast<double>(px - cx);
            const double ddy = static_cast<double>(py - cy);
            if (ddx * ddx + ddy * ddy <= R2) Put(px, py, color);
        }
    }
}

void Graphics_Text(float x, float y, std::string_view text) {
    if (!G.open) return;
    G.last_x = x;
    G.last_y = y;
    const Pixel_Point p = To_Pixel(x, y);
    int64_t px, py;
    if (!Finite(p) || !Nearest_Pixel(p, px, py)) return;
    Draw_Text_At(px, py, text);
}

void Graphics_Text_Pixel(int px, int py, std::string_view text) {
    if (!G.open) return;
    Draw_Text_At(px, py, text);
}

void Graphics_Show() {
    if (!G.open || G.x_window == 0) return;
    x11::Show(G.canvas);
}

uint32_t Graphics_Pixel(int x, int y) {
    if (!G.open || x < 0 || x >= Graphics_Width || y < 0 || y >= Graphics_Height) return 0;
    return G.canvas[static_cast<size_t>(y * Graphics_Width + x)];
}

bool Graphics_Read_Display(std::vector<uint32_t>& pixels) {
    if (!Graphics_On_Display()) return false;
    return x11::Read_Window(pixels);
}

}  // namespace zov::platform
