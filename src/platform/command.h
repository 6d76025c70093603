// The command interpreter: runs one command line with /bin/sh and waits for it.
#pragma once

#include <string>

namespace zov::platform {

// Runs `line` as `/bin/sh -c line` and waits for it to end. Returns its exit status
// (0..255), 128 + the signal number when it was killed by a signal, and -1 when the
// shell could not be started. Standard output is flushed first so the texts stay in order.
int Run_Command(const std::string& line);

}  // namespace zov::platform
