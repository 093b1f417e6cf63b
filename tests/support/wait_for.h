// Waiting, in a test that runs the event loop, for something outside the
// test's own code: the simulated indicator, a child process, a timer of the
// program. The wait ends as soon as its condition holds; its bound only keeps
// a broken test from hanging, and is long enough that no busy machine ever
// reaches it. A test never decides its outcome by how far something got
// within a time: what it checks is what the program recorded or showed and
// what the simulator received.
#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <functional>

namespace qirel::test {

// The bound of a wait for something that will happen.
inline constexpr int kPatienceMs = 120000;

// How often a wait looks at its condition when no event comes (a file the
// simulator writes, a child's state): the event loop sleeps in between
// rather than spinning, so a waiting test leaves the processors to the
// others. Each look wakes the process: waiting is most of a window test's
// life, and a look every 5 ms costs a fifth of one every millisecond, while
// a wait ends at most those few milliseconds after its condition came true.
inline constexpr int kLookEveryMs = 5;

// Runs the event loop until `done` holds or `ms` pass; returns `done()`.
// The condition is looked at after every round of events, and at least
// every kLookEveryMs.
inline bool WaitFor(const std::function<bool()>& done, int ms = kPatienceMs) {
    QElapsedTimer t;
    t.start();
    if (!QAbstractEventDispatcher::instance()) {
        // No event loop in this thread: look now and then.
        while (!done() && t.elapsed() < ms) QThread::usleep(200);
        return done();
    }
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.start(kLookEveryMs);
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// Runs the event loop for `ms`: to see that something does NOT happen
// meanwhile (on a busy machine the look is shorter, never wrong).
inline void RunEventsFor(int ms) { WaitFor([] { return false; }, ms); }

}  // namespace qirel::test
