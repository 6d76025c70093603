// The plot primitives of the comparison display: the marks drawn in the graphics window
// beside a data set. Each mark has a linear variant and a logarithmic one (_log), which
// replaces every y value at which it draws by its Log_10 (x values and lengths along x stay).
//
// Colours: red 0xFFFF0000 (model discs and uncertainty lines), green 0xFF00C800 (channel
// curves); the error bars draw in the window's foreground colour. Arguments are single
// precision, in the world coordinates of the window. Nothing is drawn while
// output::Display.Screen_On is off; the window's last point then keeps its value. Otherwise
// a disc leaves the last point at its centre, a line at its second end, an error bar at the
// right end of its upper tick, in the coordinates drawn (after the logarithm), also when
// nothing of the mark is visible. A line with an end that is not finite (the logarithm of
// 0 or of a negative yield in an error bar) is not drawn; its last point is still set.
#pragma once

#include <cstdint>

namespace zov::output {

inline constexpr uint32_t Plot_Red = 0xFFFF0000u;
inline constexpr uint32_t Plot_Green = 0xFF00C800u;

// A filled red disc of radius r (world units of x) around (x, y); r <= 0 draws nothing and
// leaves the last point as it is.
void Plot_circle_log(float x, float y, float r);
void Plot_circle(float x, float y, float r);

// A green line from (x1, y1) to (x2, y2).
void Plot_line_log(float x1, float y1, float x2, float y2);
void Plot_line(float x1, float y1, float x2, float y2);

// A green line from the last point to (x, y).
void Plot_line_to_log(float x, float y);
void Plot_line_to(float x, float y);

// A red line from (x1, y1) to (x2, y2).
void Plot_line_log_red(float x1, float y1, float x2, float y2);
void Plot_line_red(float x1, float y1, float x2, float y2);

// The error bar of one data point, in the foreground colour: ends y - dy and y + dy formed in
// single precision (before the logarithm), tick ends x -/+ 0.2 formed in double and rounded to
// single; lines in this order: centre tick, vertical bar from the lower to the upper end,
// lower tick, upper tick.
void Plot_error_bar_log(float x, float y, float dy);
void Plot_error_bar(float x, float y, float dy);

}  // namespace zov::output
