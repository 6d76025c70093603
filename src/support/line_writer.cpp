#include "support/line_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "support/numerics.h"

namespace zov::support {

namespace {

std::string Format(const char* form, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, form, v);
    std::string s(buf);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string Format_Int(const char* form, int64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, form, static_cast<long long>(v));
    return buf;
}

// A number as decimal digits: value = 0.d1 d2 d3 ... x 10^point (point may be <= 0 or
// beyond the digits), with its sign.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// The value reduced to `sig` significant digits (the correctly rounded decimal form).
Decimal Reduce(double v, int sig) {
    Decimal d;
    d.negative = v < 0;
    // The same digits as printf's "%.*e" (correctly rounded), formed without the
    // cost of a printf call: the list-mode records put tens of numbers per event through here.
    char buf[64];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, sig - 1);
    *r.ptr = '\0';
    // buf = "d.ddddde[+-]xx"
    const char* p = buf;
    while (*p && *p != 'e') {
        if (*p != '.') d.digits += *p;
        ++p;
    }
    const int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    d.point = exp10 + 1;
    return d;
}

Decimal From_Int(int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // The magnitude as unsigned, so that INT64_MIN is written whole.
    const uint64_t m = d.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    d.digits = std::to_string(m);
    d.point = static_cast<int>(d.digits.size());
    return d;
}

// The decimal rounded half away from zero to `decimals` digits after the point (decimals
// < 0: to an integer), written as digits with a point: "-12.50", "0.0", "7".
std::string Fixed_Text(const Decimal& d, int decimals) {
    const int keep_frac = decimals < 0 ? 0 : decimals;
    // Digit at position k (0 = first digit of d.digits), 0 outside the stored digits.
    auto digit = [&](long k) -> int {
        return (k >= 0 && k < static_cast<long>(d.digits.size())) ? d.digits[static_cast<size_t>(k)] - '0'
                                                                  : 0;
    };
    // The kept digits run from the units place (or the first digit, when higher) down to
    // 10^-keep_frac; `last` is the index of the first dropped digit.
    const long int_digits = std::max(d.point, 1);
    const long last = static_cast<long>(d.point) + keep_frac;
    std::string kept;
    for (long k = static_cast<long>(d.point) - int_digits; k < last; ++k)
        kept += static_cast<char>('0' + digit(k));
    // Round half away from zero on the first dropped digit.
    if (digit(last) >= 5) {
        long i = static_cast<long>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
        if (i >= 0)
            ++kept[static_cast<size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    std::string int_part = kept.substr(0, kept.size() - static_cast<size_t>(keep_frac));
    const std::string frac_part = kept.substr(kept.size() - static_cast<size_t>(keep_frac));
    const size_t nz = int_part.find_first_not_of('0');
    int_part = nz == std::string::npos ? "0" : int_part.substr(nz);
    std::string s = d.negative ? "-" : "";
    s += int_part;
    if (decimals >= 0) s += "." + frac_part;
    return s;
}

std::string Fit_Field(const std::string& text, int width) {
    if (static_cast<int>(text.size()) > width) return "%" + text;
    return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

std::string Non_Finite_Text(double v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    return v < 0 ? "-inf" : "inf";
}

std::string Field_Of(const Mask_Item& it, int width, int decimals) {
    switch (it.kind) {
        case Mask_Item::Kind::Integer:
            return Fit_Field(Fixed_Text(From_Int(it.i), decimals), width);
        case Mask_Item::Kind::Single:
            return Mask_Number(it.d, true, width, decimals);
        case Mask_Item::Kind::Double:
            return Mask_Number(it.d, false, width, decimals);
        case Mask_Item::Kind::Text:
            break;
    }
    return Fit_Field(std::string(it.s), width);
}

std::string Text_Of_Item(const Mask_Item& it) {
    switch (it.kind) {
        case Mask_Item::Kind::Integer:
            return Text_Of(it.i);
        case Mask_Item::Kind::Single:
            return Text_Of(static_cast<float>(it.d));
        case Mask_Item::Kind::Double:
            return Text_Of(it.d);
        case Mask_Item::Kind::Text:
            break;
    }
    return std::string(it.s);
}

}  // namespace

std::string Str_Int(int64_t v) {
    return Format_Int("% lld", v);
}
std::string Str_Single(float v) {
    return Format("% .7g", static_cast<double>(v));
}
std::string Str_Double(double v) {
    return Format("% .16g", v);
}

std::string Text_Of(int64_t v) {
    return Format_Int("%lld", v);
}
std::string Text_Of(float v) {
    return Format("%.7g", static_cast<double>(v));
}
std::string Text_Of(double v) {
    return Format("%.16g", v);
}

Line& Line::operator<<(Sig s) {
    text += Str_Single(Round_Sig(s.x, s.n));
    return *this;
}

void Pad_To_Zone(std::string& text) {
    const size_t next = (text.size() / 14 + 1) * 14;
    text.append(next - text.size(), ' ');
}

Line& Line::Zone() {
    Pad_To_Zone(text);
    return *this;
}

std::string Mask_Number(double v, bool single, int width, int decimals) {
    if (!std::isfinite(v)) return Fit_Field(Non_Finite_Text(v), width);
    Decimal d = Reduce(v, single ? 7 : 16);
    return Fit_Field(Fixed_Text(d, decimals), width);
}

std::string Mask_Row(std::string_view mask, std::initializer_list<Mask_Item> items) {
    std::string row;
    std::string literal;  // literal characters waiting for the next placeholder or the end
    auto item = items.begin();
    bool any_placeholder = false;
    do {
        for (size_t i = 0; i < mask.size();) {
            const char c = mask[i];
            if (c == '&' || c == '#') {
                any_placeholder = true;
                size_t j = i + 1;
                int decimals = -1;
                if (c == '#') {
                    while (j < mask.size()) {
                        if (mask[j] == '#') {
                            if (decimals >= 0) ++decimals;
                            ++j;
                        } else if (mask[j] == '.' && decimals < 0 && j + 1 < mask.size() &&
                                   mask[j + 1] == '#') {
                            decimals = 0;
                            ++j;
                        } else {
                            break;
                        }
                    }
                }
                row += literal;
                literal.clear();
                if (item == items.end()) return row;
                row += c == '&' ? Text_Of_Item(*item) : Field_Of(*item, static_cast<int>(j - i), decimals);
                ++item;
                i = j;
            } else {
                literal += c;
                ++i;
            }
        }
        row += literal;
        literal.clear();
    } while (any_placeholder && item != items.end());
    return row;
}

}  // namespace zov::support
