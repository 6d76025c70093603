/*
 * Prints the last message, if there is one, before the throw starts unwinding.
 */
#include "platform/stops.h"

#include "platform/console.h"

namespace zov::platform {

void Stop_Program(int exit_status, const std::string& text) {
    if (!text.empty()) platform::Console_Line(text);
    throw Program_Stop{exit_status, text};
}

}  // namespace zov::platform
