// Lines of the results file: every writer of a calculation's document writes to the file that
// is open under run::Run.Fnum_Out, one line at a time (LF added). A number that is not open
// takes nothing, as every write by number.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"

namespace zov::xml {

inline void Put(std::string_view text) {
    platform::File_Line(run::Run.Fnum_Out, text);
}
inline void Put(const support::Line& line) {
    Put(line.str());
}
// Text without a line end (a line that later items continue).
inline void Put_Part(std::string_view text) {
    platform::File_Write(run::Run.Fnum_Out, text);
}
// A line of n dashes, the frame of the section titles.
void Put_Dashes(int n);
// A section title framed by two lines of n dashes.
void Put_Title(int n, std::string_view title);

// A run of values written a fixed number to a line: after every `per_line`-th value the line
// is ended by writing one more " "; End() ends the last, partial line the same way (a line
// holding one blank when the count is a multiple of `per_line`).
struct Value_Lines {
    explicit Value_Lines(int64_t per_line) : per(per_line) {}
    void Add(std::string_view value);
    void End();

    support::Line row;
    int64_t count = 0;
    int64_t per;
};

// The pass that writes uncertainties and matrices: the nominal calculation of an uncertainty
// run. Every other pass (each perturbed set, every run without the analysis) writes the same
// elements without them.
inline bool Uncertainty_Pass() {
    return run::Run.Err_Analysis && !run::Run.Perturbed_Run;
}
// The pass of the second system of a pair.
inline bool Second_Of_Pair() {
    return run::Run.Two_Systems && run::Run.I_Sys_Pair == 2;
}
// A ratio whose denominator is 0 is 0: no "nan" or "inf" reaches the results file.
inline double Ratio(double num, double den) {
    return den != 0.0 ? num / den : 0.0;
}

}  // namespace zov::xml
