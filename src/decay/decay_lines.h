// Lines of the decay work in the results file: every line goes to the file open under
// run::Run.Fnum_Out (a number that is not open takes nothing, as every write by number).
#pragma once

#include <string_view>

#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"

namespace zov::decay {

inline void Out(std::string_view text) {
    platform::File_Line(run::Run.Fnum_Out, text);
}
inline void Out(const support::Line& line) {
    Out(line.str());
}

}  // namespace zov::decay
