/*
 * Turns one spectrum into a text block for the dump file in two steps: a range function picks the
 * indices worth listing, then Write_Block adds the header lines from the analyzer table and prints
 * the values. Spectra of doubles are trimmed at both ends by Range_D, spectra of singles only at
 * the upper end by Range_S. The block is gathered in one string and written once.
 */
#include "output/dump_block.h"

#include <cstdint>
#include <string>

#include "analyzers/analyzer_table.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"

namespace zov::output {

namespace {

using analyzers::Trim_Field;
using support::Text_Of;

// Both ends are inclusive. The two range functions set axis_from equal to lo, so the first listed
// value belongs to the start of the axis.
struct Block_Range {
    int64_t lo;
    int64_t hi;
    int64_t axis_from;  // index whose product with the bin width starts the axis line
};

// The element at i, 0 outside the bounds (an erased spectrum reads as zeros).
template <class T>
T Element(const support::Bounded_array<T>& a, int64_t i) {
    return a.In_Bounds(i) ? a(i) : T{};
}

// Not zero: NaN counts as data, -0 does not.
template <class T>
bool Holds_Data(const support::Bounded_array<T>& a, int64_t i) {
    return !(Element(a, i) == T{});
}

// Last element from U down to L + 1 that holds data; `start` when none does.
template <class T>
int64_t Last_With_Data(const support::Bounded_array<T>& a, int64_t L, int64_t U, int64_t start) {
    for (int64_t i = U; i >= L + 1; --i) {
        if (Holds_Data(a, i)) return i;
    }
    return start;
}

// For L = 0, U = 200 and data in 60..170, the scans give hi = 170 and lo = 60; 170 exceeds 160, so
// hi becomes 200, while 60 is not below 20, so lo stays. With no data the start values hi = 10 and
// lo = 190 survive, cross, and collapse to 0..1. The start values also matter for a single filled
// element at an end: data only at 200 gives 190..200.
Block_Range Range_D(const support::Bounded_array<double>& a) {
    const int64_t L = a.LBound(1);
    const int64_t U = a.UBound(1);
    const float Lf = static_cast<float>(L);
    const float Uf = static_cast<float>(U);
    int64_t hi = support::CINT(support::Min_S(Lf + 10.0f, Uf));
    int64_t lo = support::CINT(support::Max_S(Lf, Uf - 10.0f));
    hi = Last_With_Data(a, L, U, hi);
    for (int64_t i = L; i <= U - 1; ++i) {
        if (Holds_Data(a, i)) {
            lo = i;
            break;
        }
    }
    if (static_cast<double>(hi) > 0.8 * static_cast<double>(U)) hi = U;
    if (static_cast<double>(lo) < static_cast<double>(L) + 0.1 * static_cast<double>(U - L)) lo = L;
    if (lo > hi) {
        lo = L;
        hi = L + 1;
    }
    return {lo, hi, lo};
}

// The start value is an index, not an offset from L: an all-zero spectrum over 0..200 is listed as
// 0..10. The scan stops at L + 1, so data only at L gives the same result.
Block_Range Range_S(const support::Bounded_array<float>& a) {
    const int64_t L = a.LBound(1);
    const int64_t U = a.UBound(1);
    const int64_t start = support::CINT(support::Min_S(10.0f, static_cast<float>(U)));
    return {L, Last_With_Data(a, L, U, start), L};
}

template <class T>
void Write_Block(const support::Bounded_array<T>& a, const Block_Range& r, std::string_view name,
                 std::string_view comment) {
    const analyzers::Analyzer_Rec& rec =
        analyzers::Table.Analyzers[static_cast<size_t>(analyzers::Analyzer_index(name))];
    const float by = rec.Axis[1].Ax_by;
    const int64_t U = a.UBound(1);

    std::string block;
    block.reserve(1024);
    auto line = [&block](std::string_view text) {
        block += text;
        block += '\n';
    };
    line("C: Written on " + platform::Local_Date_Time());
    line("C: Calculation performed with ZOV" + run::Run.Version);
    line("S: ANALYZER(" + Trim_Field(name) + ")");
    line("S: TITLE(" + Trim_Field(rec.Title_text) + ")");
    line("S: COMMENT(" + analyzers::Dump.Dump_Comment + ")");
    line("S: COMMENT(" + std::string(comment) + ")");
    line("C: Y_{i}(X_{i}) contains the spectrum between X_{i} and X_{i+1}, when X continuous.");
    line("X: " + Trim_Field(rec.X_label));
    line("Y: " + Trim_Field(rec.Y_label));
    // With lo = 60, hi = 200 and a bin width of 0.5 the axis runs from 30 to 100 by 0.5.
    line("A: (X = " + Text_Of(static_cast<float>(r.axis_from) * by) + " TO " +
         Text_Of(static_cast<float>(r.hi) * by) + " BY " + Text_Of(by) + ") Y," + Trim_Field(rec.Style));

    // Value lines: the first value is always followed by a comma, the others when below U;
    // a line goes out once it is longer than 127 characters.
    std::string values = Text_Of(static_cast<float>(Element(a, r.lo))) + ",";
    for (int64_t i = r.lo + 1; i <= r.hi; ++i) {
        values += Text_Of(static_cast<float>(Element(a, i)));
        // The test is against U, not r.hi, so a list cut off below U ends with a comma.
        if (i < U) values += ',';
        // The length is checked after a whole value has been added, so a number is never split
        // between lines.
        if (values.size() > 127) {
            line(values);
            values.clear();
        }
    }
    // When the last value has just filled a line, values is empty here and no blank line is added.
    if (!values.empty()) line(values);
    line(" ");
    platform::File_Write(analyzers::Dump.Fnum_Dump, block);
}

}  // namespace

void Dump_analyzer_D(const support::Bounded_array<double>& spectrum, std::string_view name,
                     std::string_view comment) {
    Write_Block(spectrum, Range_D(spectrum), name, comment);
}

void Dump_analyzer_S(const support::Bounded_array<float>& spectrum, std::string_view name,
                     std::string_view comment) {
    Write_Block(spectrum, Range_S(spectrum), name, comment);
}

}  // namespace zov::output
