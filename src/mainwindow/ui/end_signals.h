// SIGTERM, SIGHUP and SIGINT (a desktop logout, the end of the session,
// `kill`, Ctrl+C in the terminal) end the program as File > Exit does, but
// without questions: a running test stops as Stop stops it, the queued
// commands go out and a crosshead that may still move gets the stop; then
// the test's points are kept for the next start, the settings are written and
// the port is closed. The program catches them from the moment it holds its
// lock, so that a signal during the start-up (its port message showing) or
// during the end's own question ends it as cleanly.
//
// The signal only wakes the event loop; the work runs there. When the signal
// comes while the operator has a dialog or a message box open, the program
// ends right after that work, without going back into the dialog. When the
// pipe that wakes the event loop cannot be made, the signals keep their
// default action and the history says why.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace qirel {

class FrmMain;

class EndSignals : public QObject {
public:
    // Catches the signals for `window` (one such object at a time).
    explicit EndSignals(FrmMain& window);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    void Arrived();

    FrmMain& window_;
    QSocketNotifier* notifier_ = nullptr;
    int fds_[2] = {-1, -1};
};

}  // namespace qirel
