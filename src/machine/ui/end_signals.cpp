#include "machine/ui/end_signals.h"

#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/history.h"
#include "machine/loop_watch.h"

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
// How long a writer waits for a port that takes no bytes at the moment.
constexpr int kPortWaitMs = 100;
constexpr int kPortWaits = 5;
// How long disarming waits at most for a writer on another thread (longer
// than the writer's own waits); also how long the start of the signal
// thread is waited for.
constexpr int kWriterWaitMs = 2000;
// The signal thread wakes this often, to watch the event loop.
constexpr long kSignalThreadTickNs = static_cast<long>(LoopWatch::kTickSeconds * 1e9);

// A set of signals as the kernel takes it, bit n - 1 for signal n: the C
// library's sets refuse 32 and 33.
using KernelSigset = std::uint64_t;
constexpr KernelSigset Bit(int sig) { return KernelSigset{1} << (sig - 1); }
static_assert(NSIG - 1 <= 64, "a signal set of the kernel holds every signal");

bool KernelMask(int how, KernelSigset set) {
    return ::syscall(SYS_rt_sigprocmask, how, &set, nullptr, kKernelSigsetBytes) == 0;
}

// Everything the end signals' handlers, the signal thread and the event
// thread share. A signal handler is given nothing but the signal, and the
// signal thread, which runs for the whole life of the process beyond any
// object's, nothing at all: so it is one record, global, never destroyed.
// What a handler or the signal thread reads while another thread may write
// it is atomic; the rest is written before they can read it (the bytes of
// the stop while no port is armed and no writer writes; the signal tables
// at the installation, before the signals are caught and the signal thread
// is given them).
struct EndSignalState {
    // The armed stop: its bytes, and its port, published after them.
    char stop[kStopCapacity] = {};
    std::size_t stopSize = 0;
    std::atomic<int> port{-1};
    // Writers of the last stop or of a wake-up at the moment.
    std::atomic<int> writers{0};
    // How many times a writer took the armed stop, and how many of those the
    // event loop's watch took.
    std::atomic<unsigned> stopsWritten{0};
    std::atomic<unsigned> loopWatchStops{0};
    // The write end of the pipe that wakes the event loop, or -1.
    std::atomic<int> wakeFd{-1};

    // What each caught signal did before it was caught, and how it is caught.
    struct sigaction earlier[NSIG] = {};
    bool caught[NSIG] = {};
    bool orderly[NSIG] = {};
    // Caught through the system call (the C library refuses them): their
    // earlier action is the default one, and only the system call sets it
    // again.
    bool caughtByKernel[NSIG] = {};
    // A stack of its own for the handler, so that a crash of an overflowing
    // stack still reaches it.
    alignas(16) char handlerStack[64 * 1024] = {};
    bool installed = false;

    // The signal thread: the process it was made in (a child made by fork
    // has none of its parent's threads), its thread id once it runs, and the
    // orderly end signals it takes.
    std::atomic<pid_t> threadProcess{0};
    std::atomic<pid_t> thread{0};
    std::atomic<KernelSigset> taken{0};

    // The event loop's watch: how many have it on, and the loop's beats.
    std::atomic<int> loopWatchers{0};
    std::atomic<unsigned> loopBeats{0};
    // The clock the watch counts by (none: the monotonic clock).
    std::atomic<double (*)()> loopWatchClock{nullptr};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free &&
                  std::atomic<pid_t>::is_always_lock_free && std::atomic<KernelSigset>::is_always_lock_free,
              "the handlers use the atomics without a lock");

constinit EndSignalState gEnd;

bool InRange(int sig) { return sig > 0 && sig < NSIG; }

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

pid_t ThisThread() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// The signal thread of this process, or 0.
pid_t SignalThread() {
    const pid_t thread = gEnd.thread.load();
    return thread > 0 && gEnd.threadProcess.load() == ::getpid() ? thread : 0;
}

// Waits until no writer writes the last stop or a wake-up (one on this
// thread has finished before this runs on).
void WaitForWriters() {
    for (int waited = 0; gEnd.writers.load() > 0 && waited < kWriterWaitMs; ++waited) ::usleep(1000);
}

