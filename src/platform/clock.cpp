/*
 * Reads the wall clock, formats a time in the local zone and suspends the calling thread;
 * Local_Date_Time chains the first two.
 */
#include "platform/clock.h"

#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace zov::platform {

double Clock_Seconds() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string Local_Date_Time_Of(double epoch_seconds) {
    // NaN, infinite and huge values become the epoch, since casting a double that time_t cannot
    // hold is undefined.
    if (!std::isfinite(epoch_seconds) || std::fabs(epoch_seconds) > 1e15) epoch_seconds = 0;
    // Floor puts -0.5 in second -1, where truncation would give 0.
    const time_t t = static_cast<time_t>(std::floor(epoch_seconds));
    tm local{};
    if (!localtime_r(&t, &local)) return "00.00.0000, 00:00:00";
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d, %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string Local_Date_Time() { return Local_Date_Time_Of(Clock_Seconds()); }

void Sleep_Seconds(double seconds) {
    if (!(seconds > 0)) return;
    if (seconds > 1e6) seconds = 1e6;
    timespec want{};
    want.tv_sec = static_cast<time_t>(seconds);
    // For 2.25 s this leaves 250000000 ns beside the 2 whole seconds.
    want.tv_nsec = static_cast<long>((seconds - static_cast<double>(want.tv_sec)) * 1e9);
    timespec left{};
    while (nanosleep(&want, &left) != 0 && errno == EINTR) want = left;
}

}  // namespace zov::platform
