#include "core/pc_time.h"

#include <chrono>

namespace qirel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kClockFrequency =
    static_cast<double>(Clock::period::den) / static_cast<double>(Clock::period::num);

// The count at the last restart. Global because the stopwatch is the
// program's one clock, like the system clock it reads: the link, the
// recording and the test windows all read the same one, which start-up
// restarts once.
Clock::rep nStartCount = 0;

}  // namespace

// The frequency is a constant of the clock: there is nothing to read.
void InitStopwatch() {}

double ReadStopwatch(std::int16_t mode) {
    const Clock::rep now = Clock::now().time_since_epoch().count();
    if (mode == 0) {
        nStartCount = now;
        return 0;
    }
    return static_cast<double>(now - nStartCount) / kClockFrequency;
}

double ConvertCounterToDouble(std::int32_t low, std::int32_t high) {
    const double lo = static_cast<double>(static_cast<std::uint32_t>(low));
    const double hi = static_cast<double>(static_cast<std::uint32_t>(high));
    return lo + hi * 4294967296.0;
}

}  // namespace qirel