// Takes the armed stop and writes it once; `byLoopWatch` counts it as the
// event loop's watch's. False when none was armed. Async-signal-safe.
bool TakeAndWriteTheStop(bool byLoopWatch) noexcept {
    gEnd.writers.fetch_add(1);
    const int fd = gEnd.port.exchange(-1);
    if (fd >= 0) {
        // Counted before the bytes go: whatever the event thread writes from
        // now on may come after them.
        if (byLoopWatch) gEnd.loopWatchStops.fetch_add(1);
        gEnd.stopsWritten.fetch_add(1);
        const int savedErrno = errno;
        const char* next = gEnd.stop;
        std::size_t left = gEnd.stopSize;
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
    gEnd.writers.fetch_sub(1);
    return fd >= 0;
}

// Wakes the event loop for the orderly end: false when no EndSignals object
// waits for it (or its pipe takes nothing). Async-signal-safe.
bool WakeTheEventLoop(int sig) {
    gEnd.writers.fetch_add(1);
    const int wake = gEnd.wakeFd.load();
    bool woken = false;
    if (wake >= 0) {
        const auto c = static_cast<unsigned char>(sig);
        // A full pipe holds wake-ups enough.
        woken = ::write(wake, &c, 1) == 1 || errno == EAGAIN;
    }
    gEnd.writers.fetch_sub(1);
    return woken;
}

// Hands an orderly end signal on to the signal thread (another thread's):
// true when it has been sent there. Async-signal-safe.
bool HandOn(int sig) {
    const pid_t thread = SignalThread();
    if (thread == 0 || thread == ThisThread()) return false;
    return ::syscall(SYS_tgkill, ::getpid(), thread, sig) == 0;
}

// Gives a caught signal back the action it had before (the default one for
// those that always end the program and were ignored).
void GiveBackEarlierAction(int sig) {
    if (gEnd.caughtByKernel[sig]) {
        const KernelAction byDefault{};
        KernelSigaction(sig, &byDefault, nullptr);
        return;
    }
    struct sigaction earlier = gEnd.earlier[sig];
    // These end the program, even when it was started with them ignored.
    if (IsAlwaysOrderly(sig) && IsIgnored(earlier)) earlier.sa_handler = SIG_DFL;
    ::sigaction(sig, &earlier, nullptr);
}

// The signal thread ends the program by an orderly end signal, as the
// signal would have ended it had the program not caught it: the earlier
// action is given back and the signal sent to this thread again, open for
// it. An earlier action that lets the program go on (a handler of someone
// else's) leaves the signal this thread's again.
void EndBy(int sig) {
    GiveBackEarlierAction(sig);
    KernelMask(SIG_UNBLOCK, Bit(sig));
    ::syscall(SYS_tgkill, ::getpid(), ThisThread(), sig);
    KernelMask(SIG_BLOCK, Bit(sig));
}

// An orderly end signal taken by a thread that blocks it (the signal
// thread's wait, the event loop's beat): the stop first, then the orderly
// end, or the end by the signal when no event loop waits for it.
void TakeOrderlySignal(int sig) {
    WriteLastStop();
    if (!WakeTheEventLoop(sig)) EndBy(sig);
}

extern "C" void OnEndSignal(int sig, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (InRange(sig) && gEnd.orderly[sig]) {
        // A thread that does not block it was given it: the stop goes out
        // now, whatever the main thread is doing, and the signal thread ends
        // the program (without one, the event loop, once it runs).
        WriteLastStop();
        if (HandOn(sig) || WakeTheEventLoop(sig)) {
            errno = savedErrno;
            return;
        }
    }
    WriteLastStop();
    if (InRange(sig)) GiveBackEarlierAction(sig);
    // A fault is taken by the earlier action when it happens again, with
    // its own details; any other signal is raised again and taken by the
    // earlier action once this handler returns (the C library's raise
    // refuses the signals it keeps, the system call does not).
    if (InRange(sig) && gEnd.caughtByKernel[sig]) ::syscall(SYS_tgkill, ::getpid(), ThisThread(), sig);
    else if (!FaultRecurs(sig, info)) ::raise(sig);
    errno = savedErrno;
}

double MonotonicSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

extern "C" void* RunSignalThread(void*) {
    // No handler runs here but a crash's: every other signal stays blocked
    // (32 too, through the system call), and the orderly end signals are
    // taken by the wait below. 33 stays open: the C library has every
    // thread answer it.
    KernelSigset blocked = ~KernelSigset{0};
    for (int sig : kCrashSignals) blocked &= ~Bit(sig);
#ifdef __SIGRTMIN
    blocked &= ~Bit(__SIGRTMIN + 1);
#endif
    KernelMask(SIG_SETMASK, blocked);
    gEnd.thread.store(ThisThread());
    LoopWatch watch;
    double (*clock)() = gEnd.loopWatchClock.load();
    double last = clock ? clock() : MonotonicSeconds();
    for (;;) {
        const KernelSigset taken = gEnd.taken.load();
        siginfo_t info{};
        const timespec tick{0, kSignalThreadTickNs};
        const long sig = ::syscall(SYS_rt_sigtimedwait, &taken, &info, &tick, kKernelSigsetBytes);
        if (sig > 0 && sig < NSIG) TakeOrderlySignal(static_cast<int>(sig));
        // A clock changed meanwhile: the count starts again on the new one.
        double (*const nowClock)() = gEnd.loopWatchClock.load();
        const bool sameClock = nowClock == clock;
        clock = nowClock;
        const double now = clock ? clock() : MonotonicSeconds();
        if (!sameClock) last = now;
        // Watched only while the stop is armed (the crosshead may move): the
        // count starts then. Held up or left without a processor too long:
        // the armed stop, once.
        const bool on = sameClock && gEnd.loopWatchers.load() > 0 && gEnd.port.load() >= 0;
        if (watch.Wake(now - last, on, gEnd.loopBeats.load())) TakeAndWriteTheStop(true);
        last = now;
    }
    return nullptr;
}

// Starts the signal thread of this process unless it runs; false when it
// cannot be made.
bool StartSignalThread() {
    if (SignalThread() != 0) return true;
    gEnd.thread.store(0);
    gEnd.threadProcess.store(::getpid());
    pthread_attr_t attr;
    if (::pthread_attr_init(&attr) != 0) return false;
    ::pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const bool made = ::pthread_create(&thread, &attr, RunSignalThread, nullptr) == 0;
    ::pthread_attr_destroy(&attr);
    if (!made) return false;
    ::pthread_setname_np(thread, "qirel-signals");
    // It says it runs first thing. On a busy computer that may come after
    // the wait: it is made all the same and takes the signals once it runs
    // (they wait for it, blocked everywhere else), so the start goes on as
    // with a thread that answered. Taken as missing, the signals would stay
    // unblocked here, be handed on to a thread that waits for none, and the
    // program would never end by them.
    for (int waited = 0; gEnd.thread.load() == 0 && waited < kWriterWaitMs; ++waited) ::usleep(1000);
    return true;
}

void AtExit() { WriteLastStop(); }

void Catch(int sig, bool orderly, const struct sigaction& sa) {
    if (!InRange(sig) || gEnd.caught[sig]) return;
    if (::sigaction(sig, nullptr, &gEnd.earlier[sig]) != 0) return;
    // A signal the program was started with ignored (SIGQUIT for a job a
    // script put in the background) stays ignored: the program goes on
    // after it, and a stop written then would stop the crosshead behind
    // its back.
    if (IsIgnored(gEnd.earlier[sig]) && !EndsEvenIgnored(sig) && !IsAlwaysOrderly(sig)) return;
    gEnd.orderly[sig] = orderly;
    gEnd.caught[sig] = true;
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
    if (!gEnd.caught[model] || !KernelSigaction(model, nullptr, &action)) return;
    for (int sig = __SIGRTMIN; sig < SIGRTMIN && sig < NSIG; ++sig) {
        KernelAction earlier{};
        if (gEnd.caught[sig] || !KernelSigaction(sig, nullptr, &earlier) || !IsUnsetAction(earlier)) continue;
        gEnd.orderly[sig] = true;
        gEnd.caughtByKernel[sig] = true;
        gEnd.caught[sig] = true;
        if (!KernelSigaction(sig, &action, nullptr))
            gEnd.caught[sig] = gEnd.orderly[sig] = gEnd.caughtByKernel[sig] = false;
    }
#endif
}

}  // namespace

