// The ends of the process, and the crosshead's stop before each of them.
//
// Every signal whose default action ends the program is caught, from the
// start of main() on (InstallEndSignals, before any other thread exists):
//   - SIGPIPE and SIGXFSZ are ignored: a write to a pipe or socket whose
//     reader went away, or past the file-size limit, fails with its error
//     (EPIPE, EFBIG) and is told as any failed write.
//   - SIGTSTP, SIGTTIN and SIGTTOU (Ctrl+Z in the terminal, a job put in
//     the background that reads or writes its terminal) are ignored: the
//     program is never suspended, with the crosshead moving and nothing
//     watching it.
//   - SIGTERM, SIGHUP, SIGINT (a logout, the end of the session, `kill`,
//     Ctrl+C), SIGUSR1, SIGUSR2, SIGALRM, SIGPROF, SIGVTALRM, SIGIO, SIGPWR,
//     SIGSTKFLT and the real-time signals, the orderly end signals, are
//     blocked in every thread but one: the signal thread, which does nothing
//     but wait for them and watch the event loop (below), and so is never
//     held up by a file, a folder or a printer. It writes the armed stop at
//     once, as the last stop below, then, while an EndSignals object lives,
//     wakes the event loop, where the program ends as File > Exit does,
//     without questions (the stop first, then the files). The program makes
//     that object once it holds its lock. A thread that does not block one
//     of them (a thread made with a mask of its own; every new thread has
//     32 open, below) may still be given one: its handler writes the armed
//     stop and hands the signal on to the signal thread. One sent to a
//     single thread that blocks it (tgkill) waits for that thread: the event
//     thread takes any such signal at each beat of the event loop and hands
//     it on.
//     Signal 32, which the C library keeps for itself (it refuses a handler
//     through sigaction, and opens it in every new thread) but sets nothing
//     for unless a thread is cancelled, is caught through the system call,
//     as a real-time signal. Signal 33 keeps the C library's handler, which
//     a 33 from outside does not end; the library sets it with the
//     process's first thread besides the main one (the signal thread, made
//     before the handlers are installed), and where it has none at the
//     installation 33 is caught as 32.
//   - The signals of a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
//     SIGQUIT, SIGSYS, SIGXCPU, SIGTRAP) are blocked nowhere: on whatever
//     thread takes one, the handler writes the armed stop's bytes straight
//     to the indicator's port and lets the signal take the action it had
//     before (by default the end of the program). So do the orderly end
//     signals while no EndSignals object lives or its pipe could not be
//     made (the signal thread writes the stop and ends the program by the
//     signal), and, without a signal thread, their handlers.
//   - An exit() past the window's end (Qt calls exit(1) when its display
//     goes away: a remote session dropped, xkill) writes the last stop at
//     the exit.
// A signal the program was started with ignored does not end it and stays
// ignored (but SIGTERM, SIGHUP and SIGINT, which always end it in order, and
// the faults and SIGABRT, which end it even ignored).
//
// The last stop: the serial link keeps the stop armed exactly while its
// port is open and either the last order the indicator took may have left
// the crosshead moving or the port control still holds bytes it has not
// given to the device, and makes the bytes when it arms it, on the event
// thread, so that the handlers and the signal thread do nothing but
// write(2). It arms it the moment an order that may move the crosshead has
// gone out, before anything else (the order's history line included). The
// bytes go out at most once. Disarming waits for a writer already writing
// them (a crash on another thread, the signal thread), so that the port's
// descriptor, once closed and given to the next file opened, is never
// written to.
//
// The watch on the thread that watches the machine (machine/loop_watch.h):
// while the serial link polls (WatchEventLoop), that thread beats ten times
// a second at the tick of a timer of the link's that does nothing else, so
// that it ticks in a dialog's or a box's own loop too (EventLoopBeats). The
// signal thread wakes ten times a second; once the last stop is armed (the
// crosshead may move) it counts, and when the watched thread has not beaten
// for as long as the indicator's silence watch waits (1 s), held up or left
// without a processor by a busy computer, it writes the stop: nothing else
// would watch the limits, the break and the readings meanwhile. A thread
// held up while the crosshead stood (before a Start) counts for nothing. The
// link hears of it once its thread runs again (LoopWatchStops) and tells the
// operator that the computer did not let the program watch the machine.
//
// Nothing can be written when the process is killed outright (kill -9) or
// the power goes: the next start sends the stop first, from the last-stop
// record, before its lock and its files (machine/ui/start_up_stop.h), and
// again right after it has opened its port unless that stop went out to the
// same port, the last stop armed from the opening until the stop has gone
// out (SerialLink::AssumeCrossheadMoving).
#pragma once

#include <QObject>

#include <functional>
#include <string_view>
#include <vector>

class QSocketNotifier;

namespace qirel {

// Installs the handlers of the end signals and of exit(), blocks the
// orderly end signals in the calling thread (and so in every thread it makes
// from now on) and starts the signal thread (once; later calls do nothing).
// The program calls it first in main(), before any other thread exists.
void InstallEndSignals();

// The signals that end the program in order while an EndSignals object
// lives (those of them the program was not started with ignored, and
// SIGTERM, SIGHUP and SIGINT).
std::vector<int> OrderlyEndSignals();

// From now on the handlers write `stop` to the open port `fd`. A stop longer
// than the handlers keep (64 bytes) is not armed.
void ArmLastStop(int fd, std::string_view stop);
// Nothing more is written to `fd` (a stop armed for another port stays);
// returns once no handler writes to it any more.
void DisarmLastStop(int fd);
// The port the stop is armed for, or -1.
int LastStopPort();

// What a handler does: writes the armed stop once and disarms it.
// Async-signal-safe.
void WriteLastStop() noexcept;
// How many times a handler, the signal thread or the event loop's watch has
// taken an armed stop to write it: a stop armed when this read n and this
// reads more now has gone out (or is going out) behind the event thread's
// back.
unsigned LastStopsWritten();

// The event loop's watch (see above): on while at least one caller has it
// on (each WatchEventLoop(true) undone by a WatchEventLoop(false)); the
// signal thread is started when there is none yet.
void WatchEventLoop(bool on);
// The event loop runs: called on the event thread at every tick of a timer
// that does nothing else (and so ticks in a dialog's own loop too). Also takes an orderly end signal
// sent to this thread alone, which it blocks, and hands it on to the signal
// thread.
void EventLoopBeats();
// How many times the watch has found the event loop held up and written the
// armed stop (each also counted by LastStopsWritten).
unsigned LoopWatchStops();
// How long the watched thread may go without a beat while the last stop is
// armed, in seconds.
double LoopWatchLimitSeconds();
// The clock the watch counts by, in seconds (none: the monotonic clock, as
// the program has it). A test gives it a clock it moves by hand, so that
// only the time the test lets pass counts, however busy the computer is.
void SetLoopWatchClock(double (*clock)());

// The orderly end: while it lives, the orderly end signals call `end` on
// the event loop (each time one comes), after the signal thread has written
// the armed stop. One such object at a time. When the pipe that wakes the
// event loop cannot be made, they take the last stop instead, and the
// history says why.
class EndSignals : public QObject {
public:
    explicit EndSignals(std::function<void()> end);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The signals wake the event loop.
    bool Orderly() const { return notifier_ != nullptr; }

private:
    void Arrived();

    std::function<void()> end_;
    QSocketNotifier* notifier_ = nullptr;
    int fds_[2] = {-1, -1};
};

}  // namespace qirel
