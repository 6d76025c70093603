#include "support/line_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace zs = zov::support;

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan_d = std::numeric_limits<double>::quiet_NaN();

TEST(Plain_Forms, Integers_Singles_Doubles) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {zs::Str_Int(0), " 0"},
        {zs::Str_Int(236), " 236"},
        {zs::Str_Int(-5), "-5"},
        {zs::Str_Int(INT64_MIN), "-9223372036854775808"},
        {zs::Str_Single(0.1f), " 0.1"},
        {zs::Str_Single(-2.5f), "-2.5"},
        {zs::Str_Single(100.0f), " 100"},
        {zs::Str_Single(1.0f / 3.0f), " 0.3333333"},
        {zs::Str_Single(12345678.0f), " 1.234568e+07"},
        {zs::Str_Single(1e-5f), " 1e-05"},
        {zs::Str_Single(-0.0f), "-0"},
        {zs::Str_Double(0.1), " 0.1"},
        {zs::Str_Double(1.0 / 3.0), " 0.3333333333333333"},
        {zs::Str_Double(static_cast<double>(0.1f)), " 0.1000000014901161"},
        {zs::Str_Double(-1e100), "-1e+100"},
        {zs::Str_Double(2.53e-08), " 2.53e-08"},
        // Not-a-number and infinities as the C library writes them in these forms.
        {zs::Str_Single(std::numeric_limits<float>::infinity()), " inf"},
        {zs::Str_Single(-std::numeric_limits<float>::infinity()), "-inf"},
        {zs::Str_Double(nan_d), " nan"},
        {zs::Str_Double(-nan_d), "-nan"},
        // Inside texts: no leading blank.
        {zs::Text_Of(int64_t{92}), "92"},
        {zs::Text_Of(-3), "-3"},
        {zs::Text_Of(2.5f), "2.5"},
        {zs::Text_Of(0.1), "0.1"},
        {zs::Text_Of(120.0f), "120"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Line, Semicolon_And_Comma_Joins) {
    using zs::Line;
    EXPECT_EQ((Line() << "Z = " << int64_t{92} << ", E = " << 6.5f << " MeV").str(), "Z =  92, E =  6.5 MeV");
    EXPECT_EQ((Line() << 1 << 'x' << 2.0).str(), " 1x 2");
    // Zones: pad to the next multiple of 14, at least one blank; an item ending exactly on
    // a multiple of 14 is followed by 14 blanks.
    struct Case {
        std::string start;
        size_t width;
    } cases[] = {{"", 14}, {"a", 14}, {std::string(13, 'a'), 14}, {std::string(14, 'a'), 28},
                 {std::string(27, 'a'), 28}, {std::string(28, 'a'), 42}};
    for (const auto& c : cases) {
        Line l(c.start);
        l.Zone();
        EXPECT_EQ(l.str().size(), c.width) << c.start.size();
        EXPECT_EQ(l.str().substr(0, c.start.size()), c.start);
        EXPECT_EQ(l.str().find_first_not_of(' ', c.start.size()), std::string::npos);
    }
    EXPECT_EQ(((Line() << int64_t{150}).Zone() << 1.5f).Zone().str().size(), 28u);
    EXPECT_EQ(((Line() << int64_t{150}).Zone() << 1.5f).str(), " 150           1.5");
}

TEST(Line, Sig_Rounds_To_Significant_Digits_First) {
    using zs::Line;
    EXPECT_EQ((Line() << zs::Sig{0.98765f, 2}).str(), " 0.99");
    EXPECT_EQ((Line() << zs::Sig{1234.567f, 4}).str(), " 1235");
    EXPECT_EQ((Line() << zs::Sig{-0.012345f, 3}).str(), "-0.0123");
    EXPECT_EQ((Line() << zs::Sig{0.0f, 3}).str(), " 0");
}

