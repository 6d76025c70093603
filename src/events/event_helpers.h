// Small pieces shared by the event stages (not used outside src/events).
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "events/event_state.h"
#include "support/bounded_array.h"

namespace zov::events {

// Largest number of draws of a redraw loop before it takes the nearest end of its interval.
inline constexpr int Redraw_Cap = 10000;

// The end of [lo, hi] nearest the mean a redraw loop could not hit: lo for a NaN mean, hi
// when both ends are equally near (a statistical gamma then still takes energy away).
inline float Nearest_End(float lo, float hi, float mean) {
    if (std::isnan(mean)) return lo;
    return (mean - lo < hi - mean) ? lo : hi;
}

// One "<W>" line per redraw loop and calculation, when a loop ran into its cap.
void Warn_Redraw_Cap(Redraw_Loop loop);

// Draws x = draw() until accepted(x); after Redraw_Cap draws it takes Nearest_End(lo, hi,
// mean) and warns once per calculation. Within the cap every draw is the caller's.
template <class Draw, class Accept>
float Redraw(Redraw_Loop loop, float lo, float hi, float mean, Draw draw, Accept accepted) {
    for (int n = 0; n < Redraw_Cap; ++n) {
        const float x = draw();
        if (accepted(x)) return x;
    }
    Warn_Redraw_Cap(loop);
    return Nearest_End(lo, hi, mean);
}

// Square root of an energy-like quantity: 0 for a negative value (or NaN), so no NaN speed
// reaches an index or a record.
inline float Sqrt_Energy(float x) {
    return x > 0.0f ? std::sqrt(x) : 0.0f;
}

// The set-up rows that the fragments of a channel read in Edefo, Beta, TempFF and SpinRMSNZ:
// channels 0..5 their own row with fragment index 1 (light) and 2 (heavy); S11 (6) row 1 and
// S22 (7) row 2, both with fragment index 2 for both fragments.
struct Channel_Rows {
    int64_t row;
    int64_t frag_light;
    int64_t frag_heavy;
};

inline Channel_Rows Rows_Of(int64_t I_Mode) {
    if (I_Mode == 6) return {1, 2, 2};
    if (I_Mode == 7) return {2, 2, 2};
    return {I_Mode, 1, 2};
}

// An add to a fixed array at an index the caller has tested: nothing outside the bounds and
// no message (the tests of the index are part of the distribution's definition).
template <class T, class... I>
void Add_If_In(support::Bounded_array<T>& a, double x, I... idx) {
    if (a.In_Bounds(static_cast<int64_t>(idx)...)) {
        T& e = a(static_cast<int64_t>(idx)...);
        e = static_cast<T>(static_cast<double>(e) + x);
    }
}

// True when LBOUND < x < UBOUND of the one-dimensional array (strictly); false for NaN.
template <class T>
bool Strictly_Inside(const support::Bounded_array<T>& a, float x) {
    return float(a.LBound(1)) < x && x < float(a.UBound(1));
}

}  // namespace zov::events
