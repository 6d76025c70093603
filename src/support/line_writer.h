// The line writer: every number that goes into a console line or a file line is formed here.
//
// Plain number forms (numbers written without a mask):
//   integer "% lld", single "%.7g", double "%.16g": one leading blank when the number is not
//   negative, a trailing "." removed. NaN and infinities are written as the C library writes
//   them with these forms: " nan" ("-nan" with the sign bit set), " inf", "-inf".
// Lines are built from items: `<<` appends an item directly (the ';' join), Zone() pads with
// blanks to the next column that is a multiple of 14, at least one blank (the ',' join).
// Masks: a run of '#' with at most one '.' inside is a number field, '&' takes a text whole.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zov::support {

// Plain forms with the leading blank for non-negative numbers.
std::string Str_Int(int64_t v);
std::string Str_Single(float v);
std::string Str_Double(double v);

// Forms for numbers inside texts (file names, labels, messages): no leading blank.
std::string Text_Of(int64_t v);
std::string Text_Of(float v);
std::string Text_Of(double v);
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string Text_Of(T v) {
    return Text_Of(static_cast<int64_t>(v));
}

// A single-precision item first rounded to n significant digits (Round_Sig), then written
// in the single form: Line() << Sig(x, 4).
struct Sig {
    float x;
    int64_t n;
};

// One line of output, built item by item.
struct Line {
    Line() = default;
    explicit Line(std::string_view start) : text(start) {}

    Line& operator<<(std::string_view s) {
        text += s;
        return *this;
    }
    Line& operator<<(const char* s) { return *this << std::string_view(s); }
    Line& operator<<(const std::string& s) { return *this << std::string_view(s); }
    Line& operator<<(char c) {
        text += c;
        return *this;
    }
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    Line& operator<<(T v) {
        text += Str_Int(static_cast<int64_t>(v));
        return *this;
    }
    Line& operator<<(float v) {
        text += Str_Single(v);
        return *this;
    }
    Line& operator<<(double v) {
        text += Str_Double(v);
        return *this;
    }
    Line& operator<<(Sig s);

    // Pads with blanks to the next multiple of 14 columns (counted from 0), at least one blank.
    Line& Zone();

    const std::string& str() const { return text; }

    std::string text;
};

// The text padded to the next 14-column zone, as Line::Zone does.
void Pad_To_Zone(std::string& text);

// One item of a mask row: a number (integer, single or double) or a text.
struct Mask_Item {
    enum class Kind { Integer, Single, Double, Text };
    Kind kind;
    int64_t i = 0;
    double d = 0;
    std::string_view s;

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Mask_Item(T v) : kind(Kind::Integer), i(static_cast<int64_t>(v)) {}
    Mask_Item(float v) : kind(Kind::Single), d(v) {}
    Mask_Item(double v) : kind(Kind::Double), d(v) {}
    Mask_Item(std::string_view v) : kind(Kind::Text), s(v) {}
    Mask_Item(const char* v) : kind(Kind::Text), s(v) {}
    Mask_Item(const std::string& v) : kind(Kind::Text), s(v) {}
};

// Applies the items in order to the placeholders of the mask and returns the row (no line
// end). A number field is a run of '#' with at most one '.' inside; its width is the run's
// length, its decimals the '#' after the '.'. The value is reduced to 16 significant digits
// (7 for a single, integers are exact), rounded half away from zero to the field's decimals
// and right-aligned with leading blanks; a value too wide for its field is written whole
// with a leading "%". '&' takes a text item whole. Every other character is copied; the
// characters after the last placeholder end the row. When the items run out the row ends
// before the next placeholder; when placeholders run out the mask is used again from its start.
// NaN and infinities fill a number field as "nan", "-nan", "inf", "-inf".
std::string Mask_Row(std::string_view mask, std::initializer_list<Mask_Item> items);

// One number in a number field of `width` characters with `decimals` decimals
// (decimals < 0: no decimal point), as Mask_Row writes it.
std::string Mask_Number(double v, bool single, int width, int decimals);

}  // namespace zov::support