TEST(Mask, Number_Fields_Round_Half_Away_From_Zero) {
    struct Case {
        double v;
        bool single;
        int width, decimals;
        const char* want;
    } cases[] = {
        {0.125, false, 4, 2, "0.13"},     // exact half, away from zero
        {-0.125, false, 5, 2, "-0.13"},
        {2.5, false, 3, -1, "  3"},
        {-2.5, false, 3, -1, " -3"},
        {0.5, false, 2, -1, " 1"},
        {0.49, false, 2, -1, " 0"},
        {2.675, false, 4, 2, "2.68"},     // binary value just below the half; 16 digits restore it
        {1.005, false, 4, 2, "1.01"},
        {2.675f, true, 4, 2, "2.68"},     // single: reduced to 7 significant digits first
        {0.3f, true, 18, 16, "0.3000000000000000"},
        {0.3f, false, 18, 16, "0.3000000119209290"},
        {9.995, false, 5, 2, " 9.99"},    // 9.99499999999999922: still below the half at 16 digits
        {9.9951, false, 5, 2, "10.00"},   // carry into a new digit
        {99.96, false, 5, 1, "100.0"},
        {0.0, false, 6, 2, "  0.00"},
        {-0.0, false, 6, 2, "  0.00"},
        {-0.001, false, 6, 2, " -0.00"},
        {0.0006, false, 5, 3, "0.001"},
        {0.0004, false, 5, 3, "0.000"},
        {1e-20, false, 6, 2, "  0.00"},
        {236.0, false, 4, -1, " 236"},
        // Too wide: the whole number with a leading "%".
        {12345.0, false, 4, -1, "%12345"},
        {-123.0, false, 3, -1, "%-123"},
        {1234.5, false, 6, 2, "%1234.50"},
        {1e20, false, 4, -1, "%100000000000000000000"},
        {123456789.0f, true, 10, -1, " 123456800"},
        // Not-a-number and infinities.
        {nan_d, false, 6, 2, "   nan"},
        {-inf, false, 6, 2, "  -inf"},
        {inf, false, 2, -1, "%inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zs::Mask_Number(c.v, c.single, c.width, c.decimals), c.want)
            << c.v << " w" << c.width << " d" << c.decimals << (c.single ? " single" : "");
}

TEST(Mask, Rows_Apply_Items_To_Placeholders_In_Order) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {zs::Mask_Row("& ### & ###", {"Calculated yields for the nucleus Z = ", 92, ", A = ", int64_t{236}}),
         "Calculated yields for the nucleus Z =   92 , A =  236"},
        {zs::Mask_Row("####    ###.#####   &###.#####   &###.#####", {140, 5.0f, "  ", 0.25f, " ", -0.25f}),
         " 140      5.00000       0.25000     -0.25000"},
        {zs::Mask_Row("####.#      ##########      ##########", {12.35f, 1234567.0, 0.0}),
         "  12.4         1234567               0"},
        {zs::Mask_Row("     ##########    ##########      Overflow", {1.0, 2.0}),
         "              1             2      Overflow"},
        {zs::Mask_Row("####.### ", {-1.5f}), "  -1.500 "},  // literal after the last field ends the row
        {zs::Mask_Row("Value ##. End", {7}), "Value  7. End"},  // a "." not followed by "#" is text
        {zs::Mask_Row("## and ##", {5}), " 5 and "},            // items run out: the row ends there
        {zs::Mask_Row("[##]", {1, 2}), "[ 1][ 2]"},             // placeholders run out: the mask again
        {zs::Mask_Row("no fields", {1}), "no fields"},
        {zs::Mask_Row("#.##", {"ab"}), "  ab"},                 // a text in a number field, right-aligned
        {zs::Mask_Row("&|&", {2.5f, int64_t{-4}}), "2.5|-4"},   // numbers in text fields: no blank
        {zs::Mask_Row("###", {-99}), "-99"},
        {zs::Mask_Row("###", {1000}), "%1000"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Against the C library: away from ties, a field must read exactly as "%*.*f" writes it.
TEST(Mask, Sweep_Against_Snprintf_Away_From_Ties) {
    std::mt19937_64 gen(12345);
    std::uniform_real_distribution<double> mant(-1.0, 1.0);
    std::uniform_int_distribution<int> expo(-6, 12), dec(-1, 8), extra(0, 6);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const double v = mant(gen) * std::pow(10.0, expo(gen));
        int d = dec(gen);
        if (d == 0) d = -1;  // a field has no point, or at least one decimal
        const double scaled = std::fabs(v) * std::pow(10.0, d < 0 ? 0 : d);
        if (scaled > 1e11) continue;  // closer to 16 significant digits the reduction shows
        const double frac = scaled - std::floor(scaled);
        if (std::fabs(frac - 0.5) < 1e-3) continue;  // near a tie the two roundings may differ
        char buf[128];
        std::snprintf(buf, sizeof buf, "%.*f", d < 0 ? 0 : d, v);
        const std::string want = buf;
        const int width = static_cast<int>(want.size()) + extra(gen);
        std::string got = zs::Mask_Number(v, false, width, d);
        EXPECT_EQ(got, std::string(static_cast<size_t>(width) - want.size(), ' ') + want) << v << " d" << d;
        ++compared;
    }
    EXPECT_GT(compared, 15000);
}

// Decimal halves k / 1000 at two decimals, against rounding in integers. The reduction to 16
// (7) significant digits gives the decimal value back exactly when the leading digit is 1;
// nearer to the next power of ten it need not (9.995 stays below the half).
TEST(Mask, Sweep_Of_Decimal_Halves) {
    for (int64_t base : {10, 100, 1000, 10000, 100000}) {
        for (int64_t m = base; m < 2 * base; m += 5) {
            for (int64_t k : {m, -m}) {
                const int64_t cents = (k < 0 ? -1 : 1) * ((std::llabs(k) + 5) / 10);
                char buf[64];
                std::snprintf(buf, sizeof buf, "%s%lld.%02lld", k < 0 ? "-" : "",
                              static_cast<long long>(std::llabs(cents) / 100),
                              static_cast<long long>(std::llabs(cents) % 100));
                const int w = static_cast<int>(std::string(buf).size());
                EXPECT_EQ(zs::Mask_Number(static_cast<double>(k) / 1000.0, false, w, 2), buf) << k;
                if (base <= 10000) {
                    EXPECT_EQ(zs::Mask_Number(static_cast<float>(k) / 1000.0f, true, w, 2), buf) << k << " single";
                }
            }
        }
    }
}

}  // namespace
