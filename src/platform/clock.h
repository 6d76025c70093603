// The clock: wall-clock seconds and the local date and time.
#pragma once

#include <string>

namespace zov::platform {

// Seconds since the epoch (1970-01-01 00:00 UTC), with sub-second resolution.
double Clock_Seconds();

// The local date and time now, as "dd.mm.yyyy, hh:mm:ss".
std::string Local_Date_Time();

// The same for a given time in seconds since the epoch (fractions are dropped).
std::string Local_Date_Time_Of(double epoch_seconds);

// Sleeps for the given time; nothing for 0, a negative value or NaN.
void Sleep_Seconds(double seconds);

}  // namespace zov::platform
