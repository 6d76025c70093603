// The console dialog of an interactive cycle: the questions that set up one calculation
// (fissioning nucleus, energy option and energy, physics options, uncertainty analysis, a
// second system, statistics, list-mode output and display). It writes the run state.
//
// Reading rules: a prompt is written without line end and one line is read. A text answer is
// the text up to the first comma, blanks removed at both ends. A numeric answer takes its
// numbers from items separated by commas, blanks or tabulators; a missing number reads as 0.
// A numeric item that does not begin with a number, or cannot be held as one, is refused with
// an "<E>" line and the question is asked again. A question that would be asked again and
// again after the console input has ended stops the program with "<S> End of input."
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::shell {

// Runs the whole dialog once (it restarts itself when the user declines an out-of-range
// nucleus). Returns when the last question is answered; stops the program when an
// excitation-energy file is missing or the input ends in a repeated question.
void Run_Dialog();

// ---- reading helpers (also used by the end of a cycle)

// True when the text, after leading blanks and tabulators, begins with a number: optional
// sign, digits with at most one decimal point (at least one digit).
bool Begins_With_Number(std::string_view text);

// The text answer of a line: up to the first comma, blanks removed at both ends.
std::string Text_Item(std::string_view line);

// The numeric items of a line: fields separated by commas, blanks or tabulators (a comma
// with blanks around it is one separator). Empty fields between two commas are kept.
std::vector<std::string> Number_Items(std::string_view line);

}  // namespace zov::shell
