/*
 * Holds the rounding, conversion and special-function helpers to fixed expected values, with
 * weight on the places where rules part: ties, signed zero, NaN, infinities and numbers too large
 * for an integer. Results that must be exact are compared with ==, approximations with a
 * tolerance. Bits and G7 cover what == cannot: the sign of a NaN, and decimal values that a float
 * cannot hold exactly. The tests share only constants, so their order does not matter.
 */
#include "support/numerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

using namespace zov::support;

const float NaN_F = std::numeric_limits<float>::quiet_NaN();
const float Inf_F = std::numeric_limits<float>::infinity();

// Copies the representation with memcpy, since reading a float through an integer pointer would
// break the aliasing rules. It is needed for NaN, which compares unequal even to itself.
uint32_t Bits(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Seven significant digits hide the binary error of a float, so a result can be compared with the
// decimal text it stands for: the float nearest 0.99 prints as "0.99".
std::string G7(float x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(x));
    return text;
}

TEST(Min_Max, Ties_Return_Second_And_NaN_Returns_First) {
    // Ties: distinguishable only through the sign of zero.
    EXPECT_TRUE(std::signbit(Min_S(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(Min_S(-0.0f, 0.0f)));
    EXPECT_TRUE(std::signbit(Max_S(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(Max_S(-0.0f, 0.0f)));
    EXPECT_EQ(Min_S(2, 2), 2);
    EXPECT_EQ(Min_S(3, 1), 1);
    EXPECT_EQ(Min_S(1, 3), 1);
    EXPECT_EQ(Max_S(1, 3), 3);
    EXPECT_EQ(Max_S(3, 1), 3);
    // A NaN on either side makes the comparison fail: the first argument comes back.
    EXPECT_TRUE(std::isnan(Min_S(NaN_F, 1)));
    EXPECT_EQ(Min_S(1, NaN_F), 1);
    EXPECT_TRUE(std::isnan(Max_S(NaN_F, 1)));
    EXPECT_EQ(Max_S(1, NaN_F), 1);
}

TEST(Erf_Functions, Values_And_Symmetry) {
    EXPECT_FLOAT_EQ(Erfc_S(0), 1.0f);
    // Exactly zero, while the line above accepts a few units in the last place around 1.
    EXPECT_EQ(Erf_S(0), 0.0f);
    for (float x : {0.1f, 0.5f, 1.0f, 2.0f, 3.5f}) {
        EXPECT_FLOAT_EQ(Erfc_S(-x), 2.0f - Erfc_S(x)) << x;
        // The fit is good to about 1.2e-7 relative to the true function.
        EXPECT_NEAR(Erf_S(x), std::erf(x), 2e-7) << x;
    }
}

// A direct quotient of exponentials would fail at 100: exp(100) is about 2.7e43, above the largest
// float of about 3.4e38, and infinity over infinity is NaN.
TEST(Tanh, Limits_Without_Overflow_And_Odd) {
    EXPECT_EQ(Tanh_S(100), 1.0f);
    EXPECT_EQ(Tanh_S(-100), -1.0f);
    EXPECT_EQ(Tanh_S(0), 0.0f);
    for (float x : {0.01f, 0.5f, 2.0f}) {
        EXPECT_NEAR(Tanh_S(x), std::tanh(x), 1e-6f) << x;
        EXPECT_EQ(Tanh_S(-x), -Tanh_S(x)) << x;
    }
}

TEST(Log_10, Exact_Decades_And_Special_Values) {
    EXPECT_EQ(Log_10(1), 0.0f);
    EXPECT_EQ(Log_10(10), 1.0f);
    EXPECT_EQ(Log_10(100), 2.0f);
    // The float 0.01f lies slightly below 0.01, but its logarithm is so close to -2 that -2 is the
    // nearest float.
    EXPECT_EQ(Log_10(0.01f), -2.0f);
    EXPECT_EQ(Log_10(0), -Inf_F);
    EXPECT_TRUE(std::isnan(Log_10(-1)));
    EXPECT_TRUE(std::isnan(Log_10(NaN_F)));
    EXPECT_EQ(Log_10(Inf_F), Inf_F);
}

// From 2^24 = 16777216 upwards each float is a whole number and must come back unchanged. 1e30
// also exceeds the int64_t range, so a detour through that type would not work.
TEST(Floor_Ceil, Integral_Values_And_Large_Magnitudes) {
    struct Case { float x, floor, ceil; };
    const Case cases[] = {
        {2.5f, 2, 3}, {-2.5f, -3, -2}, {3.0f, 3, 3}, {-3.0f, -3, -3},
        {0.0f, 0, 0}, {16777216.0f, 16777216.0f, 16777216.0f}, {1e30f, 1e30f, 1e30f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Floor_S(c.x), c.floor) << c.x;
        EXPECT_EQ(Ceil_S(c.x), c.ceil) << c.x;
    }
}

TEST(Erf_Step_Bin, Step_Shape_And_Bin_Approaches_Density) {
    EXPECT_FLOAT_EQ(Erf_Step(0, 2), 0.5f);
    EXPECT_NEAR(Erf_Step(100, 1), 1.0f, 1e-7f);
    EXPECT_NEAR(Erf_Step(-100, 1), 0.0f, 1e-7f);
    for (float x : {0.0f, 0.7f, -1.3f}) {
        const float w = 1.5f;
        // The exponent is x^2 / w^2 without a factor 2, so w is sqrt(2) times the standard
        // deviation. For x = 0 and w = 1.5 the density is about 0.376. Erf_Bin must come near this
        // density itself, not the density times the bin width.
        const double density = std::exp(-double(x) * x / (w * w)) / (w * std::sqrt(M_PI));
        EXPECT_NEAR(Erf_Bin(x, w, 0.01f), density, 2e-4) << x;
    }
}

// At the middle, u = 1/2 gives (1/4 * 1/4) / 0.0625 = 1. At 4.0009 the plain formula would give
// about 3e-6, yet the margin near each end must return exactly 0.
TEST(Bump4, Ends_Margins_Outside_And_Middle) {
    EXPECT_EQ(Bump4(5, 4, 6), 1.0f);
    EXPECT_FLOAT_EQ(Bump4(4.5f, 4, 6), 0.5625f);  // u = 1/4: u^2 (1-u)^2 / 0.0625
    for (float x : {4.0f, 6.0f, 4.0009f, 5.9991f, 3.0f, 7.0f}) EXPECT_EQ(Bump4(x, 4, 6), 0.0f) << x;
}

// 1.25 is exact in binary, so its result 1.3 shows that this tie goes up and not to the even
// digit. 9.96 and 99.96 carry into a new leading digit.
TEST(Round_Sig, Examples_Written_As_Single) {
    struct Case { float x; int64_t n; const char* text; };
    const Case cases[] = {
        {0.98765f, 2, "0.99"},   {1.2345f, 2, "1.2"},      {12.345f, 2, "12"},
        {9.96f, 2, "10"},        {123.4f, 2, "120"},       {-0.0456f, 2, "-0.046"},
        {1.234e-5f, 2, "1.2e-05"}, {12345678.0f, 2, "1.2e+07"}, {-0.012345f, 3, "-0.0123"},
        {99.96f, 3, "100"},      {1.25f, 2, "1.3"},        {0.0f, 3, "0"},
        {123456.0f, 4, "123500"}, {2.0e23f, 2, "2e+23"},   {-7.25f, 4, "-7.25"},
    };
    for (const Case& c : cases) EXPECT_EQ(G7(Round_Sig(c.x, c.n)), c.text) << c.x << " " << c.n;
}

// isnan ignores the sign, so the sign bit is checked separately: it tells a NaN passed in from one
// that arises from an infinite input.
TEST(Round_Sig, NaN_And_Infinity_Give_NaN) {
    for (float x : {NaN_F, -NaN_F}) {
        const float r = Round_Sig(x, 2);
        EXPECT_TRUE(std::isnan(r));
        EXPECT_EQ(Bits(r) >> 31, 0u);  // sign bit clear, whatever the input's sign
    }
    for (float x : {Inf_F, -Inf_F}) {
        const float r = Round_Sig(x, 2);
        EXPECT_TRUE(std::isnan(r)) << x;
        EXPECT_EQ(Bits(r) >> 31, 1u) << x;  // the default NaN of 0 * inf
    }
}

TEST(Round_Even_Odd, Table_Of_Strengths) {
    struct Case { float x, e; int64_t want; };
    const Case cases[] = {
        {3.2f, 0.5f, 3},  {3.4f, 0.5f, 4},  {2.9f, 0.5f, 3},  {4.4f, 0.5f, 4},
        {3.74f, -0.5f, 3}, {4.4f, -0.5f, 5}, {3.6f, 0.0f, 4},  {2.5f, 0.0f, 3},
        {-2.5f, 0.0f, -2}, {3.4f, 0.0005f, 3},
        // e above 1 acts as 1: the odd bin is squeezed to nothing and its values go out.
        {3.2f, 5.0f, 4}, {2.8f, 5.0f, 2}, {3.2f, 1.0f, 4},
        // Negative numbers: the even bin of -4 loses its edges when odd ones are preferred.
        {-4.4f, -0.5f, -5}, {-3.6f, -0.5f, -3}, {-4.1f, -0.5f, -4},
    };
    for (const Case& c : cases) EXPECT_EQ(Round_Even_Odd(c.x, c.e), c.want) << c.x << " " << c.e;
}

// The rounding error that x gathers over the steps is harmless, because both sides receive the
// same x.
TEST(Round_Even_Odd, Zero_Strength_Is_Ordinary_Rounding) {
    for (float x = -6.0f; x <= 6.0f; x += 0.13f)
        EXPECT_EQ(Round_Even_Odd(x, 0), static_cast<int64_t>(Floor_S(x + 0.5f))) << x;
}

// The leading 0 makes these literals octal, so the digits can be read off directly: 01243 holds
// one 2 and one 4, which counts as 2.
TEST(Count_Protons, Octal_Digits_Two_And_Four) {
    EXPECT_EQ(Count_Protons(0), 0);
    EXPECT_EQ(Count_Protons(01243), 2);
    EXPECT_EQ(Count_Protons(03333), 0);
    EXPECT_EQ(Count_Protons(0444222), 6);
    EXPECT_EQ(Count_Protons(UINT64_MAX), 0);  // all digits 7 (and a leading 1)
}

// The columns differ in their rule: cint rounds halves to even (2.5 to 2, 3.5 to 4), int_part goes
// down (-2.5 to -3), and trunc goes toward zero (-3.5 to -3).
TEST(Conversions, Rounding_Rules_And_Bad_Values) {
    struct Case { double x; int64_t cint, int_part, trunc; };
    const Case cases[] = {
        {2.5, 2, 2, 2},   {3.5, 4, 3, 3},   {-2.5, -2, -3, -2}, {-3.5, -4, -4, -3},
        {2.49, 2, 2, 2},  {-0.5, 0, -1, 0}, {7.0, 7, 7, 7},     {-7.2, -7, -8, -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CINT(static_cast<float>(c.x)), c.cint) << c.x;
        EXPECT_EQ(CINT_D(c.x), c.cint) << c.x;
        EXPECT_EQ(Int_Part(c.x), c.int_part) << c.x;
        EXPECT_EQ(Trunc_Int(c.x), c.trunc) << c.x;
    }
    // In single precision 16777217 is not representable: the float argument is 16777216.
    EXPECT_EQ(CINT(16777217.0f), 16777216);
    EXPECT_EQ(CINT_D(16777217.0), 16777217);
    // A plain cast of NaN or of a value outside int64_t is undefined in C++. These functions must
    // instead return the nearest limit, and INT64_MIN for NaN.
    EXPECT_EQ(CINT(NaN_F), INT64_MIN);
    EXPECT_EQ(CINT(Inf_F), INT64_MAX);
    EXPECT_EQ(CINT_D(-1e300), INT64_MIN);
    EXPECT_EQ(Int_Part(std::nan("")), INT64_MIN);
    EXPECT_EQ(Trunc_Int(1e19), INT64_MAX);
}

TEST(Index_Of, Only_Finite_Values_Within_2_53_Become_Indices) {
    int64_t i = 77;
    EXPECT_TRUE(Index_Of(2.5, i));
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(Index_Of(-3.5, i));
    EXPECT_EQ(i, -4);
    EXPECT_TRUE(Index_Of(9007199254740992.0, i));
    EXPECT_EQ(i, 9007199254740992);
    // Sets the marker again after the successful calls. A rejected value must return false and
    // leave i untouched. 9007199254740994 is the next double after 2^53, so the limit is tested
    // from both sides.
    i = 77;
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 9007199254740994.0, -1e300}) {
        EXPECT_FALSE(Index_Of(bad, i)) << bad;
        EXPECT_EQ(i, 77);
    }
}

}  // namespace
