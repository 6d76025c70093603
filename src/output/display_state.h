// The flags with which a comparison pass tells the display routines whether they act: the
// comparison pass sets them at its head, the routines that plot a data set or label it with
// its chi-square read them.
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
};

inline Display_State Display;

}  // namespace zov::output