void WriteLastStop() noexcept { TakeAndWriteTheStop(false); }

void ArmLastStop(int fd, std::string_view stop) {
    gEnd.port.store(-1);
    WaitForWriters();
    if (fd < 0 || stop.size() > kStopCapacity) return;
    std::memcpy(gEnd.stop, stop.data(), stop.size());
    gEnd.stopSize = stop.size();
    gEnd.port.store(fd);
}

void DisarmLastStop(int fd) {
    int armed = fd;
    gEnd.port.compare_exchange_strong(armed, -1);
    // A writer that took the port before goes on writing to it: the port
    // may be closed only once it is done.
    WaitForWriters();
}

int LastStopPort() { return gEnd.port.load(); }

unsigned LastStopsWritten() { return gEnd.stopsWritten.load(); }

void WatchEventLoop(bool on) {
    if (on) {
        StartSignalThread();
        gEnd.loopWatchers.fetch_add(1);
        return;
    }
    int watchers = gEnd.loopWatchers.load();
    while (watchers > 0 && !gEnd.loopWatchers.compare_exchange_weak(watchers, watchers - 1)) {
    }
}

void EventLoopBeats() {
    gEnd.loopBeats.fetch_add(1);
    // An orderly end signal sent to this thread alone (which blocks it)
    // would wait here for good: it is taken and handed on.
    KernelSigset taken = gEnd.taken.load();
    KernelSigset pending = 0;
    if (taken == 0 || ::syscall(SYS_rt_sigpending, &pending, kKernelSigsetBytes) != 0 || (pending & taken) == 0)
        return;
    siginfo_t info{};
    const timespec now{0, 0};
    const long sig = ::syscall(SYS_rt_sigtimedwait, &taken, &info, &now, kKernelSigsetBytes);
    if (sig <= 0 || sig >= NSIG) return;
    WriteLastStop();
    if (!HandOn(static_cast<int>(sig))) TakeOrderlySignal(static_cast<int>(sig));
}

