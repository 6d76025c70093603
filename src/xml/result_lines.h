// Lines of the results file: every writer of a calculation's document writes to the file that
// is open under run::Run.Fnum_Out, one line at a time (LF added). A number that is not open
// takes nothing, as every write by number.
#pragma once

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

}  // namespace zov::xml
