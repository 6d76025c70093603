// The analyzer block of a dump file: the lines that name one analyzer, repeat its title, axis
// labels, bin width and plot style from the analyzer table, and list the part of its spectrum
// that holds data, for the outside plotting program.
//
// A block is, line by line (each ended by LF):
//   C: Written on dd.mm.yyyy, hh:mm:ss          (local time, read once per block)
//   C: Calculation performed with ZOV<Version>
//   S: ANALYZER(<name, trimmed>)
//   S: TITLE(<Title_text, trimmed>)
//   S: COMMENT(<Dump_Comment, as it is>)
//   S: COMMENT(<comment, as it is>)
//   C: Y_{i}(X_{i}) contains the spectrum between X_{i} and X_{i+1}, when X continuous.
//   X: <X_label, trimmed>
//   Y: <Y_label, trimmed>
//   A: (X = <lo Ax_by> TO <hi Ax_by> BY <Ax_by>) Y,<Style, trimmed>
//   the values lo..hi, comma-separated, in lines of at least 128 characters but the last
//   " "
// The record is the one Analyzer_index gives for the name (record 0 with its defaults when
// none matches); Ax_by is the bin width of its axis 1. Numbers are the "%.7g" text of singles
// (products formed in single precision). The block is written in one piece to the dump file
// analyzers::Dump.Fnum_Dump; a spectrum is only read within its bounds (0 outside).
#pragma once

#include <string_view>

#include "support/bounded_array.h"

namespace zov::output {

// Block of a spectrum of doubles (each value rounded to single before it is written). The range
// is cut to the part that holds data, with L and U the bounds of the spectrum:
//   1. hi = nearest integer to Min_S(L + 10, U), lo = nearest integer to Max_S(L, U - 10);
//   2. hi = the last element from U down to L + 1 that is not zero (NaN counts, -0 does not);
//   3. lo = the first element from L up to U - 1 that is not zero;
//   4. hi = U when hi > 0.8 U; 5. lo = L when lo < L + 0.1 (U - L) (both in double);
//   6. lo = L, hi = L + 1 when lo > hi.
void Dump_analyzer_D(const support::Bounded_array<double>& spectrum, std::string_view name,
                     std::string_view comment);

// Block of a spectrum of singles: hi as in steps 1 and 2 with the start value
// Min_S(10, U), lo always L, none of the rules 4 to 6; the axis starts at L Ax_by.
void Dump_analyzer_S(const support::Bounded_array<float>& spectrum, std::string_view name,
                     std::string_view comment);

}  // namespace zov::output
