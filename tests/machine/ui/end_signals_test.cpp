// The last stop's bytes go to the port it is armed for, once, and only while
// it is armed, and never after it was disarmed, even by a handler already
// writing on another thread; a child process shows which signals write it
// and that the signal then ends the program as it would have, also while
// the main thread is held up where no handler runs; the watch on the event
// loop writes it when the loop stops beating. (The program's own ends, in
// order and by the last stop, run in its child-process tests.)
#include <gtest/gtest.h>

#include <atomic>

#include <QElapsedTimer>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/temp_dir.h"

#include "machine/ui/end_signals.h"
#include "support/sanitized.h"
#include "support/hand_watch_clock.h"
#include "support/wait_for.h"

namespace qirel {
namespace {

// A pipe standing in for the port: what the handlers wrote to it.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0); }
    ~Pipe() {
        DisarmLastStop(fds[1]);
        ::close(fds[0]);
        if (fds[1] >= 0) ::close(fds[1]);
    }
    std::string Read() const {
        char buf[256];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    }
    int fds[2] = {-1, -1};
};

const std::string kStop = "\x02ST\x03\x02SC00000\x03";

TEST(LastStop, WritesTheArmedBytesOnceToTheArmedPort) {
    struct Case {
        const char* name;
        void (*after)(int port, int other);  // what happens once the stop is armed for `port`
        std::string written;
    };
    const Case cases[] = {
        {"armed", [](int, int) {}, kStop},
        {"disarmed", [](int port, int) { DisarmLastStop(port); }, ""},
        {"another port disarmed", [](int, int other) { DisarmLastStop(other); }, kStop},
        {"armed again for another port", [](int, int other) { ArmLastStop(other, "x"); }, ""},
        {"too long to keep", [](int port, int) { ArmLastStop(port, std::string(65, 'x')); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipe port, other;
        ArmLastStop(port.fds[1], kStop);
        EXPECT_EQ(LastStopPort(), port.fds[1]);
        c.after(port.fds[1], other.fds[1]);
        WriteLastStop();
        EXPECT_EQ(port.Read(), c.written);
        // Written once: the stop is disarmed by its writing.
        EXPECT_EQ(LastStopPort(), -1);
        WriteLastStop();
        EXPECT_EQ(port.Read(), "");
    }
}

// A crash on another thread while the stop is written to a port that takes
// nothing (a stalled device): the event thread's disarming waits for that
// handler, so the port's descriptor, closed and given to the next file
// opened, gets none of the stop's bytes.
TEST(LastStop, DisarmingWaitsForAHandlerWritingOnAnotherThread) {
    Pipe port;
    const int fd = port.fds[1];
    // The port takes no byte more.
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ArmLastStop(fd, kStop);
    std::thread crash([] { WriteLastStop(); });
    while (LastStopPort() == fd) std::this_thread::yield();  // the handler has the port
    DisarmLastStop(fd);
    ::close(fd);
    // The next file opened gets the port's number.
    TempDir dir;
    const auto file = dir.path() / "Lot.lot";
    const int opened = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(opened, 0);
    if (opened != fd) {
        ASSERT_EQ(::dup2(opened, fd), fd);
        ::close(opened);
    }
    port.fds[1] = -1;
    crash.join();
    ::close(fd);
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

// How a child process ended, and what reached the port its last stop was
// armed for.
struct ChildEnd {
    int status = 0;
    std::string written;
    // It was suspended (and then killed).
    bool suspended = false;
    // The signal that ended it, or 0.
    int Signal() const { return WIFSIGNALED(status) ? WTERMSIG(status) : 0; }
    // Its exit status, or -1 when a signal ended it.
    int ExitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// A child with the last stop installed and armed for a pipe (after
// `before`, before the installation) does `act`, then exits with 0 while
// the stop is still armed, with 1 when it is not.
ChildEnd RunChild(const std::function<void()>& before, const std::function<void()>& act) {
    int fds[2] = {-1, -1};
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (before) before();
        InstallEndSignals();
        ArmLastStop(fds[1], kStop);
        act();
        ::_exit(LastStopPort() == fds[1] ? 0 : 1);
    }
    ::close(fds[1]);
    ChildEnd end;
    ::waitpid(child, &end.status, WUNTRACED);
    if (WIFSTOPPED(end.status)) {
        end.suspended = true;
        ::kill(child, SIGKILL);
        ::waitpid(child, &end.status, 0);
    }
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) end.written.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    return end;
}

template <int Sig>
void Send() {
    ::kill(::getpid(), Sig);
}

// The child waits to be ended (the signal thread takes the orderly end
// signals); a child still there after the wait exits with 2.
void WaitToBeEnded() {
    for (int waited = 0; waited < test::kPatienceMs / 10; ++waited) ::usleep(10'000);
    ::_exit(2);
}

// Sends an orderly end signal to the child itself and waits for the end.
std::function<void()> SendSignal(int sig) {
    return [sig] {
        ::kill(::getpid(), sig);
        WaitToBeEnded();
    };
}

template <int Sig>
void Ignore() {
    ::signal(Sig, SIG_IGN);
}

// The child in a process group of its own, whose parent (this program) is
// in another group of the same session: the system drops the signals that
// suspend a process for a group with no such parent.
void OwnProcessGroup() { ::setpgid(0, 0); }

#ifdef __SIGRTMIN
// The C library keeps the signals below its first real-time signal for
// itself: the first (32), with no handler until a thread is cancelled,
// would end the program; the second (33) gets the library's handler with
// the process's second thread.
constexpr int kLibrarySignal = __SIGRTMIN;
constexpr int kLibraryHandledSignal = __SIGRTMIN + 1;

// The child has had a second thread, as the program has (its signal
// thread's): the C library has set its handler of 33.
void HadASecondThread() { std::thread([] {}).join(); }
// The child with 33 left without a handler at the installation (its second
// thread came and went, so that the signal thread sets nothing more).
void Without33sHandler() {
    HadASecondThread();
    unsigned long unset[8] = {};
    ::syscall(SYS_rt_sigaction, kLibraryHandledSignal, unset, nullptr, 64 / 8);
}
#endif

// Every signal whose default ends the program with a core file writes the
// stop, and the program then ends by that signal; so does every other
// signal that ends a program while no orderly end is set up.
TEST(LastStop, EverySignalThatEndsTheProgramWritesTheStopAndEndsIt) {
    const struct {
        int sig;
        void (*send)();
    } cases[] = {
        {SIGSEGV, Send<SIGSEGV>}, {SIGBUS, Send<SIGBUS>},   {SIGFPE, Send<SIGFPE>},
        {SIGILL, Send<SIGILL>},   {SIGABRT, [] { ::abort(); }}, {SIGQUIT, Send<SIGQUIT>},
        {SIGSYS, Send<SIGSYS>},   {SIGXCPU, Send<SIGXCPU>}, {SIGTRAP, Send<SIGTRAP>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sig);
        const ChildEnd end = RunChild(nullptr, c.send);
        if (test::kSanitized && (c.sig == SIGSEGV || c.sig == SIGBUS || c.sig == SIGFPE))
            EXPECT_GT(end.ExitCode(), 0) << end.status;  // the sanitizer's report ends it
        else
            EXPECT_EQ(end.Signal(), c.sig) << end.status;
        EXPECT_EQ(end.written, kStop);
    }
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM, SIGPROF, SIGVTALRM, SIGIO, SIGPWR,
                          SIGSTKFLT, SIGRTMIN, SIGRTMAX,
#ifdef __SIGRTMIN
                          kLibrarySignal
#endif
         }) {
        SCOPED_TRACE(sig);
        const ChildEnd end = RunChild(nullptr, SendSignal(sig));
        EXPECT_EQ(end.Signal(), sig) << end.status;
        EXPECT_EQ(end.written, kStop);
    }
#ifdef __SIGRTMIN
    // 33 without the C library's handler: as 32.
    const ChildEnd end = RunChild(Without33sHandler, SendSignal(kLibraryHandledSignal));
    EXPECT_EQ(end.Signal(), kLibraryHandledSignal) << end.status;
    EXPECT_EQ(end.written, kStop);
#endif
}

// What a child shows, held up where no handler runs: the child (the last
// stop installed and armed for a pipe) tells the parent "1" and then keeps
// its main thread in a wait that takes no signal, as a wait in a hung file
// system does (every signal blocked, in a read nobody answers). `sig` is
// sent once it says so; the parent waits for what reaches the port and
// for the end.
ChildEnd RunHeldUpChild(int sig) {
    int port[2] = {-1, -1}, told[2] = {-1, -1};
    EXPECT_EQ(::pipe2(port, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(told, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        InstallEndSignals();
        ArmLastStop(port[1], kStop);
        int never[2] = {-1, -1};
        if (::pipe(never) != 0) ::_exit(3);
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
        if (::write(told[1], "1", 1) != 1) ::_exit(3);
        char c = 0;
        [[maybe_unused]] const ssize_t n = ::read(never[0], &c, 1);
        ::_exit(0);
    }
    ::close(port[1]);
    ::close(told[1]);
    char c = 0;
    EXPECT_EQ(::read(told[0], &c, 1), 1);
    ::close(told[0]);
    ::kill(child, sig);
    ChildEnd end;
    // The end is waited for as long as any wait of these tests; a child held
    // up for good is killed.
    for (int waited = 0; waited < test::kPatienceMs / 10; ++waited) {
        if (::waitpid(child, &end.status, WNOHANG) == child) break;
        ::usleep(10'000);
        if (waited + 1 == test::kPatienceMs / 10) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &end.status, 0);
        }
    }
    char buf[256];
    for (ssize_t n; (n = ::read(port[0], buf, sizeof buf)) > 0;) end.written.append(buf, static_cast<std::size_t>(n));
    ::close(port[0]);
    return end;
}

// An orderly end signal while the main thread is held up where it takes no
// signal (a write to a hung network folder): the signal thread writes the
// stop and ends the program by the signal, as no EndSignals object lives.
TEST(LastStop, AnOrderlySignalIsTakenWhileTheMainThreadIsHeldUpWhereNoHandlerRuns) {
    for (const int sig : {SIGTERM, SIGHUP, SIGRTMIN + 2,
#ifdef __SIGRTMIN
                          kLibrarySignal
#endif
         }) {
        SCOPED_TRACE(sig);
        const ChildEnd end = RunHeldUpChild(sig);
        EXPECT_EQ(end.Signal(), sig) << end.status;
        EXPECT_EQ(end.written, kStop);
    }
}

// An orderly end signal given to a thread other than the signal thread: to
// a thread that does not block it (its handler writes the stop and hands
// the signal on), or to the main thread alone, which blocks it (the event
// loop's next beat takes it and hands it on). Either way the stop goes out
// and the program ends by the signal.
TEST(LastStop, AnOrderlySignalGivenToAnotherThreadReachesTheSignalThread) {
    const struct {
        const char* name;
        void (*act)();
    } cases[] = {
        {"a thread that does not block it",
         [] {
             std::thread([] {
                 sigset_t term;
                 sigemptyset(&term);
                 sigaddset(&term, SIGTERM);
                 ::pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
                 ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), SIGTERM);
                 WaitToBeEnded();
             }).join();
         }},
        {"the main thread alone, at the event loop's beat",
         [] {
             ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), SIGTERM);
             EventLoopBeats();
             WaitToBeEnded();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildEnd end = RunChild(nullptr, c.act);
        EXPECT_EQ(end.Signal(), SIGTERM) << end.status;
        EXPECT_EQ(end.written, kStop);
    }
}

// The watch on the event loop: while the loop beats, nothing is written;
// once it has gone without a beat for the watch's limit, the armed stop is
// written (once), and the event loop can tell that it was the watch's.
TEST(LastStop, TheEventLoopsWatchWritesTheStopWhenTheLoopStopsBeating) {
    test::HandWatchClock clock;
    Pipe port;
    WatchEventLoop(true);
    ArmLastStop(port.fds[1], kStop);
    const unsigned stopsBefore = LoopWatchStops();
    // Beating, for longer than the limit.
    for (double passed = 0.0; passed < LoopWatchLimitSeconds() * 1.5; passed += clock.kTickSeconds) {
        EventLoopBeats();
        clock.Tick();
    }
    EXPECT_EQ(port.Read(), "");
    EXPECT_EQ(LastStopPort(), port.fds[1]);
    // No beat more: the stop, once the limit has passed.
    std::string written;
    QElapsedTimer patience;
    patience.start();
    while (written.size() < kStop.size() && patience.elapsed() < test::kPatienceMs) {
        clock.Tick();
        written += port.Read();
    }
    EXPECT_EQ(written, kStop);
    EXPECT_EQ(LastStopPort(), -1);
    EXPECT_EQ(LoopWatchStops(), stopsBefore + 1);
    WatchEventLoop(false);
}

// The watch counts only while the stop is armed: a watched thread that did
// not beat for longer than the limit before the arming (a stall just before
// a Start) leaves nothing to stop once it beats again. The watched thread is
// whichever beats: here one of its own, as the machine's thread, held
// 1.2 s after the arming while the main thread goes on: the stop.
TEST(LastStop, TheWatchCountsFromTheArmingAndWatchesTheThreadThatBeats) {
    test::HandWatchClock clock;
    Pipe port;
    WatchEventLoop(true);
    const unsigned stopsBefore = LoopWatchStops();
    // A stall before the arming, longer than the limit.
    clock.Pass(LoopWatchLimitSeconds() * 1.5);
    // The machine's thread beats once for every beat asked of it.
    std::atomic<unsigned> asked{0};
    std::atomic<unsigned> beaten{0};
    std::atomic<bool> done{false};
    std::thread machine([&] {
        while (!done.load()) {
            if (beaten.load() != asked.load()) {
                EventLoopBeats();
                beaten.store(asked.load());
            }
            ::usleep(1'000);
        }
    });
    const auto beat = [&] {
        asked.fetch_add(1);
        QElapsedTimer patience;
        patience.start();
        while (beaten.load() != asked.load() && patience.elapsed() < test::kPatienceMs) ::usleep(1'000);
    };
    ArmLastStop(port.fds[1], kStop);
    // Beating after the arming, for longer than the limit: nothing written.
    for (double passed = 0.0; passed < LoopWatchLimitSeconds() * 1.5; passed += clock.kTickSeconds) {
        beat();
        clock.Tick();
    }
    EXPECT_EQ(port.Read(), "");
    EXPECT_EQ(LastStopPort(), port.fds[1]);
    EXPECT_EQ(LoopWatchStops(), stopsBefore);
    // The beating thread held for 1.2 s (it beats no more): the stop, though
    // this thread runs.
    clock.Pass(1.2);
    std::string written = port.Read();
    QElapsedTimer patience;
    patience.start();
    while (written.size() < kStop.size() && patience.elapsed() < test::kPatienceMs) {
        clock.Tick();
        written += port.Read();
    }
    done.store(true);
    machine.join();
    EXPECT_EQ(written, kStop);
    EXPECT_EQ(LoopWatchStops(), stopsBefore + 1);
    WatchEventLoop(false);
}

// A signal the kernel sends once, not by a fault that comes again (here a
// breakpoint instruction, as the terminal's quit key or a CPU limit comes):
// the handler raises it again, so that the program ends as it would have
// instead of going on with the stop already written.
TEST(LastStop, ASignalFromTheKernelThatDoesNotComeAgainStillEndsTheProgram) {
#if defined(__x86_64__) || defined(__i386__)
    const ChildEnd end = RunChild(nullptr, [] { asm volatile("int3"); });
    EXPECT_EQ(end.Signal(), SIGTRAP) << end.status;
    EXPECT_EQ(end.written, kStop);
#else
    GTEST_SKIP() << "a breakpoint instruction that the processor steps over is known here for x86 only";
#endif
}

// A signal the program was started with ignored does not end it, nor do
// SIGPIPE and SIGXFSZ, which the program ignores, nor the C library's own
// 33 sent from outside: nothing is written, and the stop stays armed.
// Ctrl+Z and a background job's reads and writes of its terminal (SIGTSTP,
// SIGTTIN, SIGTTOU) do not suspend it either. An ignored SIGABRT does not keep abort() from ending
// the program, nor an ignored SIGHUP the system's end, so their stop is
// written.
TEST(LastStop, AnIgnoredSignalWritesNothing) {
    const struct {
        int sig;
        void (*ignore)();
        void (*send)();
    } cases[] = {{SIGQUIT, Ignore<SIGQUIT>, Send<SIGQUIT>},
                 {SIGXCPU, Ignore<SIGXCPU>, Send<SIGXCPU>},
                 {SIGUSR1, Ignore<SIGUSR1>, Send<SIGUSR1>},
                 // Ignored by the program itself: a write to a pipe whose
                 // reader went away fails instead.
                 {SIGPIPE, nullptr, Send<SIGPIPE>},
                 {SIGXFSZ, nullptr, Send<SIGXFSZ>},
                 // Nor is the program ever suspended.
                 {SIGTSTP, OwnProcessGroup, Send<SIGTSTP>},
                 {SIGTTIN, OwnProcessGroup, Send<SIGTTIN>},
                 {SIGTTOU, OwnProcessGroup, Send<SIGTTOU>},
#ifdef __SIGRTMIN
                 {kLibraryHandledSignal, HadASecondThread, Send<kLibraryHandledSignal>},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sig);
        const ChildEnd end = RunChild(c.ignore, c.send);
        EXPECT_FALSE(end.suspended);
        EXPECT_EQ(end.ExitCode(), 0) << end.status;
        EXPECT_EQ(end.written, "");
    }
    const ChildEnd aborted = RunChild(Ignore<SIGABRT>, [] { ::abort(); });
    EXPECT_EQ(aborted.Signal(), SIGABRT) << aborted.status;
    EXPECT_EQ(aborted.written, kStop);
    // The system's end signals end the program however it was started.
    const ChildEnd hungUp = RunChild(Ignore<SIGHUP>, SendSignal(SIGHUP));
    EXPECT_EQ(hungUp.Signal(), SIGHUP) << hungUp.status;
    EXPECT_EQ(hungUp.written, kStop);
}

}  // namespace
}  // namespace qirel
