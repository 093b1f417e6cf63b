// A clock for the watch on the thread that watches the machine
// (machine/ui/end_signals.h) that moves only when the test moves it: the
// watch then counts only the time the test lets pass, so that a thread the
// test holds is found held up, and a thread that runs is never taken for
// held up because a busy computer gave it no processor for a while.
#pragma once

#include <QThread>

#include <atomic>

#include "machine/ui/end_signals.h"

namespace qirel::test {

class HandWatchClock {
public:
    HandWatchClock() {
        Seconds().store(0.0);
        SetLoopWatchClock(&Read);
    }
    ~HandWatchClock() { SetLoopWatchClock(nullptr); }
    HandWatchClock(const HandWatchClock&) = delete;
    HandWatchClock& operator=(const HandWatchClock&) = delete;

    // Lets one tick of the watch pass (0.1 s), with a pause after it in
    // which the watch may wake (whether it does changes nothing but how
    // soon it sees the time).
    void Tick() {
        Seconds().store(Seconds().load() + kTickSeconds);
        QThread::msleep(15);
    }
    // Lets `seconds` pass, tick by tick.
    void Pass(double seconds) {
        for (double passed = 0.0; passed + 1e-9 < seconds; passed += kTickSeconds) Tick();
    }
    double Now() const { return Seconds().load(); }

    static constexpr double kTickSeconds = 0.1;

private:
    static std::atomic<double>& Seconds() {
        static std::atomic<double> seconds{0.0};
        return seconds;
    }
    static double Read() { return Seconds().load(); }
};

}  // namespace qirel::test
