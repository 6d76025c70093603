/*
 * Evaluates error-function, tanh, logarithm and bump shapes in single precision, and rounds or
 * converts floating values to integers. Some steps widen to double and narrow again, so moving a
 * cast can change the last bits of a result. Erf_Step and Erf_Bin rest on Erfc_S through Erf_S,
 * while Round_Sig combines Log_10 with the power table. Conversions through To_Int64 saturate;
 * Index_Of instead reports failure.
 */
#include "support/numerics.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "support/portable_math.h"

namespace zov::support {

namespace {

// Saturating conversion of an already integral double; NaN gives INT64_MIN.
int64_t To_Int64(double v) {
    if (std::isnan(v)) return std::numeric_limits<int64_t>::min();
    // Casting an out-of-range double is undefined. The limit 2^63 is itself too large, hence >=,
    // whereas -2^63 still fits, hence < below.
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// 10^p as the double nearest to it. Library pow() is not correctly rounded for every
// integer power on every target (10^23 on x86-64), so the powers are read as decimal
// literals, which the C library converts exactly on all targets.
constexpr int Pow10_Min = -400;
constexpr int Pow10_Max = 400;

double Pow10_D(int64_t p) {
    // Filled once, on the first call. Powers too small or too large for a double are already 0 or
    // infinity inside the table, so the two range checks below continue it without a jump.
    static const std::array<double, Pow10_Max - Pow10_Min + 1> table = [] {
        std::array<double, Pow10_Max - Pow10_Min + 1> t{};
        char text[16];
        for (int i = Pow10_Min; i <= Pow10_Max; ++i) {
            std::snprintf(text, sizeof text, "1e%d", i);
            t[i - Pow10_Min] = std::strtod(text, nullptr);
        }
        return t;
    }();
    if (p < Pow10_Min) return 0.0;
    if (p > Pow10_Max) return std::numeric_limits<double>::infinity();
    return table[static_cast<size_t>(p - Pow10_Min)];
}

}  // namespace

float Erfc_S(float x) {
    const double z = std::fabs(static_cast<double>(x));
    const double t = 1.0 / (1.0 + 0.5 * z);
    const double y =
        t * Exp_D(-z * z - 1.26551223 +
                  t * (1.00002368 +
                       t * (0.37409196 +
                            t * (0.09678418 +
                                 t * (-0.18628806 +
                                      t * (0.27886807 +
                                           t * (-1.13520398 +
                                                t * (1.48851587 +
                                                     t * (-0.82215223 + t * 0.17087277)))))))));
    // The fit holds for z >= 0; negative x uses erfc(-z) = 2 - erfc(z).
    return static_cast<float>(x >= 0 ? y : 2.0 - y);
}

float Erf_S(float x) { return 1.0f - Erfc_S(x); }

float Tanh_S(float x) {
    // Both branches keep the exponent at or below zero, so exp cannot overflow and yield infinity
    // over infinity for large |x|.
    if (x >= 0) {
        const float u = std::exp(-2.0f * x);
        return (1.0f - u) / (1.0f + u);
    }
    const float u = std::exp(2.0f * x);
    return (u - 1.0f) / (1.0f + u);
}

float Log_10(float x) {
    const float q = std::log(x);  // single precision
    return static_cast<float>(static_cast<double>(q) / 2.302585092994046);
}

float Floor_S(float x) { return std::floor(x); }

float Ceil_S(float x) {
    const float f = Floor_S(x);
    return (f >= x) ? x : f + 1.0f;
}

float Erf_Step(float x, float w) { return 0.5f + 0.5f * Erf_S(x / w); }

float Erf_Bin(float x, float w, float dx) {
    // The mean slope of the step across a bin of width dx centred on x. Times dx, adjoining bins
    // add up to the difference of the outer steps. dx must not be 0.
    return (Erf_Step(x + dx / 2.0f, w) - Erf_Step(x - dx / 2.0f, w)) / dx;
}

float Bump4(float x, float lo, float hi) {
    // The margins also ensure hi - lo is positive before the division. Midway u = v = 0.5, so the
    // result is 0.0625 / 0.0625 = 1.
    if (static_cast<double>(hi) - static_cast<double>(x) > 0.001 &&
        static_cast<double>(x) - static_cast<double>(lo) > 0.001) {
        const float u = (x - lo) / (hi - lo);
        const float v = 1.0f - u;
        return u * u * v * v / 0.0625f;
    }
    return 0.0f;
}

float Round_Sig(float x, int64_t n) {
    if (x == 0) return 0.0f;
    // No significant digits to keep. A NaN comes back with the sign bit clear; an infinity
    // ends as 0 times infinity in the digit scaling, the processor's default NaN, whose
    // sign bit is set.
    if (std::isnan(x)) return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(x)) return -std::numeric_limits<float>::quiet_NaN();
    const float s = (x < 0) ? -1.0f : 1.0f;
    const float a = std::fabs(x);
    const int64_t p = To_Int64(std::floor(static_cast<double>(Log_10(a))));
    const float d = static_cast<float>(Pow10_D(p));
    const float q = a / d;
    // Clamping keeps digits - 1 from overflowing for extreme n.
    const int64_t digits = (n < -1000) ? -1000 : (n > 1000 ? 1000 : n);
    const double scale = Pow10_D(digits - 1);
    const float m = static_cast<float>(static_cast<double>(q) * scale);
    // Rounds half up on the magnitude; the sign returns at the end. For x = 1260 and n = 2: p = 3,
    // q = 1.26, m = 12.6, t = 13, result 1300.
    const double t = std::trunc(static_cast<double>(m) + 0.5);
    const float r = static_cast<float>(static_cast<double>(d) * (t / scale));
    return r * s;
}

int64_t Round_Even_Odd(float x, float e) {
    e = Min_S(e, 1.0f);
    const float n = Floor_S(x + 0.5f);
    const float f = (x + 0.5f) - n;
    if (std::fabs(e) < 0.001f) return CINT(n);
    const bool even = std::fmod(n, 2.0f) == 0.0f;
    // Positive e widens the range of x that rounds to an even n and narrows it for odd n. With e =
    // 0.2, x = 3.45 gives n = 3, f = 0.95, s = 0.8, y = 4.0625 and so 4. The floor of 0.01
    // prevents division by zero at e = 1.
    const float s = even ? Max_S(0.01f, 1.0f + e) : Max_S(0.01f, 1.0f - e);
    float y = (f - 0.5f) / s + n + 0.5f;
    y = Min_S(y, n + 1.5f);
    y = Max_S(y, n - 0.5f);
    return CINT(Floor_S(y));
}

int64_t Count_Protons(uint64_t code) {
    int64_t count = 0;
    do {
        // Takes octal digits from the lowest up: octal 1242 counts 3.
        const uint64_t digit = code & 7u;
        if (digit == 2 || digit == 4) ++count;
        code >>= 3;
    } while (code != 0);
    return count;
}

// Under the default rounding mode ties go to even: 2.5 gives 2, 3.5 gives 4.
int64_t CINT(float x) { return To_Int64(static_cast<double>(std::nearbyint(x))); }

int64_t CINT_D(double x) { return To_Int64(std::nearbyint(x)); }

int64_t Int_Part(double x) { return To_Int64(std::floor(x)); }

int64_t Trunc_Int(double x) { return To_Int64(std::trunc(x)); }

bool Index_Of(double x, int64_t& out) {
    // Beyond 2^53 doubles skip integers. On failure out stays untouched.
    if (!std::isfinite(x) || std::fabs(x) > 9007199254740992.0) return false;
    out = static_cast<int64_t>(std::nearbyint(x));
    return true;
}

}  // namespace zov::support
