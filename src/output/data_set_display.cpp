/*
 * Carries one comparison data set, and the label with its chi-square, to the graph file and, while
 * the screen is on, to the graphics window as well. Plot_Data_Set consumes the set from the shared
 * table reader, whereas Show_ChiSqr reads no table and only formats a finished number through
 * Chi_Text.
 */
#include "output/data_set_display.h"

#include <cmath>
#include <vector>

#include "output/display_state.h"
#include "output/plot_primitives.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/table_reader.h"

namespace zov::output {

namespace {

bool Log_Display() {
    return Display.Log_Scale == 1;
}

}  // namespace

void Plot_Data_Set(std::string_view System_tag, std::string_view Source_label, int64_t Legend_On,
                   int64_t Mass_Step) {
    const float legend_x =
        static_cast<float>(support::CINT_D(static_cast<double>(run::Run.A_CN) / 2.0 - 10.0));
    // This return comes before the first read, so the table reader still stands at the start of
    // the set.
    if (Display.Grf_On != 1) return;

    const std::string title = std::string(Source_label) + " for " + std::string(System_tag);
    if (Legend_On != 0 && Display.Screen_On) {
        platform::Graphics_Text(legend_x, Log_Display() ? 1.2f : 13.5f, "black: " + title);
    }
    const int64_t fnum = Display.Fnum_Grf;
    platform::File_Line(fnum, "W: " + title + " / XREL(0.1) yrel(0.8)");
    platform::File_Line(fnum, "H:  X  Y(" + std::string(Source_label) + "),NT7  DY+-");

    support::Table_Reader& reader = support::Data_Reader;
    const int64_t Imin = reader.Read_Int();
    const int64_t Imax = reader.Read_Int();
    // An empty range still leaves the two header lines in the graph file; returning here keeps a
    // negative span out of the vector sizes.
    if (Imax < Imin) return;
    // Imin 70, Imax 110 and Mass_Step 2 give 40 / 2 + 1 = 21 points; Mass_Step is a divisor and
    // must not be 0.
    const auto n = static_cast<size_t>((Imax - Imin) / Mass_Step + 1);
    std::vector<float> Y(n), dY(n);
    // All yields come before all uncertainties in the table, so both are buffered before the first
    // point can go out.
    for (float& y : Y) y = reader.Read_Single();
    for (float& d : dY) d = reader.Read_Single();

    for (size_t k = 0; k < n; ++k) {
        const int64_t i = Imin + static_cast<int64_t>(k) * Mass_Step;
        if (Display.Screen_On) {
            if (Log_Display()) {
                Plot_error_bar_log(static_cast<float>(i), Y[k], dY[k]);
            } else {
                Plot_error_bar(static_cast<float>(i), Y[k], dY[k]);
            }
        }
        support::Line line;
        line << i;
        line.Zone() << Y[k];
        line.Zone() << dY[k];
        platform::File_Line(fnum, line.str());
    }
}

std::string Chi_Text(float chi) {
    const float rounded = support::Round_Sig(chi, 2);
    if (std::isnan(rounded)) return "nan";
    return support::Text_Of(rounded);
}

void Show_ChiSqr(std::string_view label, float chi) {
    const int64_t r = support::CINT_D(static_cast<double>(run::Run.A_CN) / 2.0);
    // The integer division drops the last digit: for A_CN = 236, r is 118 and x is 10 * 11 - 50 =
    // 60.
    const auto x = static_cast<float>(10 * (r / 10) - 50);
    if (Display.Grf_On != 1) return;

    const std::string number = Chi_Text(chi);
    if (Display.Screen_On) {
        const bool log = Log_Display();
        platform::Graphics_Text(x, log ? 1.12f : 13.4f, "Chi-sqr=" + number);
        platform::Graphics_Text(x, log ? 0.96f : 12.9f, "(ZOV-" + std::string(label) + ",");
        platform::Graphics_Text(x, log ? 0.82f : 12.4f, " Yields>0.01%)");
    }
    platform::File_Line(Display.Fnum_Grf, "W: Chi-sqr=" + number + "(ZOV-" + std::string(label) + "," +
                                              " Yields>0.01%) / XREL(0.1) YREL(0.85) S(5)");
}

}  // namespace zov::output
