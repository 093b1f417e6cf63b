// The last stop: when the program ends without its shutdown while the
// crosshead may move, the bytes of the stop the Stop button sends are
// written straight to the indicator's open port.
//
// Two ends skip the shutdown: a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGQUIT, SIGSYS, SIGXCPU, SIGTRAP: every signal whose default
// action ends the program with a core file, but SIGXFSZ, which the program
// ignores) and an exit() called past the window's end (Qt ends the program
// with exit(1) when its display goes away: a remote session dropped, the
// display server gone, xkill). A handler of the crash signals writes the
// bytes and then lets the signal take the action it had before (by default
// the end of the program with a core file); a signal the program was
// started with ignored, which does not end it, stays ignored and writes
// nothing. A handler of exit() writes them at the exit. The serial link
// keeps the stop armed exactly while its port is open and either the last
// order the indicator took may have left the crosshead moving
// (CommLink::bCrossheadMayMove) or the port control still holds bytes it
// has not given to the device (a stop among them would die with the
// program), and makes the bytes when it arms it, on the event thread, so
// that the handlers do nothing but write(2). The bytes go out at most once.
//
// Nothing can be written when the process is killed outright (kill -9) or
// the power goes: the next start sends the stop right after it has opened
// its port, the last stop armed from the opening until the stop has gone
// out (SerialLink::AssumeCrossheadMoving).
#pragma once

#include <string_view>

namespace qirel {

// Installs the handlers of the crash signals and of exit() (once; later
// calls do nothing). The program calls it before its window is made.
void InstallLastStop();

// From now on the handlers write `stop` to the open port `fd`. A stop longer
// than the handlers keep (64 bytes) is not armed.
void ArmLastStop(int fd, std::string_view stop);
// Nothing more is written to `fd` (a stop armed for another port stays).
void DisarmLastStop(int fd);
// The port the stop is armed for, or -1.
int LastStopPort();

// What a handler does: writes the armed stop once and disarms it.
// Async-signal-safe.
void WriteLastStop() noexcept;

}  // namespace qirel
