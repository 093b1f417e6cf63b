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

// While at least one lives, the watch counts by the hand clock; the window
// tests' entry point keeps one for the whole program.
class HandWatchClock {
public:
    HandWatchClock() {
        if (Users().fetch_add(1) == 0) SetLoopWatchClock(&Read);
    }
    ~HandWatchClock() {
        if (Users().fetch_sub(1) == 1) SetLoopWatchClock(nullptr);
    }
    HandWatchClock(const HandWatchClock&) = delete;
    HandWatchClock& operator=(const HandWatchClock&) = delete;

    // Lets one tick of the watch pass (0.1 s), with a pause after it in
    // which the watch may wake (whether it does changes nothing but how
    // soon it sees the time).
    static void Tick() {
        Seconds().store(Seconds().load() + kTickSeconds);
        QThread::msleep(15);
    }
    // Lets `seconds` pass, tick by tick.
    static void Pass(double seconds) {
        for (double passed = 0.0; passed + 1e-9 < seconds; passed += kTickSeconds) Tick();
    }
    static double Now() { return Seconds().load(); }

    static constexpr double kTickSeconds = 0.1;

private:
    static std::atomic<double>& Seconds() {
        static std::atomic<double> seconds{0.0};
        return seconds;
    }
    static std::atomic<int>& Users() {
        static std::atomic<int> users{0};
        return users;
    }
    static double Read() { return Seconds().load(); }
};

}  // namespace qirel::test
