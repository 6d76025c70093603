// Runs a piece of the program that must stop it with exit status 1, for the tests that check
// its stop messages.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/stops.h"

namespace zov_test {

// Runs f and returns the console text when it stops the program with exit status 1; a test
// failure (and "") when it does not stop.
template <class F>
std::string Stop_Output(F f) {
    try {
        f();
    } catch (const zov::platform::Program_Stop& s) {
        EXPECT_EQ(s.exit_status, 1);
        return zov::platform::Console_Captured();
    }
    ADD_FAILURE() << "no stop; console:\n" << zov::platform::Console_Captured();
    return "";
}

}  // namespace zov_test
