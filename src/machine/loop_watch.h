// The watch on the program's own event loop, as the signal thread keeps it
// between its wake-ups (machine/ui/end_signals.h): the event loop beats ten
// times a second while it runs; when it has gone without a beat for as long
// as the indicator's silence watch waits, the program cannot watch the
// machine (the event thread held up in a hung file system, or busy in a long
// computation), and the crosshead is to be stopped from outside the loop.
//
// Only the time the watch itself saw pass in timely wake-ups counts, less
// the time the event thread spent waiting for a processor: a wake-up that
// comes late (the whole process went without the processor for a while)
// starts the count again, and an event thread that was ready to run but
// given no processor (a busy computer) was not held up. So a program merely
// short of processor time is never taken for a held-up one; an event thread
// blocked in a system call (a hung file system) or busy in a long
// computation is.
#pragma once

#include <algorithm>

#include "machine/reading_watch.h"

namespace qirel {

class LoopWatch {
public:
    // How long the loop may go without a beat.
    static constexpr double kLimitSeconds = ReadingWatch::kShortestWaitSeconds;
    // How often the watch means to wake, and how long after the wake-up
    // before one comes late: its tick and 150 ms more.
    static constexpr double kTickSeconds = 0.1;
    static constexpr double kLateWakeSeconds = 0.25;

    // A wake-up `sinceLast` seconds after the one before, in which the
    // event thread waited `waited` seconds for a processor, with the watch
    // `on` or off and the loop's count of beats `beats`: true once the loop
    // has gone without a beat for kLimitSeconds of timely wake-ups (less the
    // waits), and at every wake-up after until it beats again. Off, a beat
    // or a late wake-up starts the count again.
    bool Wake(double sinceLast, double waited, bool on, unsigned beats) {
        if (!on || !on_ || beats != beats_ || !(sinceLast >= 0.0 && sinceLast <= kLateWakeSeconds)) {
            on_ = on;
            beats_ = beats;
            unbeaten_ = 0.0;
            return false;
        }
        const double held = sinceLast - std::max(0.0, waited);
        if (held > 0.0) unbeaten_ += held;
        return unbeaten_ >= kLimitSeconds;
    }

private:
    bool on_ = false;
    unsigned beats_ = 0;       // the loop's beats when the count began
    double unbeaten_ = 0.0;    // seconds of timely wake-ups since then
};

}  // namespace qirel
