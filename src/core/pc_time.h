// The stopwatch: seconds on the monotonic high-resolution clock. Start-up
// calls InitStopwatch and then ReadStopwatch(0) once; every other caller
// passes 1 and forms its intervals as differences.
#pragma once

#include <cstdint>

namespace qirel {

// Reads the clock's frequency (counts per second). The stopwatch also works
// before this call: the frequency is known from the start.
void InitStopwatch();

// mode 0: restarts the stopwatch and returns 0; any other mode: the seconds
// since the last restart (since the clock's origin before the first one).
double ReadStopwatch(std::int16_t mode);

// A 64-bit counter value given as two 32-bit halves, each taken unsigned:
// low + high × 4294967296.
double ConvertCounterToDouble(std::int32_t low, std::int32_t high);

}  // namespace qirel
