// Non-local exits of the program: stopping the program and abandoning one system.
//
// Nothing below main calls exit(): a stop is a thrown Program_Stop that main (and the tests)
// catch, so every stop can be checked in-process by its exit status and text.
#pragma once

#include <string>

namespace zov::platform {

// Thrown to end the program. `exit_status` is the process exit status main returns
// (0 for a normal end, 1 after an error); `text` is the last message, already written
// to the console by Stop_Program (kept here so tests and main can see it).
struct Program_Stop {
    int exit_status;
    std::string text;
};

// Thrown to give up the current system; the system loop catches it and goes on with the
// next system (batch mode) or returns to the dialog (interactive mode).
struct Abandon_System {};

// Writes `text` as one line to the console when it is not empty, then throws Program_Stop.
[[noreturn]] void Stop_Program(int exit_status, const std::string& text);

}  // namespace zov::platform
