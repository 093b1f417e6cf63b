#include "machine/ui/end_signals.h"

#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "core/history.h"

namespace qirel {

namespace {

// Every signal whose default action ends the program with a core file, but
// SIGXFSZ, which the program ignores.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS, SIGXCPU, SIGTRAP};
// The signals that end the program in order however it was started.
constexpr int kAlwaysOrderly[] = {SIGTERM, SIGHUP, SIGINT};
// Every other signal whose default action ends the program without a core
// file (the real-time signals besides).
constexpr int kOtherEndSignals[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGPROF, SIGVTALRM, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Signals that would end the program and are better told as the failed
// write they come from.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
// Signals that would suspend the program (Ctrl+Z, a background job that
// reads or writes its terminal): a program that stands still can neither
// stop the crosshead nor watch it, so it never stands still.
constexpr int kSuspendSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// The kernel's own signal action, for the signals below the C library's
// first real-time signal that its sigaction refuses: only copied and
// cleared here, never read field by field, so its layout does not matter
// (it is larger on no architecture than this).
struct KernelAction {
    alignas(16) unsigned char bytes[64];
};
// The size of the kernel's signal set (64 signals).
constexpr unsigned long kKernelSigsetBytes = 64 / 8;

bool KernelSigaction(int sig, const KernelAction* action, KernelAction* earlier) {
    return ::syscall(SYS_rt_sigaction, sig, action, earlier, kKernelSigsetBytes) == 0;
}

// Whether a kernel action is the one a signal nobody set has: the default
// handler, no flags, nothing masked (all of it zero, on every architecture).
bool IsUnsetAction(const KernelAction& a) {
    for (unsigned char b : a.bytes)
        if (b != 0) return false;
    return true;
}

constexpr std::size_t kStopCapacity = 64;
// How long a handler waits for a port that takes no bytes at the moment.
constexpr int kPortWaitMs = 100;
constexpr int kPortWaits = 5;
// How long disarming waits at most for a handler writing on another thread
// (longer than the handler's own waits).
constexpr int kWriterWaitMs = 2000;

// The bytes and their port. The bytes change only while no port is armed
// and no handler writes; the port is published after them.
char gStop[kStopCapacity];
std::size_t gStopSize = 0;
std::atomic<int> gPort{-1};
// Handlers writing the last stop or a wake-up.
std::atomic<int> gWriters{0};
// How many times a handler took the armed stop.
std::atomic<unsigned> gStopsWritten{0};
// The write end of the pipe that wakes the event loop, or -1: a handler is
// given nothing but the signal, so it can only reach it here.
std::atomic<int> gWakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
              "the handlers use the atomics without a lock");

// What each caught signal did before the handler was installed.
struct sigaction gEarlier[NSIG];
bool gCaught[NSIG] = {};
bool gOrderly[NSIG] = {};
// Caught through the system call (the C library refuses them): their
// earlier action is the default one, and only the system call sets it again.
bool gCaughtByKernel[NSIG] = {};
// A stack of its own for the handler, so that a crash of an overflowing
// stack still reaches it.
alignas(16) char gHandlerStack[64 * 1024];
bool gInstalled = false;

bool IsAlwaysOrderly(int sig) {
    for (int s : kAlwaysOrderly)
        if (s == sig) return true;
    return false;
}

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

bool IsIgnored(const struct sigaction& a) { return !(a.sa_flags & SA_SIGINFO) && a.sa_handler == SIG_IGN; }

// Waits until no handler writes the last stop or a wake-up (one on this
// thread has finished before this runs on).
void WaitForWriters() {
    for (int waited = 0; gWriters.load() > 0 && waited < kWriterWaitMs; ++waited) ::usleep(1000);
}

extern "C" void OnEndSignal(int sig, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (sig > 0 && sig < NSIG && gOrderly[sig]) {
        // The stop goes out now, whatever the main thread is doing; the
        // orderly end follows once the event loop runs.
        WriteLastStop();
        gWriters.fetch_add(1);
        const int wake = gWakeFd.load();
        bool woken = false;
        if (wake >= 0) {
            const auto c = static_cast<unsigned char>(sig);
            // A full pipe holds wake-ups enough.
            woken = ::write(wake, &c, 1) == 1 || errno == EAGAIN;
        }
        gWriters.fetch_sub(1);
        if (woken) {
            errno = savedErrno;
            return;
        }
    }
    WriteLastStop();
    const bool byKernel = sig > 0 && sig < NSIG && gCaughtByKernel[sig];
    if (byKernel) {
        const KernelAction byDefault{};
        KernelSigaction(sig, &byDefault, nullptr);
    } else if (sig > 0 && sig < NSIG) {
        struct sigaction earlier = gEarlier[sig];
        // These end the program, even when it was started with them ignored.
        if (IsAlwaysOrderly(sig) && IsIgnored(earlier)) earlier.sa_handler = SIG_DFL;
        ::sigaction(sig, &earlier, nullptr);
    }
    // A fault is taken by the earlier action when it happens again, with
    // its own details; any other signal is raised again and taken by the
    // earlier action once this handler returns (the C library's raise
    // refuses the signals it keeps, the system call does not).
    if (byKernel) ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), sig);
    else if (!FaultRecurs(sig, info)) ::raise(sig);
    errno = savedErrno;
}

