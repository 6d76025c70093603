// Text and console utilities: yes/no answers, the count and split of a line of separated
// fields, tabulators to blanks, the wait of a cooperating process for its time slot, and
// the small text helpers (text to number, trimming, upper case).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "support/bounded_array.h"

namespace zov::support {

// ---- time-slot state of cooperating processes (program run) ----
struct Timing_State {
    double T_start = 0.0;  // start of the slot cycle, seconds since the epoch (double)
};
inline Timing_State Timing;

// 1 for yes, 0 for no. An empty answer takes the default ("YES" -> 1, anything else 0).
// The first answer also accepts "1" and "0"; then "Enter YES or NO: " is asked up to five
// times. After five invalid answers: "Program is terminated." and a stop with exit status 1.
// At end of console input the question stops the program with "<S> End of input." (exit 1).
int64_t Yes_No_Answer(std::string answer, std::string default_answer);

// Number of fields of text separated by sep (0 for an empty or blank text).
int64_t CC_count(std::string_view text, std::string_view sep);

// Splits text at sep into COut(1), COut(2), ...; count is the number of fields stored.
// A field list too small for the text gets "<E> Dimension of COut too small in CC_cut(...)"
// once per surplus field, and the surplus fields overwrite the last element.
// An empty separator gives the whole trimmed text as one field.
void CC_cut(std::string_view text, std::string_view sep, Bounded_array<std::string>& COut,
            int64_t& count);

// A copy of text with every tabulator replaced by one blank.
std::string Tabs_to_blanks(std::string_view text);

// Waits (10 ms steps) until the 0.1-s slot of the clock since Timing.T_start, taken modulo
// N + 1, equals the process number I. Returns at once when N < 1, I lies outside 0..N, or
// the clock difference is not a finite number.
void Wait_for_time_slot(int64_t I, int64_t N);

// Text to number: the longest leading part (after leading blanks and tabulators) that reads
// as a number: optional sign, digits with at most one decimal point, optional exponent;
// 0 when the text begins with no number.
double Val(std::string_view text);

// Blanks removed at both ends / at the left / at the right.
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);
// Upper case (ASCII letters).
std::string Upper(std::string_view text);

}  // namespace zov::support
