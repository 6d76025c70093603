#include "output/endf_fields.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/files.h"
#include "support/line_writer.h"

namespace zov::output {

namespace {

// Decimal exponents that the scaling can ask for: magnitudes from 1e-101 to below 1e100, with
// a step of one either way while the exponent is adjusted.
constexpr int Pow10_Min = -110;
constexpr int Pow10_Max = 110;

// 10^k as the nearest double (exact for 0 <= k <= 22), read from its decimal text once.
double Pow10(int k) {
    static const std::array<double, Pow10_Max - Pow10_Min + 1> table = [] {
        std::array<double, Pow10_Max - Pow10_Min + 1> t{};
        for (int i = Pow10_Min; i <= Pow10_Max; ++i) {
            const std::string text = "1e" + support::Text_Of(static_cast<int64_t>(i));
            t[static_cast<size_t>(i - Pow10_Min)] = std::strtod(text.c_str(), nullptr);
        }
        return t;
    }();
    return table[static_cast<size_t>(k - Pow10_Min)];
}

// A magnitude rounded to one digit before the point and n decimals: digits = d0 d1 .. dn as
// one integer (10^n <= digits < 10^(n+1)), value = digits 10^(E-n).
struct Rounded {
    int64_t digits;
    int E;
};

// Scales a = |x| (1e-101 <= a < 1e100) to m = a 10^-E with 1 <= m < 10 and rounds m to n
// decimals (n = 5 or 6). The digits of the double m are taken exactly: m 2^52 is an integer,
// since m >= 1 has no bits below 2^-52.
Rounded Round_Mantissa(double a, int n) {
    int e2 = 0;
    std::frexp(a, &e2);  // a = f 2^e2, 0.5 <= f < 1
    int E = static_cast<int>(std::floor((e2 - 1) * 0.30102999566398120));
    double m = a * Pow10(-E);
    for (int guard = 0; m >= 10.0 && guard < 4; ++guard) m = a * Pow10(-(++E));
    for (int guard = 0; m < 1.0 && guard < 4; ++guard) m = a * Pow10(-(--E));
    // Here 1 <= m < 10, or m a hair above 10 where a 10^-(E+1) fell below 1: its integer part
    // 10 is carried like a rounding to 10 below.
    constexpr uint64_t one = uint64_t{1} << 52;
    const uint64_t fixed = static_cast<uint64_t>(std::ldexp(m, 52));
    int64_t digits = static_cast<int64_t>(fixed >> 52);
    uint64_t frac = fixed & (one - 1);
    auto next_digit = [&frac] {
        frac *= 10;  // frac < 2^52: no overflow
        const int64_t d = static_cast<int64_t>(frac >> 52);
        frac &= one - 1;
        return d;
    };
    for (int k = 0; k < n; ++k) digits = digits * 10 + next_digit();
    // The dropped part in units of 10^-15 is dropped + r with 0 <= r < 1, so it reaches the
    // threshold 0.5 10^-n + 10^-15 exactly when its integer digits do.
    int64_t dropped = 0;
    int64_t threshold = 1;
    for (int k = n + 1; k <= 15; ++k) dropped = dropped * 10 + next_digit();
    int64_t half = 5;
    for (int k = n + 2; k <= 15; ++k) half *= 10;
    threshold += half;
    if (dropped >= threshold) ++digits;
    int64_t ten = 10;
    for (int k = 0; k < n; ++k) ten *= 10;
    if (digits >= ten) {
        digits /= 10;
        ++E;
    }
    return {digits, E};
}

// sign (blank or "-"), the digit, ".", the n decimals, the exponent's sign and its digits
// filled with zeros to exp_width.
std::string Field_Text(bool negative, const Rounded& r, int n, int exp_width) {
    std::string digits = support::Text_Of(r.digits);
    std::string s(1, negative ? '-' : ' ');
    s += digits[0];
    s += '.';
    s.append(digits, 1, static_cast<size_t>(n));
    s += r.E < 0 ? '-' : '+';
    std::string e = support::Text_Of(static_cast<int64_t>(std::abs(r.E)));
    if (static_cast<int>(e.size()) < exp_width) e.insert(0, static_cast<size_t>(exp_width) - e.size(), '0');
    s += e;
    return s;
}

const char* const Zero_Field = " 0.000000+0";

std::string Too_Large_Field(bool negative) {
    return negative ? "-9.99999+99" : " 9.99999+99";
}

void Line_Out(int64_t fnum, std::string& line, const std::string& control, int64_t& counter) {
    if (line.size() < 66) return;
    line += control;
    platform::File_Line(fnum, line);
    line.clear();
    counter = counter + 1;
}

}  // namespace

std::string CUMU_File_Name(int64_t i_thread) {
    return "tmp/CUMU" + support::Text_Of(i_thread) + ".dat";
}

std::string ENDF_real(double x) {
    if (x == 0.0) return Zero_Field;
    const bool negative = std::signbit(x);
    if (!std::isfinite(x)) return Too_Large_Field(negative);
    const double a = std::fabs(x);
    if (a >= 1e100) return Too_Large_Field(negative);
    if (a < 1e-101) return Zero_Field;  // rounds below 1e-99 in either form
    if (x >= 1e-9) {
        const Rounded r = Round_Mantissa(a, 6);
        if (r.E <= 9) return Field_Text(false, r, 6, 1);
    }
    const Rounded r = Round_Mantissa(a, 5);
    if (r.E < -99) return Zero_Field;
    if (r.E > 99) return Too_Large_Field(negative);
    return Field_Text(negative, r, 5, 2);
}

std::string Int_right(int64_t value, int64_t n) {
    if (n <= 0) return std::string();
    const std::string text = support::Text_Of(value);
    const size_t width = static_cast<size_t>(n);
    if (text.size() >= width) return text.substr(text.size() - width);
    return std::string(width - text.size(), ' ') + text;
}

std::string ENDF_MAT_MF_MT(int64_t MAT, int64_t MF, int64_t MT, int64_t NS) {
    return Int_right(MAT, 4) + Int_right(MF, 2) + Int_right(MT, 3) + Int_right(NS, 5);
}

void ENDF_line_out_1(std::string& line, const std::string& control, int64_t& counter) {
    Line_Out(ENDF_File.Fnum_ENDF, line, control, counter);
}

void ENDF_line_out_2(std::string& line, const std::string& control, int64_t& counter) {
    Line_Out(ENDF_File.Fnum_CUMU, line, control, counter);
}

}  // namespace zov::output
