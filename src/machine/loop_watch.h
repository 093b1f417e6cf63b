// The watch on the thread that watches the machine, as the signal thread
// keeps it between its wake-ups (machine/ui/end_signals.h): the watched
// thread beats ten times a second while it runs; when it has gone without a
// beat for as long as the indicator's silence watch waits while the last
// stop is armed (the crosshead may move), nothing watches the machine (the
// thread held up, or not given a processor by a busy computer), and the
// crosshead is to be stopped from outside it.
//
// The count starts when the stop is armed: a thread held up while the
// crosshead stood (a stall just before Start) has left nothing unwatched.
// Every second the watch saw pass counts, a late wake-up of its own too
// (the whole process went without the processor: the machine was not
// watched meanwhile either). Whether the thread was blocked or only given no
// processor does not matter: either way the computer did not let the
// program watch the machine.
#pragma once

#include "machine/reading_watch.h"

namespace qirel {

class LoopWatch {
public:
    // How long the watched thread may go without a beat.
    static constexpr double kLimitSeconds = ReadingWatch::kShortestWaitSeconds;
    // How often the watch means to wake.
    static constexpr double kTickSeconds = 0.1;

    // A wake-up `sinceLast` seconds after the one before, with the watch
    // `on` (someone watches and the last stop is armed) or off and the
    // watched thread's count of beats `beats`: true once the thread has gone
    // without a beat for kLimitSeconds since the watch was last found off or
    // the thread last beat, and at every wake-up after until it beats again.
    // Off, a beat or a clock that went back starts the count again.
    bool Wake(double sinceLast, bool on, unsigned beats) {
        if (!on || !on_ || beats != beats_ || !(sinceLast >= 0.0)) {
            on_ = on;
            beats_ = beats;
            unbeaten_ = 0.0;
            return false;
        }
        unbeaten_ += sinceLast;
        return unbeaten_ >= kLimitSeconds;
    }

private:
    bool on_ = false;
    unsigned beats_ = 0;       // the thread's beats when the count began
    double unbeaten_ = 0.0;    // seconds since then
};

}  // namespace qirel
