#include "machine/ui/last_stop.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace qirel {

namespace {

// Every signal whose default action ends the program with a core file, but
// SIGXFSZ, which the program ignores (IgnoreFileSizeSignal in core/fileio.h).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS, SIGXCPU, SIGTRAP};
constexpr std::size_t kStopCapacity = 64;
// How long a handler waits for a port that takes no bytes at the moment.
constexpr int kPortWaitMs = 100;
constexpr int kPortWaits = 5;

// The bytes and their port. The bytes change only while no port is armed;
// the port is published after them.
char gStop[kStopCapacity];
std::size_t gStopSize = 0;
std::atomic<int> gPort{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handlers read the port without a lock");

// What each crash signal did before the handler was installed.
struct sigaction gEarlier[std::size(kCrashSignals)];
// A stack of its own for the handler, so that a crash of an overflowing
// stack still reaches it.
alignas(16) char gHandlerStack[64 * 1024];
bool gInstalled = false;

// Whether the signal is a fault of the running code, which happens again
// when the faulting instruction runs again. Every other signal comes once:
// sent (kill, raise, abort), or from the kernel for the terminal's quit key,
// a CPU time limit, a breakpoint or a refused system call, after which the
// program would go on.
bool FaultRecurs(int sig, const siginfo_t* info) {
    if (!info || info->si_code <= 0) return false;
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
}

// Whether an ignored signal still ends the program: abort() ends it
// whatever SIGABRT does, and the kernel takes a fault's signal by its
// default action when it is ignored.
bool EndsEvenIgnored(int sig) {
    return sig == SIGABRT || sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
}

extern "C" void OnCrash(int sig, siginfo_t* info, void*) {
    WriteLastStop();
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) ::sigaction(sig, &gEarlier[i], nullptr);
    // A fault is taken by the earlier action when it happens again, with
    // its own details; any other signal is raised again and taken by the
    // earlier action once this handler returns.
    if (!FaultRecurs(sig, info)) ::raise(sig);
}

void AtExit() { WriteLastStop(); }

}  // namespace

void WriteLastStop() noexcept {
    const int fd = gPort.exchange(-1);
    if (fd < 0) return;
    const int savedErrno = errno;
    const char* next = gStop;
    std::size_t left = gStopSize;
    int waits = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n > 0) {
            next += n;
            left -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN && waits++ < kPortWaits) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, kPortWaitMs);
        } else {
            break;
        }
    }
    errno = savedErrno;
}

void ArmLastStop(int fd, std::string_view stop) {
    gPort.store(-1);
    if (fd < 0 || stop.size() > kStopCapacity) return;
    std::memcpy(gStop, stop.data(), stop.size());
    gStopSize = stop.size();
    gPort.store(fd);
}

void DisarmLastStop(int fd) {
    int armed = fd;
    gPort.compare_exchange_strong(armed, -1);
}

int LastStopPort() { return gPort.load(); }

void InstallLastStop() {
    if (gInstalled) return;
    gInstalled = true;
    // A stack set up before (a sanitizer's) is kept.
    stack_t stack{};
    if (::sigaltstack(nullptr, &stack) == 0 && (stack.ss_flags & SS_DISABLE)) {
        stack = stack_t{};
        stack.ss_sp = gHandlerStack;
        stack.ss_size = sizeof gHandlerStack;
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction sa {};
    sa.sa_sigaction = OnCrash;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        const int sig = kCrashSignals[i];
        if (::sigaction(sig, nullptr, &gEarlier[i]) != 0) continue;
        // A signal the program was started with ignored (SIGQUIT for a job
        // a script put in the background) stays ignored: the program goes
        // on after it, and a stop written then would stop the crosshead
        // behind its back.
        const bool ignored = !(gEarlier[i].sa_flags & SA_SIGINFO) && gEarlier[i].sa_handler == SIG_IGN;
        if (ignored && !EndsEvenIgnored(sig)) continue;
        ::sigaction(sig, &sa, nullptr);
    }
    std::atexit(AtExit);
}

}  // namespace qirel