unsigned LoopWatchStops() { return gEnd.loopWatchStops.load(); }

double LoopWatchLimitSeconds() { return LoopWatch::kLimitSeconds; }

void SetLoopWatchClock(double (*clock)()) { gEnd.loopWatchClock.store(clock); }

std::vector<int> OrderlyEndSignals() {
    std::vector<int> out;
    for (int sig = 1; sig < NSIG; ++sig)
        if (gEnd.orderly[sig]) out.push_back(sig);
    return out;
}

void InstallEndSignals() {
    if (gEnd.installed) return;
    gEnd.installed = true;
    for (int sig : kIgnoredSignals) ::signal(sig, SIG_IGN);
    for (int sig : kSuspendSignals) ::signal(sig, SIG_IGN);
    // A stack set up before (a sanitizer's) is kept.
    stack_t stack{};
    if (::sigaltstack(nullptr, &stack) == 0 && (stack.ss_flags & SS_DISABLE)) {
        stack = stack_t{};
        stack.ss_sp = gEnd.handlerStack;
        stack.ss_size = sizeof gEnd.handlerStack;
        ::sigaltstack(&stack, nullptr);
    }
    // The signal thread first: the C library sets its handler of 33 with the
    // first thread besides the main one, before the signals are caught.
    const bool thread = StartSignalThread();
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
    if (!thread) return;  // their handlers take them on whatever thread the kernel picks
    KernelSigset orderly = 0;
    for (int sig = 1; sig < NSIG; ++sig)
        if (gEnd.orderly[sig]) orderly |= Bit(sig);
    // From now on the signal thread takes them, and this thread and every
    // thread it makes block them (a new thread has 32 open again: its
    // handler hands it on).
    gEnd.taken.store(orderly);
    KernelMask(SIG_BLOCK, orderly);
}

EndSignals::EndSignals(std::function<void()> end) : end_(std::move(end)) {
    InstallEndSignals();
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe the signal thread cannot reach the event loop:
        // the signals take the last stop and end the program at once. The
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
    gEnd.wakeFd.store(fds_[1]);
}

EndSignals::~EndSignals() {
    gEnd.wakeFd.store(-1);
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
