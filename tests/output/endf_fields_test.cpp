// ENDF-6 fields and data lines.
#include "output/endf_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "output_scratch.h"
#include "platform/files.h"

namespace zov::output {
namespace {

TEST(ENDF_real, Fields) {
    struct Case {
        double x;
        const char* field;
    } const cases[] = {
        {0.0, " 0.000000+0"},
        {-0.0, " 0.000000+0"},
        {1.5, " 1.500000+0"},
        {-1.5, "-1.50000+00"},
        {0.000123, " 1.230000-4"},
        {123456789, " 1.234568+8"},
        {92235, " 9.223500+4"},
        {9.99999999, " 1.000000+1"},  // the rounded mantissa 10 is carried, never "10.00"
        {-9.99999999, "-1.00000+01"},
        {1e-9, " 1.000000-9"},
        {9.99999999e-10, " 1.00000-09"},  // below 1e-9 before rounding: six-digit form
        {1e-12, " 1.00000-12"},
        {-1e-12, "-1.00000-12"},
        {9.999999499e9, " 9.999999+9"},
        {9.999999501e9, " 1.00000+10"},  // seven-digit form would reach exponent 10
        {1e10, " 1.00000+10"},
        {2.5e10, " 2.50000+10"},
        {1e-99, " 1.00000-99"},
        {1.0234375, " 1.023437+0"},   // an exact half beyond the kept decimals is dropped
        {-1.0234375, "-1.02344+00"},  // beyond the fifth decimal the same value is above half
        // The margin of 1e-15 above half a unit: the doubles nearest 1.0000005 (7e-17 above the
        // half) and 1.000000500000001 (9.6e-16 above) are dropped, 1.0000005000000012 (1.18e-15
        // above) is raised.
        {1.0000005, " 1.000000+0"},
        {1.000000500000001, " 1.000000+0"},
        {1.0000005000000012, " 1.000001+0"},
        {2.499161e2, " 2.499161+2"},
        {98252, " 9.825200+4"},
        // No 11-character form: a magnitude below 1e-99 after rounding is 0, a magnitude from
        // 1e100, NaN and infinities the largest field with their sign.
        {1e-100, " 0.000000+0"},
        {-1e-100, " 0.000000+0"},
        {9.999996e-100, " 1.00000-99"},  // rounds up into the range
        {9.999994e-100, " 0.000000+0"},
        {1e-320, " 0.000000+0"},
        {9.999994e99, " 9.99999+99"},
        {9.999996e99, " 9.99999+99"},  // would round to 1.00000+100
        {1e100, " 9.99999+99"},
        {-1e300, "-9.99999+99"},
        {std::numeric_limits<double>::infinity(), " 9.99999+99"},
        {-std::numeric_limits<double>::infinity(), "-9.99999+99"},
        {std::numeric_limits<double>::quiet_NaN(), " 9.99999+99"},
        {-std::numeric_limits<double>::quiet_NaN(), "-9.99999+99"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ENDF_real(c.x), c.field) << "x = " << c.x;
    }
}

// Reference of the rounding rule from the exact decimal digits of x (not from the scaled
// double): cut after n decimals, raise when the dropped part is >= half a unit + 1e-15.
// Values whose dropped part lies within 5e-15 of that threshold depend on the scaling's last
// bit and are reported as ambiguous.
bool Reference_Field(double x, std::string& field) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.45e", std::fabs(x));
    std::string digits(1, buf[0]);
    digits += std::string(buf + 2, 45);
    const int E10 = std::atoi(std::strchr(buf, 'e') + 1);
    auto round = [&](int n, std::string& kept, int& E) {
        int64_t dropped = 0;
        for (int k = n + 1; k <= 15; ++k) dropped = dropped * 10 + (digits[static_cast<size_t>(k)] - '0');
        int64_t threshold = 5;
        for (int k = n + 2; k <= 15; ++k) threshold *= 10;
        threshold += 1;
        if (std::llabs(dropped - threshold) <= 5) return false;
        int64_t value = std::atoll(digits.substr(0, static_cast<size_t>(n) + 1).c_str());
        if (dropped >= threshold) ++value;
        E = E10;
        kept = std::to_string(value);
        if (kept.size() > static_cast<size_t>(n) + 1) {
            kept.pop_back();
            ++E;
        }
        return true;
    };
    auto form = [](char sign, const std::string& kept, int E, int exp_width) {
        char e[16];
        std::snprintf(e, sizeof e, "%0*d", exp_width, std::abs(E));
        return std::string(1, sign) + kept[0] + "." + kept.substr(1) + (E < 0 ? "-" : "+") + e;
    };
    std::string kept;
    int E = 0;
    if (x >= 1e-9) {
        if (!round(6, kept, E)) return false;
        if (E <= 9) {
            field = form(' ', kept, E, 1);
            return true;
        }
    }
    if (!round(5, kept, E)) return false;
    field = form(x < 0 ? '-' : ' ', kept, E, 2);
    return true;
}

TEST(ENDF_real, Sweep_Against_Exact_Decimal_Digits) {
    uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&state] {  // splitmix64
        uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    };
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const double mantissa = 1.0 + 9.0 * static_cast<double>(next() >> 11) * 0x1.0p-53;
        const int e10 = static_cast<int>(next() % 41) - 20;  // 1e-20 .. 1e20
        double x = mantissa * std::pow(10.0, e10);
        if (next() % 4 == 0) x = -x;
        // A share of values 2e-14 above or below half a unit of the sixth decimal.
        if (next() % 8 == 0) {
            const double delta = (next() % 2 == 0) ? 2e-8 : -2e-8;
            x = (std::floor(mantissa * 1e6) + 0.5 + delta) * 1e-6 * std::pow(10.0, e10);
        }
        std::string want;
        if (!Reference_Field(x, want)) continue;
        ++compared;
        ASSERT_EQ(ENDF_real(x), want) << "x = " << x;
    }
    EXPECT_GT(compared, 190000);
}

