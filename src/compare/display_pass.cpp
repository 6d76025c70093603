/*
 * Draws the calculated mass yields on a graphics window and writes them as text series to a graph
 * file. The head step opens the file, fixes the plot range and, with the screen on, draws labels,
 * frame, model points and channel curves in that order, because the range feeds the labels and the
 * frame, and the frame sets the world coordinates the curves use. The range and title live in the
 * shared Plot state, and the file number in Display.Fnum_Grf. The comparison pass reaches the head
 * and the tail through Hooks. A fit term can swap the file behind that number in mid-pass, and the
 * tail closes whichever file is then open.
 */
#include "compare/display_pass.h"

#include <string_view>

#include "analyzers/analyzer_arrays.h"
#include "compare/comparison_pass.h"
#include "events/setup_state.h"
#include "output/chi_square.h"
#include "output/data_set_display.h"
#include "output/display_state.h"
#include "output/plot_primitives.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/portable_math.h"
#include "xml/results_state.h"

namespace zov::compare {

namespace {

using output::Display;
using support::Line;
using support::Text_Of;

constexpr uint32_t Viewport_Fill = 0xFFFFFF96u;  // opaque pale yellow
// The pixel numbers in Axis_Labels are tuned to this rectangle, so moving or resizing it means
// recalculating them.
constexpr platform::Pixel_Rect Plot_Viewport{50, 20, 480, 300};

bool Log_Display() {
    return Display.Log_Scale == 1;
}

using output::Model_Deviation;
using output::Model_Yield;

// AMPOST(channel, A); 0 outside its bounds.
double Channel_Yield(int64_t channel, int64_t A) {
    const auto& m = analyzers::Arr.AMPOST;
    return m.In_Bounds(channel, A) ? m(channel, A) : 0.0;
}

// The number is looked up on each call, so the text follows Fnum_Grf to whichever file is open
// under it.
void Graph_Line(std::string_view text) {
    platform::File_Line(Display.Fnum_Grf, text);
}

// Lower limit of the yields shown: a yield is shown when it exceeds 10^Y_min on the
// logarithmic display, 0 on the linear one.
double Shown_Limit() {
    return Log_Display() ? support::Pow_D(10.0, static_cast<double>(Plot.Y_min)) : 0.0;
}

// Step 6: axis labels in pixel coordinates, before the viewport is set.
void Axis_Labels() {
    struct Label {
        int x, y;
        const char* text;
    };
    // The y positions follow the plot range: 3.6 decades over 280 pixels give about 78 pixels per
    // decade, 4.6 decades about 61, and the linear range of 14 gives 40 pixels per step of 2.
    static const Label log_labels[] = {{30, 40, "10"}, {38, 118, "1"}, {22, 196, "0.1"}, {14, 274, "0.01"}};
    static const Label log_labels_deep[] = {
        {30, 31, "10"}, {38, 92, "1"}, {22, 149, "0.1"}, {14, 214, "0.01"}, {6, 275, "0.001"}};
    static const Label linear_labels[] = {{38, 295, "0"}, {38, 255, "2"}, {38, 215, "4"}, {38, 175, "6"},
                                          {38, 135, "8"}, {30, 95, "10"}, {30, 55, "12"}};
    auto draw = [](const auto& labels) {
        for (const Label& l : labels) platform::Graphics_Text_Pixel(l.x, l.y, l.text);
    };
    if (!Log_Display()) {
        draw(linear_labels);
    } else if (Plot.Y_min == -3.3f) {
        // Exact comparison of floats works here because Set_Plot_Range assigns the same literal
        // -3.3f; change both together.
        draw(log_labels_deep);
    } else {
        draw(log_labels);
    }
    const float span = static_cast<float>(Plot.X_max - Plot.X_min);
    for (int64_t A = 20; A <= 200; A += 20) {
        // Strict limits leave out labels on the frame edges: for 60..170 the labels are 80, 100,
        // 120, 140 and 160.
        if (!(Plot.X_min < A && A < Plot.X_max)) continue;
        // 3.92 is roughly the pixel width per mass unit, 430 / 110. With X_min = 60 and A = 100
        // this gives 3.92 * 110 - 236.1 = 195.1, a little left of the grid line at about 206, so
        // that the text straddles it.
        float x = 3.92f * (110.0f / span) * static_cast<float>(70 + A - Plot.X_min) - 236.1f;
        // Two-digit numbers are narrower and start 5 pixels further right.
        if (A <= 99) x = x + 5.0f;
        platform::Graphics_Text_Pixel(static_cast<int>(support::CINT(x)), 308, Text_Of(A));
    }
    platform::Graphics_Text_Pixel(200, 330, "Post-neutron mass");
}

// Step 7: the viewport, its world coordinates and the grid lines.
void Plot_Frame() {
    platform::Graphics_Viewport(Plot_Viewport, Viewport_Fill, platform::Argb_Black);
    const auto x_min = static_cast<float>(Plot.X_min);
    const auto x_max = static_cast<float>(Plot.X_max);
    platform::Graphics_World(x_min, Plot.Y_min, x_max, Plot.Y_max);
    if (Log_Display()) {
        // On the logarithmic display y is a decimal exponent, so each line marks a power of ten;
        // the loop spans both possible lower limits.
        for (int y = -5; y <= 5; ++y)
            platform::Graphics_Line(x_min, static_cast<float>(y), x_max, static_cast<float>(y));
    } else {
        for (int y = 0; y <= 20; y += 2)
            platform::Graphics_Line(x_min, static_cast<float>(y), x_max, static_cast<float>(y));
    }
    // Starts and ends 10 masses inside the range, since the frame already marks the edges.
    for (int64_t x = Plot.X_min + 10; x <= Plot.X_max - 10; x += 10) {
        platform::Graphics_Line(static_cast<float>(x), Plot.Y_min, static_cast<float>(x), Plot.Y_max);
    }
}

// Step 9: the calculated yields with their uncertainties, drawn and written.
void Model_Section() {
    const double limit = Shown_Limit();
    const bool log = Log_Display();
    for (int64_t A = 20; A <= 190; ++A) {
        const double y = Model_Yield(A);
        // Written as a negation so that a NaN yield is skipped too.
        if (!(y > limit)) continue;
        const double d = Model_Deviation(A);
        const auto x = static_cast<float>(A);
        if (log) {
            output::Plot_circle_log(x, static_cast<float>(y), 0.6f);
        } else {
            output::Plot_circle(x, static_cast<float>(y), 0.6f);
        }
        if (d > 0.0) {
            // The lower end of the bar stays at 10 % of the yield or above, which keeps it
            // positive for the logarithm: y = 2 and d = 3 give 0.2 instead of -1. The file still
            // receives the full d.
            const double low = y - d >= 0.1 * y ? y - d : 0.1 * y;
            const auto upper = static_cast<float>(y + d);
            const auto lower = static_cast<float>(low);
            if (log) {
                output::Plot_line_log_red(x, upper, x, lower);
            } else {
                output::Plot_line_red(x, upper, x, lower);
            }
        }
        Line line;
        line << A;
        line.Zone() << static_cast<float>(y);
        line.Zone() << static_cast<float>(d);
        Graph_Line(line.str());
    }
}

// Step 10: the yields of each fission channel as green curves over the runs of shown masses.
void Channel_Sections() {
    const double limit = Shown_Limit();
    const bool log = Log_Display();
    for (int64_t c = 0; c <= 7; ++c) {
        Graph_Line("H: X Y(ZOV),LTG0");
        // Counts consecutive shown masses. The first only marks a start, the second draws the
        // segment from its predecessor, and later ones extend the curve. With 90, 91, 92 and 95
        // shown, the curve runs from 90 to 92, while 95 is written to the file but not drawn.
        int64_t run = 0;
        for (int64_t A = 20; A <= 190; ++A) {
            const double y = Channel_Yield(c, A);
            if (!(y > limit)) {
                run = 0;
                continue;
            }
            ++run;
            const auto x = static_cast<float>(A);
            if (run == 2) {
                const auto previous = static_cast<float>(Channel_Yield(c, A - 1));
                if (log) {
                    output::Plot_line_log(x - 1.0f, previous, x, static_cast<float>(y));
                } else {
                    output::Plot_line(x - 1.0f, previous, x, static_cast<float>(y));
                }
            } else if (run > 2) {
                if (log) {
                    output::Plot_line_to_log(x, static_cast<float>(y));
                } else {
                    output::Plot_line_to(x, static_cast<float>(y));
                }
            }
            Line line;
            line << A;
            line.Zone() << static_cast<float>(y);
            Graph_Line(line.str());
        }
    }
}

void Common_Head_Lines() {
    Graph_Line("Y: Yield / %");
    Graph_Line("P: SCALING(0.6) SYMBOL(2)");
}

}  // namespace

std::string Form_Plot_Title() {
    const run::Run_State& r = run::Run;
    std::string title =
        "ZOV " + r.Version + ": Mass yields for Z=" + Text_Of(r.Z_CN) + ", A=" + Text_Of(r.A_CN);
    const std::string energy = Text_Of(r.Energy) + " MeV";
    if (r.Emode == run::Emode_EB) title += ", E* over Eb = " + energy;
    if (r.Emode == run::Emode_GS) title += ", E* = " + energy;
    if (r.Emode == run::Emode_EN) title += " (CN), En = " + energy;
    return title;
}

void Set_Plot_Range() {
    // Halves go to the even number, which can shift the whole range: A_CN = 237 gives 118 and
    // 60..170, A_CN = 239 gives 120 and 70..180.
    const int64_t half = support::CINT_D(static_cast<double>(run::Run.A_CN) / 2.0);
    Plot.X_min = 10 * (half / 10) - 50;
    Plot.X_max = 10 * (half / 10) + 60;
    if (Log_Display()) {
        // The deeper limit also lowers the threshold in Shown_Limit, from about 0.005 to 0.0005
        // percent, so it changes which masses are written as well as drawn.
        Plot.Y_min = events::Frame.N_Events_Bin >= 900000 ? -3.3f : -2.3f;
        Plot.Y_max = 1.3f;
    } else {
        Plot.Y_min = 0.0f;
        Plot.Y_max = 14.0f;
    }
}

void Display_Head() {
    const bool screen = Display.Screen_On;
    // 1. The window.
    if (screen) {
        Plot.Plot_Title = Form_Plot_Title();
        platform::Graphics_Open(Plot.Plot_Title);
    }
    // 2. The graph file and its lines 1 to 5.
    Display.Fnum_Grf = platform::File_Free_Number();
    platform::File_Open(Display.Fnum_Grf, "GRAF/" + run::Run.Run_Name_E + "_Apost.grf",
                        platform::File_Mode::Write);
    Graph_Line(Plot.Plot_Title);
    Graph_Line("C: " + platform::Local_Date_Time_Of(run::Run.Output_Time));
    Graph_Line("X: Post-neutron mass");
    Common_Head_Lines();
    // 3. Black on white, cleared.
    if (screen) {
        platform::Graphics_Colors(platform::Argb_Black, platform::Argb_White);
        platform::Graphics_Clear();
    }
    // 4. The mean neutron multiplicity on the console.
    platform::Console_Line(" ");
    platform::Console_Line(
        (Line("    nu-bar = ") << support::Sig{static_cast<float>(xml::Results.Nubar), 4}).str());
    // 5. to 7. Range, axes, viewport and grid.
    Set_Plot_Range();
    // The range is set even with the screen off; labels and frame both read it, and the labels
    // need plain pixel coordinates, so they come before the viewport.
    if (screen) {
        Axis_Labels();
        Plot_Frame();
    }
    // 8. to 10. The calculated yields.
    Graph_Line("H: X Y(ZOV),NTR11 DY+-");
    // With the screen off the series heading just written gets no model rows from here.
    if (screen) {
        Model_Section();
        Channel_Sections();
    }
}

void Display_Tail() {
    platform::File_Close(Display.Fnum_Grf);
    platform::Graphics_Show();
    platform::Console_Set_Row(45);
}

// Fit terms test Hooks.Plot_Data_Set before plotting, so their data sets are drawn only once this
// has run.
void Install_Display() {
    Hooks.Display_Head = Display_Head;
    Hooks.Plot_Data_Set = output::Plot_Data_Set;
    Hooks.Show_ChiSqr = output::Show_ChiSqr;
    Hooks.Display_Tail = Display_Tail;
}

// Fnum_Grf itself stays unchanged, which is why Graph_Line and Display_Tail need no knowledge of
// the switch.
void Open_Term_Graph_File(Term_Graph kind) {
    const int64_t fnum = Display.Fnum_Grf;
    platform::File_Close(fnum);
    const bool apre = kind == Term_Graph::Apre;
    platform::File_Open(fnum, "GRAF/" + run::Run.Run_Name_E + (apre ? "_Apre.grf" : "_Zpost.grf"),
                        platform::File_Mode::Write);
    Graph_Line(Plot.Plot_Title);
    Graph_Line(apre ? "X: Apre" : "X: Fragment Z");
    Common_Head_Lines();
    Graph_Line("H: X  Y(Data),LT7  DY  Y(ZOV),LRT11  ");
}

// The four columns must keep the order of the heading written by Open_Term_Graph_File, which has
// to run first.
void Term_Graph_Line(int64_t i, float Y, float dY, double calculated) {
    Line line;
    line << i;
    line.Zone() << Y;
    line.Zone() << dY;
    line.Zone() << calculated;
    Graph_Line(line.str());
}

}  // namespace zov::compare
