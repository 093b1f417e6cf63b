#include "mainwindow/ui/end_signals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "core/history.h"
#include "mainwindow/ui/frm_main.h"

namespace qirel {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The write end of the pipe the handler wakes the event loop with: a signal
// handler is given nothing but the signal, so it can only reach it here.
volatile std::sig_atomic_t gWriteFd = -1;

extern "C" void OnEndSignal(int sig) {
    const int saved = errno;
    const char c = static_cast<char>(sig);
    if (gWriteFd >= 0) {
        const ssize_t n = ::write(gWriteFd, &c, 1);
        (void)n;
    }
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(FrmMain& window) : window_(window) {
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe the handlers could not reach the event loop: the
        // signals keep their default action. The history is told once the
        // event loop runs, when the start-up has begun it in its folder.
        const std::string line = std::string("End Signals Not Caught: ") + std::strerror(errno);
        QTimer::singleShot(0, this, [line] { WriteHistory(line); });
        return;
    }
    fds_[0] = fds[0];
    fds_[1] = fds[1];
    gWriteFd = fds_[1];
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Arrived(); });
    struct sigaction sa {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals) ::sigaction(sig, &sa, nullptr);
}

EndSignals::~EndSignals() {
    for (int sig : kSignals) std::signal(sig, SIG_DFL);
    gWriteFd = -1;
    delete notifier_;
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
}

void EndSignals::Arrived() {
    char buf[16];
    while (::read(fds_[0], buf, sizeof buf) > 0) {
    }
    window_.EndWithoutQuestions();
    // Inside a dialog's or a box's own loop the code that opened it would go
    // on after it, and so would a start-up still under way (its boxes run the
    // only loop there is yet): the program ends here instead, its work being
    // done.
    const bool nested = QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
                        QThread::currentThread()->loopLevel() != 1;
    if (nested || !window_.Loaded()) std::_Exit(0);
    window_.close();
    QCoreApplication::exit(0);
}

}  // namespace qirel
