// A pseudo-terminal for a test to stand in for a serial port.
#pragma once

namespace qirel::sim {

// A serial port is locked with a UUCP lock file named after its device
// ("LCK..pts_3" for /dev/pts/3). A program closes its port before it removes
// that file, and in between the kernel may hand the same terminal to the
// next one who asks: with tests side by side, the next test's program would
// then be refused its port. Terminals whose name is locked are passed over
// (held open meanwhile, so that they are not handed out again).
//
// The master side of a fresh terminal, granted and unlocked (ptsname() gives
// its path), or -1 with errno set.
int OpenFreeTerminal();

}  // namespace qirel::sim
