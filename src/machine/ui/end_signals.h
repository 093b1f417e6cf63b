// The ends of the process, and the crosshead's stop before each of them.
//
// Every signal whose default action ends the program is caught, from the
// start of main() on (InstallEndSignals):
//   - SIGPIPE and SIGXFSZ are ignored: a write to a pipe or socket whose
//     reader went away, or past the file-size limit, fails with its error
//     (EPIPE, EFBIG) and is told as any failed write.
//   - SIGTSTP, SIGTTIN and SIGTTOU (Ctrl+Z in the terminal, a job put in
//     the background that reads or writes its terminal) are ignored: the
//     program is never suspended, with the crosshead moving and nothing
//     watching it.
//   - SIGTERM, SIGHUP, SIGINT (a logout, the end of the session, `kill`,
//     Ctrl+C), SIGUSR1, SIGUSR2, SIGALRM, SIGPROF, SIGVTALRM, SIGIO, SIGPWR,
//     SIGSTKFLT and the real-time signals end the program in order while an
//     EndSignals object lives: the handler writes the armed stop at once, as
//     the last stop below (the main thread may be held up, in a slow save or
//     a hung printer driver), then wakes the event loop, where the program
//     ends as File > Exit does, without questions (the stop first, then the
//     files). The program makes that object once it holds its lock.
//     Signal 32, which the C library keeps for itself (it refuses a handler
//     through sigaction) but sets nothing for unless a thread is cancelled,
//     is caught through the system call, as a real-time signal. Signal 33
//     keeps the C library's handler, which a 33 from outside does not end;
//     the library sets it with the process's second thread (the display
//     connection's, before the program installs its handlers), and in a
//     process that has had none yet 33 is caught as 32 until then.
//   - The signals of a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
//     SIGQUIT, SIGSYS, SIGXCPU, SIGTRAP), and the signals above while no
//     EndSignals object lives or its pipe could not be made, take the last
//     stop: the handler writes the armed stop's bytes straight to the
//     indicator's port and lets the signal take the action it had before
//     (by default the end of the program).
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
// thread, so that the handlers do nothing but write(2). The bytes go out at
// most once. Disarming waits for a handler already writing them (a crash on
// another thread), so that the port's descriptor, once closed and given to
// the next file opened, is never written to.
//
// Nothing can be written when the process is killed outright (kill -9) or
// the power goes: the next start sends the stop right after it has opened
// its port, the last stop armed from the opening until the stop has gone
// out (SerialLink::AssumeCrossheadMoving).
#pragma once

#include <QObject>

#include <functional>
#include <string_view>
#include <vector>

class QSocketNotifier;

namespace qirel {

// Installs the handlers of the end signals and of exit() (once; later calls
// do nothing). The program calls it at the start of main().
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
// How many times a handler has taken an armed stop to write it: a stop
// armed when this read n and this reads more now has gone out (or is going
// out) behind the event thread's back.
unsigned LastStopsWritten();

// The orderly end: while it lives, the orderly end signals call `end` on
// the event loop (each time one comes). One such object at a time. When
// the pipe that wakes the event loop cannot be made, they take the last
// stop instead, and the history says why.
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
