// The text console: the only code that reads standard input or writes standard output.
//
// Two back ends: the real console on stdin/stdout, and a scripted double for tests that
// feeds prepared input lines and captures all output in a string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zov::platform {

// Writes text as it is, without a line end. Output is flushed at every line end, also when
// it goes to a file or a pipe.
void Console_Write(std::string_view text);

// Writes text followed by LF.
void Console_Line(std::string_view text);

// Writes the prompt (no line end, nothing added), then reads one line of input into `answer`
// (the line end, LF or CR LF, removed). Returns false at end of input; `answer` is then empty.
bool Console_Read_Line(std::string_view prompt, std::string& answer);

// Moves the text cursor to row `row` (1 = top), keeping the column. Only on a terminal:
// when standard output is not a terminal (or in the scripted double) nothing is written.
void Console_Set_Row(int row);

// Looks for a pressed key without waiting: the key's character code, 0 when no key waits.
// When standard input is not a terminal there is never a key (0). The scripted double
// returns the keys given to Console_Script_Keys, one per call, then 0.
int Console_Key_Poll();

// Waits for a key: reads one line of input and drops it; returns at once at end of input,
// so that an unattended run never hangs.
void Console_Wait_Key();

// True when standard input is a terminal (always false in the scripted double).
bool Console_Input_Is_Terminal();

// True once the key poll has found that no key can come any more: the terminal of standard
// input has hung up or its input has ended. (Never in the scripted double.)
bool Console_Input_Ended();

// ---- test double
// Switches to the scripted console: input lines are taken from `lines` in order (then end of
// input), output is captured (Console_Captured) and nothing reaches stdout.
void Console_Use_Script(std::vector<std::string> lines);
// Keys that Console_Key_Poll returns in the scripted console, one per call.
void Console_Script_Keys(std::string_view keys);
// All output written since Console_Use_Script (prompts included).
std::string Console_Captured();
// The number of scripted input lines not yet read.
std::size_t Console_Script_Left();
// Back to the real console on stdin/stdout.
void Console_Use_Real();

// ---- state of the console
struct Console_State {
    bool scripted = false;              // the test double is in use
    std::vector<std::string> script;    // scripted input lines
    std::size_t next_line = 0;          // index of the next scripted line
    std::string keys;                   // scripted keys for Console_Key_Poll
    std::size_t next_key = 0;
    std::string captured;               // scripted output
    bool input_ended = false;           // the key poll found the terminal hung up / at its end
};
inline Console_State Console;

}  // namespace zov::platform