TEST(Int_right, Widths_And_Cuts) {
    struct Case {
        int64_t value, n;
        const char* text;
    } const cases[] = {
        {0, 5, "    0"},
        {0, 2, " 0"},
        {7, 2, " 7"},
        {-3, 4, "  -3"},
        {-1, 11, "         -1"},
        {12, 11, "         12"},
        {451, 3, "451"},
        {99999, 5, "99999"},
        {123456, 5, "23456"},  // leading digits are dropped
        {100000, 5, "00000"},
        {-1234, 4, "1234"},  // and so is the sign
        {INT64_MIN, 20, "-9223372036854775808"},
        {5, 0, ""},
        {5, -3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Int_right(c.value, c.n), c.text) << c.value << " in " << c.n;
}

TEST(ENDF_MAT_MF_MT, Control_Fields) {
    EXPECT_EQ(ENDF_MAT_MF_MT(0, 0, 0, 0), "   0 0  0    0");
    EXPECT_EQ(ENDF_MAT_MF_MT(-1, 0, 0, 0), "  -1 0  0    0");  // end of the TEND line
    EXPECT_EQ(ENDF_MAT_MF_MT(925, 8, 0, 99999), " 925 8  099999");
    EXPECT_EQ(ENDF_MAT_MF_MT(925, 1, 451, 1), " 925 1451    1");
    EXPECT_EQ(ENDF_MAT_MF_MT(12345, 8, 454, 100000), "2345 845400000");
    EXPECT_EQ(ENDF_MAT_MF_MT(4581, 1, 451, 1), "4581 1451    1");
}

TEST(ENDF_Files, Work_File_Name) {
    EXPECT_EQ(CUMU_File_Name(3), "tmp/CUMU3.dat");
    EXPECT_EQ(CUMU_File_Name(0), "tmp/CUMU0.dat");
}

// The line routines write to files opened by number in a scratch folder.
class ENDF_Lines : public Output_Scratch {
  protected:
    void SetUp() override {
        Output_Scratch::SetUp();
        ENDF_File = ENDF_File_State{};
        ENDF_File.Fnum_ENDF = platform::File_Free_Number();
        ASSERT_TRUE(platform::File_Open(ENDF_File.Fnum_ENDF, Main(), platform::File_Mode::Write));
        ENDF_File.Fnum_CUMU = platform::File_Free_Number();
        ASSERT_TRUE(platform::File_Open(ENDF_File.Fnum_CUMU, Work(), platform::File_Mode::Write));
    }
    void TearDown() override {
        Output_Scratch::TearDown();
        ENDF_File = ENDF_File_State{};
    }
    std::string Main() const { return Path("main.dat"); }
    std::string Work() const { return Path("work.dat"); }
};

TEST_F(ENDF_Lines, A_Line_Goes_Out_From_66_Characters) {
    const std::string control = ENDF_MAT_MF_MT(9228, 8, 454, 7);
    struct Case {
        size_t length;
        bool written;
    } const cases[] = {{0, false}, {65, false}, {66, true}, {70, true}};
    std::string want;
    for (const Case& c : cases) {
        std::string line(c.length, 'x');
        int64_t counter = 7;
        ENDF_line_out_1(line, control, counter);
        EXPECT_EQ(line, c.written ? "" : std::string(c.length, 'x')) << c.length;
        EXPECT_EQ(counter, c.written ? 8 : 7) << c.length;
        if (c.written) want += std::string(c.length, 'x') + control + "\n";  // whole, not cut
    }
    EXPECT_EQ(Text_Of_File(Main()), want);
    EXPECT_EQ(Text_Of_File(Work()), "");
}

TEST_F(ENDF_Lines, Fields_Appended_One_By_One_Leave_The_Remainder) {
    // The writer's use: after every 11-character field the control field is formed from the
    // current counter and the line routine called.
    std::string line;
    int64_t counter = 3;
    for (int k = 1; k <= 13; ++k) {
        line += ENDF_real(k);
        ENDF_line_out_1(line, ENDF_MAT_MF_MT(9228, 8, 454, counter), counter);
    }
    EXPECT_EQ(line, ENDF_real(13));
    EXPECT_EQ(counter, 5);
    const std::string text = Text_Of_File(Main());
    const std::string first = text.substr(0, 81);
    const std::string second = text.substr(81);
    EXPECT_EQ(first, " 1.000000+0 2.000000+0 3.000000+0 4.000000+0 5.000000+0 6.000000+09228 8454    3\n");
    EXPECT_EQ(second, " 7.000000+0 8.000000+0 9.000000+0 1.000000+1 1.100000+1 1.200000+19228 8454    4\n");
}

TEST_F(ENDF_Lines, Work_File_Stream) {
    std::string line(66, 'y');
    ENDF_File.ENDF_NS_CUMU = 12;
    const std::string control = ENDF_MAT_MF_MT(9228, 8, 459, ENDF_File.ENDF_NS_CUMU);
    ENDF_line_out_2(line, control, ENDF_File.ENDF_NS_CUMU);
    EXPECT_EQ(line, "");
    EXPECT_EQ(ENDF_File.ENDF_NS_CUMU, 13);
    ENDF_line_out_2(line, control, ENDF_File.ENDF_NS_CUMU);  // nothing new: nothing written
    EXPECT_EQ(ENDF_File.ENDF_NS_CUMU, 13);
    const std::string work = Text_Of_File(Work());
    EXPECT_EQ(work, std::string(66, 'y') + "9228 8459   12\n");
    EXPECT_EQ(work.size(), 81u);
    EXPECT_EQ(Text_Of_File(Main()), "");
}

}  // namespace
}  // namespace zov::output