void AtExit() { WriteLastStop(); }

void Catch(int sig, bool orderly, const struct sigaction& sa) {
    if (sig <= 0 || sig >= NSIG || gCaught[sig]) return;
    if (::sigaction(sig, nullptr, &gEarlier[sig]) != 0) return;
    // A signal the program was started with ignored (SIGQUIT for a job a
    // script put in the background) stays ignored: the program goes on
    // after it, and a stop written then would stop the crosshead behind
    // its back.
    if (IsIgnored(gEarlier[sig]) && !EndsEvenIgnored(sig) && !IsAlwaysOrderly(sig)) return;
    gOrderly[sig] = orderly;
    gCaught[sig] = true;
    ::sigaction(sig, &sa, nullptr);
}

// The signals below the C library's first real-time signal that it keeps
// for itself: each that nobody has set (the default action, the end of the
// program) ends the program in order as the real-time signals do,
// caught through the system call with the action the C library gave
// `model`. One that has the C library's handler (33, and 32 once a thread
// was cancelled) or was ignored at the start stays so.
void CatchReservedSignals([[maybe_unused]] int model) {
#ifdef __SIGRTMIN
    KernelAction action{};
    if (!gCaught[model] || !KernelSigaction(model, nullptr, &action)) return;
    for (int sig = __SIGRTMIN; sig < SIGRTMIN && sig < NSIG; ++sig) {
        KernelAction earlier{};
        if (gCaught[sig] || !KernelSigaction(sig, nullptr, &earlier) || !IsUnsetAction(earlier)) continue;
        gOrderly[sig] = true;
        gCaughtByKernel[sig] = true;
        gCaught[sig] = true;
        if (!KernelSigaction(sig, &action, nullptr)) gCaught[sig] = gOrderly[sig] = gCaughtByKernel[sig] = false;
    }
#endif
}

}  // namespace

void WriteLastStop() noexcept {
    gWriters.fetch_add(1);
    const int fd = gPort.exchange(-1);
    if (fd >= 0) {
        // Counted before the bytes go: whatever the event thread writes from
        // now on may come after them.
        gStopsWritten.fetch_add(1);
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
    gWriters.fetch_sub(1);
}

void ArmLastStop(int fd, std::string_view stop) {
    gPort.store(-1);
    WaitForWriters();
    if (fd < 0 || stop.size() > kStopCapacity) return;
    std::memcpy(gStop, stop.data(), stop.size());
    gStopSize = stop.size();
    gPort.store(fd);
}

void DisarmLastStop(int fd) {
    int armed = fd;
    gPort.compare_exchange_strong(armed, -1);
    // A handler that took the port before goes on writing to it: the port
    // may be closed only once it is done.
    WaitForWriters();
}

int LastStopPort() { return gPort.load(); }

unsigned LastStopsWritten() { return gStopsWritten.load(); }

std::vector<int> OrderlyEndSignals() {
    std::vector<int> out;
    for (int sig = 1; sig < NSIG; ++sig)
        if (gOrderly[sig]) out.push_back(sig);
    return out;
}

void InstallEndSignals() {
    if (gInstalled) return;
    gInstalled = true;
    for (int sig : kIgnoredSignals) ::signal(sig, SIG_IGN);
    for (int sig : kSuspendSignals) ::signal(sig, SIG_IGN);
    // A stack set up before (a sanitizer's) is kept.
    stack_t stack{};
    if (::sigaltstack(nullptr, &stack) == 0 && (stack.ss_flags & SS_DISABLE)) {
        stack = stack_t{};
        stack.ss_sp = gHandlerStack;
        stack.ss_size = sizeof gHandlerStack;
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction sa {};
    sa.sa_sigaction = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    for (int sig : kCrashSignals) Catch(sig, false, sa);
    for (int sig : kAlwaysOrderly) Catch(sig, true, sa);
    for (int sig : kOtherEndSignals) Catch(sig, true, sa);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Catch(sig, true, sa);
    CatchReservedSignals(SIGTERM);
    std::atexit(AtExit);
}

EndSignals::EndSignals(std::function<void()> end) : end_(std::move(end)) {
    InstallEndSignals();
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe the handlers cannot reach the event loop: the
        // signals take the last stop and end the program at once. The
        // history is told once the event loop runs, when the start-up has
        // begun it in its folder.
        const std::string line = std::string("End Signals Without Orderly End: ") + std::strerror(errno);
        QTimer::singleShot(0, this, [line] { WriteHistory(line); });
        return;
    }
    fds_[0] = fds[0];
    fds_[1] = fds[1];
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Arrived(); });
    gWakeFd.store(fds_[1]);
}

EndSignals::~EndSignals() {
    gWakeFd.store(-1);
    WaitForWriters();
    delete notifier_;
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
}

void EndSignals::Arrived() {
    char buf[16];
    while (::read(fds_[0], buf, sizeof buf) > 0) {
    }
    if (end_) end_();
}

}  // namespace qirel
