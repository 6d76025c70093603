// The flags with which a comparison pass tells the display routines whether they act: the
// comparison pass sets them at its head, the routines that plot a data set or label it with
// its chi-square, and the plot primitives, read them.
#pragma once

#include <cstdint>

namespace zov::output {

struct Display_State {
    // 1 while the current comparison pass writes graph output (a display or fit pass of the
    // interactive program or the first batch process), 0 otherwise (always 0 in the passes of
    // the chi-square section of the results file); set at the head of every pass.
    int64_t Grf_On = 0;
    // The display draws in the graphics window; set at the head of a pass with Grf_On 1 (off in
    // fit mode, on otherwise), kept as it is by a pass with Grf_On 0. Off at program start.
    bool Screen_On = false;
    // 1 for the display on the logarithmic yield scale, 0 for the linear one (every value
    // other than 1 counts as linear); set by the plot loop before each display pass and to 0
    // before the fit pass, kept between calculations.
    int64_t Log_Scale = 1;
    // File number of the open graph file of the current pass (taken at its head).
    int64_t Fnum_Grf = 0;
};

inline Display_State Display;

}  // namespace zov::output
