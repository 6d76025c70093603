/*
 * Tests Exp_D, Log_D, Pow_D, Cos_D and Sin_D in four ways: a table of special values, powers whose
 * result is exactly a double, random comparison with the C library, and a checksum over many
 * results. Accuracy and bit-for-bit repeatability are separate demands: a change can stay within
 * one ulp and still alter the checksum. Each sweep starts its own Sweep_Rng from the same state,
 * so its arguments do not depend on which tests ran before.
 */
#include "support/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace zov::support;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
// 2^-1074, the last result before underflow reaches zero.
const double Min_Sub = std::numeric_limits<double>::denorm_min();

// Unlike ==, the bit pattern tells -0 from +0, which Same and Ulps_Apart rely on.
uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Distance in units in the last place: the count of doubles between a and b
// (+0 and -0 are one apart; both NaN counts as 0, one NaN as very far).
uint64_t Ulps_Apart(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return (std::isnan(a) && std::isnan(b)) ? 0 : UINT64_MAX;
    // Maps doubles to integers in the order of their values, so that neighbours differ by 1. A
    // positive number keeps its bits; a negative one becomes minus its magnitude bits, minus 1.
    // Thus +0 gives 0, -0 gives -1 and the smallest negative subnormal gives -2. The largest
    // finite double and infinity are neighbours too, so a disagreement right at the overflow
    // threshold counts as one ulp.
    auto ordered = [](double x) {
        const uint64_t bits = Bits(x);
        return (bits >> 63) ? int64_t(0) - int64_t(bits & ~(uint64_t(1) << 63)) - 1 : int64_t(bits);
    };
    const int64_t ia = ordered(a), ib = ordered(b);
    return ia > ib ? uint64_t(ia - ib) : uint64_t(ib - ia);
}

// Same bits, or both NaN.
bool Same(double a, double b) {
    // NaN is accepted with any sign and payload. For other values equal bits are required, so a
    // zero of the wrong sign fails.
    return (std::isnan(a) && std::isnan(b)) || Bits(a) == Bits(b);
}

