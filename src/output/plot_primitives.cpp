/*
 * Draws the marks of the comparison display through the platform graphics calls. The logarithmic
 * variants convert their y values and hand on to the code of the linear ones, where the screen
 * switch is tested. The line-to marks start at the last point held by the graphics window, so the
 * order of calls shapes a curve.
 */
#include "output/plot_primitives.h"

#include "output/display_state.h"
#include "platform/graphics.h"
#include "support/numerics.h"

namespace zov::output {

namespace {

using support::Log_10;

bool Drawing() {
    return Display.Screen_On;
}

void Error_Bar(float x, float centre, float lower, float upper) {
    if (!Drawing()) return;
    const float xl = static_cast<float>(static_cast<double>(x) - 0.2);
    const float xr = static_cast<float>(static_cast<double>(x) + 0.2);
    platform::Graphics_Line(xl, centre, xr, centre);
    platform::Graphics_Line(x, lower, x, upper);
    platform::Graphics_Line(xl, lower, xr, lower);
    platform::Graphics_Line(xl, upper, xr, upper);
}

}  // namespace

void Plot_circle_log(float x, float y, float r) {
    Plot_circle(x, Log_10(y), r);
}

void Plot_circle(float x, float y, float r) {
    if (Drawing()) platform::Graphics_Disc(x, y, r, Plot_Red);
}

void Plot_line_log(float x1, float y1, float x2, float y2) {
    Plot_line(x1, Log_10(y1), x2, Log_10(y2));
}

void Plot_line(float x1, float y1, float x2, float y2) {
    if (Drawing()) platform::Graphics_Line(x1, y1, x2, y2, Plot_Green);
}

void Plot_line_to_log(float x, float y) {
    Plot_line_to(x, Log_10(y));
}

void Plot_line_to(float x, float y) {
    if (Drawing()) platform::Graphics_Line_To(x, y, Plot_Green);
}

void Plot_line_log_red(float x1, float y1, float x2, float y2) {
    Plot_line_red(x1, Log_10(y1), x2, Log_10(y2));
}

void Plot_line_red(float x1, float y1, float x2, float y2) {
    if (Drawing()) platform::Graphics_Line(x1, y1, x2, y2, Plot_Red);
}

void Plot_error_bar_log(float x, float y, float dy) {
    // The ends are formed before the logarithm, so the drawn bar is lopsided: y = 10 with dy = 9
    // gives ends 1 and 19, drawn at 0 and about 1.28 around 1.
    const float lower = y - dy;
    const float upper = y + dy;
    Error_Bar(x, Log_10(y), Log_10(lower), Log_10(upper));
}

void Plot_error_bar(float x, float y, float dy) {
    Error_Bar(x, y, y - dy, y + dy);
}

}  // namespace zov::output