// 17 significant digits are enough to identify a double, so a reported argument can be typed back
// in to repeat a failure.
std::string Show(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// A small fixed generator so the arguments are the same on every build.
struct Sweep_Rng {
    // The state advances by an odd constant, and the shifts and multiplications in Next scramble a
    // copy of it. The state itself therefore runs through all 2^64 values before it repeats.
    uint64_t s = 0x9e3779b97f4a7c15ull;
    uint64_t Next() {
        uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Next() >> 11 leaves 53 bits, as many as a double can hold exactly, so the factor lies in [0,
    // 1) in steps of 2^-53.
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (double(Next() >> 11) * 0x1p-53); }
    // A positive finite double with random bits (every binade equally likely, subnormals too).
    double Any_Positive() {
        // Draws again until the pattern is usable. The mask clears the sign bit, an exponent field
        // of 0x7ff would be infinity or NaN, and the last check rejects zero.
        for (;;) {
            const uint64_t b = Next() & 0x7fffffffffffffffull;
            if ((b >> 52) != 0x7ff) {
                double x;
                std::memcpy(&x, &b, sizeof x);
                if (x > 0.0) return x;
            }
        }
    }
};

TEST(Portable_Math, Special_Values) {
    struct Case {
        const char* name;
        double got;
        double expected;
    };
    // Parity must still be right for huge exponents. From 2^53 upwards each double is an even
    // integer, while 2^52 + 1 is still odd and keeps the minus sign of the base.
    const double big_even = 0x1p60;
    // Several arguments sit on either side of a threshold. exp overflows above about 709.783. At
    // the low end a result rounds to zero below 2^-1075, half the smallest subnormal, whose
    // logarithm is about -745.133: -745.13 still gives Min_Sub, and -745.14 gives 0.
    const Case cases[] = {
        // exp: NaN, infinities, signed zero, the overflow and underflow ends, tiny arguments.
        {"Exp(NaN)", Exp_D(NaN), NaN},
        {"Exp(+inf)", Exp_D(Inf), Inf},
        {"Exp(-inf)", Exp_D(-Inf), 0.0},
        {"Exp(0)", Exp_D(0.0), 1.0},
        {"Exp(-0)", Exp_D(-0.0), 1.0},
        {"Exp(710)", Exp_D(710.0), Inf},
        {"Exp(709.79)", Exp_D(709.79), Inf},
        {"Exp(-745.14)", Exp_D(-745.14), 0.0},
        {"Exp(-745.13)", Exp_D(-745.13), Min_Sub},
        {"Exp(-1000)", Exp_D(-1000.0), 0.0},
        {"Exp(1e-300)", Exp_D(1e-300), 1.0},
        {"Exp(-1e-300)", Exp_D(-1e-300), 1.0},
        // log
        {"Log(NaN)", Log_D(NaN), NaN},
        {"Log(-1)", Log_D(-1.0), NaN},
        {"Log(-inf)", Log_D(-Inf), NaN},
        {"Log(0)", Log_D(0.0), -Inf},
        {"Log(-0)", Log_D(-0.0), -Inf},
        {"Log(+inf)", Log_D(Inf), Inf},
        {"Log(1)", Log_D(1.0), 0.0},
        // pow: the C library's special cases
        {"Pow(NaN, 0)", Pow_D(NaN, 0.0), 1.0},
        {"Pow(1, NaN)", Pow_D(1.0, NaN), 1.0},
        {"Pow(NaN, 1)", Pow_D(NaN, 1.0), NaN},
        {"Pow(2, NaN)", Pow_D(2.0, NaN), NaN},
        {"Pow(-8, 1/3)", Pow_D(-8.0, 1.0 / 3.0), NaN},
        {"Pow(+0, 3)", Pow_D(0.0, 3.0), 0.0},
        {"Pow(-0, 3)", Pow_D(-0.0, 3.0), -0.0},
        {"Pow(-0, 2)", Pow_D(-0.0, 2.0), 0.0},
        {"Pow(-0, 0.5)", Pow_D(-0.0, 0.5), 0.0},
        {"Pow(-0, -3)", Pow_D(-0.0, -3.0), -Inf},
        {"Pow(-0, -2)", Pow_D(-0.0, -2.0), Inf},
        {"Pow(+0, -0.5)", Pow_D(0.0, -0.5), Inf},
        {"Pow(-1, +inf)", Pow_D(-1.0, Inf), 1.0},
        {"Pow(-1, -inf)", Pow_D(-1.0, -Inf), 1.0},
        {"Pow(0.5, +inf)", Pow_D(0.5, Inf), 0.0},
        {"Pow(0.5, -inf)", Pow_D(0.5, -Inf), Inf},
        {"Pow(-2, +inf)", Pow_D(-2.0, Inf), Inf},
        {"Pow(2, -inf)", Pow_D(2.0, -Inf), 0.0},
        {"Pow(+0, -inf)", Pow_D(0.0, -Inf), Inf},
        {"Pow(-inf, 3)", Pow_D(-Inf, 3.0), -Inf},
        {"Pow(-inf, 2)", Pow_D(-Inf, 2.0), Inf},
        {"Pow(-inf, -3)", Pow_D(-Inf, -3.0), -0.0},
        {"Pow(-inf, -2.5)", Pow_D(-Inf, -2.5), 0.0},
        {"Pow(+inf, -1)", Pow_D(Inf, -1.0), 0.0},
        {"Pow(+inf, 0.1)", Pow_D(Inf, 0.1), Inf},
        {"Pow(-2, 2^60)", Pow_D(-2.0, big_even), Inf},
        {"Pow(-0.5, 2^60)", Pow_D(-0.5, big_even), 0.0},
        {"Pow(-1, 2^53 + 2)", Pow_D(-1.0, 0x1p53 + 2.0), 1.0},
        {"Pow(-1, 2^52 + 1)", Pow_D(-1.0, 0x1p52 + 1.0), -1.0},
        // exactly representable results must come out exactly
        {"Pow(2, 10)", Pow_D(2.0, 10.0), 1024.0},
        {"Pow(10, 2)", Pow_D(10.0, 2.0), 100.0},
        {"Pow(10, 22)", Pow_D(10.0, 22.0), 1e22},
        {"Pow(4, 0.5)", Pow_D(4.0, 0.5), 2.0},
        {"Pow(-2, 3)", Pow_D(-2.0, 3.0), -8.0},
        {"Pow(-4, -2)", Pow_D(-4.0, -2.0), 0.0625},
        {"Pow(2, 1023)", Pow_D(2.0, 1023.0), 0x1p1023},
        {"Pow(2, 1024)", Pow_D(2.0, 1024.0), Inf},
        {"Pow(-2, 1025)", Pow_D(-2.0, 1025.0), -Inf},
        {"Pow(2, -1074)", Pow_D(2.0, -1074.0), Min_Sub},
        {"Pow(2, -1076)", Pow_D(2.0, -1076.0), 0.0},
        {"Pow(-2, -1077)", Pow_D(-2.0, -1077.0), -0.0},
        {"Pow(x, 1)", Pow_D(0.1, 1.0), 0.1},
        {"Pow(x, -1)", Pow_D(4.0, -1.0), 0.25},
        // cos, sin
        {"Cos(0)", Cos_D(0.0), 1.0},
        {"Cos(1e-10)", Cos_D(1e-10), 1.0},
        {"Sin(-0)", Sin_D(-0.0), -0.0},
        {"Sin(1e-300)", Sin_D(1e-300), 1e-300},
        {"Cos(inf)", Cos_D(Inf), NaN},
        {"Sin(-inf)", Sin_D(-Inf), NaN},
        {"Cos(NaN)", Cos_D(NaN), NaN},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(c.got, c.expected))
            << c.name << " gave " << Show(c.got) << ", expected " << Show(c.expected);
}

// Powers whose true value is a double must come out exactly, over every binary exponent:
// this runs the reduction of the logarithm and the scaling of the exponential through all
// their cases (subnormal, normal, at the overflow end).
TEST(Portable_Math, Exact_Powers_Over_All_Exponents) {
    // Counts all failures but reports only the first five, so that a broken function does not
    // flood the output. The total is checked at the end.
    int wrong = 0;
    auto expect_exact = [&](const char* what, double x, double y, double expected) {
        const double got = Pow_D(x, y);
        if (!Same(got, expected) && ++wrong <= 5)
            ADD_FAILURE() << what << ": Pow_D(" << Show(x) << ", " << Show(y) << ") = " << Show(got);
    };
    // The exponents of all powers of two that a double can hold, from the smallest subnormal to
    // the largest binade.
    for (int n = -1074; n <= 1023; ++n) {
        const double p = std::ldexp(1.0, n);
        expect_exact("2^n", 2.0, n, p);
        expect_exact("0.5^-n", 0.5, -n, p);
        expect_exact("(2^n)^1", p, 1.0, p);
        // Only an even n has an exact root: 2^-1074 gives 2^-537.
        if (n % 2 == 0) expect_exact("(2^n)^0.5", p, 0.5, std::ldexp(1.0, n / 2));
        // The test is != 0 and not == 1 because in C++ a negative odd n leaves the remainder -1.
        if (n % 2 != 0) expect_exact("(-2)^n", -2.0, n, -p);
    }
    Sweep_Rng g;
    for (int i = 0; i < 100000; ++i) {
        // A hard test despite the simple exponent. For large x the logarithm is near 700, where
        // rounding it to a double can be off by 2^-44. The exponential would turn that into an
        // error of hundreds of ulps, so the logarithm needs extra digits.
        const double x = g.Any_Positive();
        expect_exact("x^1", x, 1.0, x);
        expect_exact("(-x)^1", -x, 1.0, -x);
    }
    EXPECT_EQ(wrong, 0);
}

// Each function against the C library over random arguments in ranges that include the
// hard ones: tiny and huge arguments, arguments near 1, subnormal results, the overflow
// and underflow thresholds. Both are accurate to within an ulp of the true value, so
// they may differ by one ulp but never by more.
TEST(Portable_Math, Within_One_Ulp_Of_The_Library) {
    struct Range {
        const char* name;
        // The arguments come back through the references so that the library is called with
        // exactly the same values. One-argument functions leave y at 0.
        std::function<double(Sweep_Rng&, double&, double&)> draw;  // sets the arguments, returns ours
        std::function<double(double, double)> library;
    };
    // Builds a draw function for one interval. The inner lambda must copy lo and hi, because these
    // parameters are gone once the outer one has returned. The three builders below work in the
    // same way.
    auto exp_in = [](double lo, double hi) {
        return [=](Sweep_Rng& g, double& x, double&) {
            x = g.Uniform(lo, hi);
            return Exp_D(x);
        };
    };
    auto log_in = [](double lo, double hi) {
        return [=](Sweep_Rng& g, double& x, double&) {
            x = g.Uniform(lo, hi);
            return Log_D(x);
        };
    };
    auto cos_in = [](double lo, double hi) {
        return [=](Sweep_Rng& g, double& x, double&) {
            x = g.Uniform(lo, hi);
            return Cos_D(x);
        };
    };
    auto sin_in = [](double lo, double hi) {
        return [=](Sweep_Rng& g, double& x, double&) {
            x = g.Uniform(lo, hi);
            return Sin_D(x);
        };
    };
    // The wrappers give the one-argument functions the common two-argument form. They also select
    // the double overload, which the bare name std::exp would leave ambiguous.
    auto lib_exp = [](double x, double) { return std::exp(x); };
    auto lib_log = [](double x, double) { return std::log(x); };
    auto lib_pow = [](double x, double y) { return std::pow(x, y); };
    auto lib_cos = [](double x, double) { return std::cos(x); };
    auto lib_sin = [](double x, double) { return std::sin(x); };
    // The exp ranges reach slightly past both thresholds, so some results are infinity or zero.
    // Results turn subnormal below about -708.4.
    const Range ranges[] = {
        {"exp, whole range", exp_in(-745.2, 709.8), lib_exp},
        {"exp, |x| < 1e-5", exp_in(-1e-5, 1e-5), lib_exp},
        {"exp, |x| < 2^-40", exp_in(-0x1p-40, 0x1p-40), lib_exp},
        {"exp, near overflow", exp_in(708.0, 709.79), lib_exp},
        {"exp, subnormal results", exp_in(-745.2, -708.0), lib_exp},
        {"log, any positive double",
         [](Sweep_Rng& g, double& x, double&) {
             x = g.Any_Positive();
             return Log_D(x);
         },
         lib_log},
        {"log, near 1", log_in(0.99, 1.01), lib_log},
        {"log, very near 1", log_in(1.0 - 1e-12, 1.0 + 1e-12), lib_log},
        {"log, subnormal", log_in(0.0, 2.2e-308), lib_log},
        {"log, 0 to 1000", log_in(0.0, 1000.0), lib_log},
        {"pow, moderate",
         [](Sweep_Rng& g, double& x, double& y) {
             x = g.Uniform(0.0, 300.0);
             y = g.Uniform(-3.0, 3.0);
             return Pow_D(x, y);
         },
         lib_pow},
        {"pow, exponent near the overflow and underflow bounds",
         [](Sweep_Rng& g, double& x, double& y) {
             x = g.Uniform(0.01, 10.0);
             // Chooses the value of y * log(x) first and solves for y, so the result is about exp
             // of the drawn number and stays finite and nonzero. For x = 10 and a draw of 709, y
             // is about 307.9.
             y = g.Uniform(-744.0, 709.0) / std::log(x);
             return Pow_D(x, y);
         },
         lib_pow},
        {"pow, base near 1, huge exponent",
         [](Sweep_Rng& g, double& x, double& y) {
             x = 1.0 + g.Uniform(-1e-9, 1e-9);
             // log(x) is at most about 1e-9 in size, so y * log(x) stays within about 700 either
             // way. The huge y magnifies any error in the logarithm of a base near 1.
             y = g.Uniform(-7e11, 7e11);
             return Pow_D(x, y);
         },
         lib_pow},
        {"pow, negative base, integral exponent",
         [](Sweep_Rng& g, double& x, double& y) {
             x = g.Uniform(-50.0, 0.0);
             // floor makes the exponent integral; a fractional one would give NaN for a negative
             // base, and the comparison would test nothing. Odd and even values both occur, so the
             // sign of the result is tested too.
             y = std::floor(g.Uniform(-60.0, 60.0));
             return Pow_D(x, y);
         },
         lib_pow},
        {"pow, any positive base, cube root",
         [](Sweep_Rng& g, double& x, double& y) {
             x = g.Any_Positive();
             // The cube root pulls even the extreme bases back to between about 1e-108 and 1e103.
             // This tests the logarithm of subnormal and huge numbers without overflow or
             // underflow of the result.
             y = 1.0 / 3.0;
             return Pow_D(x, y);
         },
         lib_pow},
        {"cos, |x| < 10", cos_in(-10.0, 10.0), lib_cos},
        {"cos, |x| < 1e-4", cos_in(-1e-4, 1e-4), lib_cos},
        {"cos, |x| < 1.6e6", cos_in(-1.6e6, 1.6e6), lib_cos},
        {"sin, |x| < 10", sin_in(-10.0, 10.0), lib_sin},
        {"sin, |x| < 1e-4", sin_in(-1e-4, 1e-4), lib_sin},
        {"sin, |x| < 1.6e6", sin_in(-1.6e6, 1.6e6), lib_sin},
    };
    constexpr int N = 200000;
    for (const Range& r : ranges) {
        // A fresh generator for each range, so that adding or reordering ranges leaves the
        // arguments of the others unchanged.
        Sweep_Rng g;
        int far = 0;
        for (int i = 0; i < N; ++i) {
            double x = 0.0, y = 0.0;
            // Must come before the library call, since it is what fills in x and y.
            const double ours = r.draw(g, x, y);
            const double lib = r.library(x, y);
            // far grows only when the distance is above 1, because && skips the right side
            // otherwise. The first three cases are printed, and the check after the loop catches
            // the rest.
            if (Ulps_Apart(ours, lib) > 1 && ++far <= 3)
                ADD_FAILURE() << r.name << ": at (" << Show(x) << ", " << Show(y) << ") " << Show(ours)
                              << " vs the library's " << Show(lib);
        }
        EXPECT_EQ(far, 0) << r.name;
    }
}

// Many results folded into one checksum. The value was computed on the x86-64 build; the
// i386 build must give the same bits, as must every later change that keeps the results.
TEST(Portable_Math, Checksum_Is_The_Same_On_Every_Build) {
    Sweep_Rng g;
    uint64_t h = 0xcbf29ce484222325ull;
    // Each of the three steps can be undone (the multiplier is odd), so a change in a single
    // result is bound to change the final h. The shift brings high bits down, which the
    // multiplication alone only carries upwards. The order of the folded values matters as well.
    auto fold = [&](double v) {
        h ^= Bits(v);
        h *= 0x100000001b3ull;
        h ^= h >> 29;
    };
    // The expected checksum belongs to this exact sequence of draws and folds. Adding, removing or
    // moving a line, or changing a range, gives another value even if the functions are unchanged.
    for (int i = 0; i < 100000; ++i) {
        fold(Exp_D(g.Uniform(-745.2, 709.8)));
        fold(Exp_D(g.Uniform(-2.0, 2.0)));
        fold(Log_D(g.Any_Positive()));
        fold(Log_D(g.Uniform(0.5, 2.0)));
        // Kept in a variable because both powers below use the same base and only one draw is
        // spent on it.
        const double x = g.Uniform(0.0, 300.0);
        fold(Pow_D(x, g.Uniform(-3.0, 3.0)));
        fold(Pow_D(x, 1.0 / 3.0));
        fold(Pow_D(1.0 + g.Uniform(-1e-6, 1e-6), g.Uniform(-1e8, 1e8)));
        fold(Cos_D(g.Uniform(-7.0, 7.0)));
        fold(Sin_D(g.Uniform(-7.0, 7.0)));
    }
    char text[20];
    // The cast matches %llx on platforms where uint64_t is a different type. Leading zeros keep
    // the text at 16 digits, which fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    EXPECT_EQ(std::string(text), "52cad987b0cf072d");
}

}  // namespace
