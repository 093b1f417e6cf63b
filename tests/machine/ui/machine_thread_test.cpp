// The machine's own thread against a fake indicator on a socket: it polls,
// checks and orders while the event thread (this test's) is held, follows a
// return to its end as the stroke reads back, and the watch on it stops the
// crosshead only when the machine's thread itself did not run. What is
// checked is what the indicator received, in its order, and what the thread
// reported; waits end on what the indicator received, never on a time. The
// watch counts by a clock the test moves (test::HandWatchClock): a thread the
// test holds is found held up however fast the computer, and one that runs
// is never taken for held up however busy it is.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/calibration_records.h"
#include "core/settings_record.h"
#include "indicator.h"
#include "machine/indicator_commands.h"
#include "machine/ui/end_signals.h"
#include "machine/ui/machine_thread.h"
#include "support/hand_watch_clock.h"
#include "support/wait_for.h"

namespace qirel {
namespace {

// The indicator on the other end of a socket: answers each poll with the
// load and stroke the test sets, runs a return to the stroke zero a step
// per stroke poll, and logs every command with what it answered.
class FakeIndicator {
public:
    struct Entry {
        sim::Command::Kind kind;
        double load;    // the load a load poll was answered with
        bool mainHeld;  // the test's (event) thread was held meanwhile
    };

    std::atomic<double> load{0.0};
    std::atomic<double> stroke{0.0};
    std::atomic<double> returnStep{0.5};
    std::atomic<bool> mainHeld{false};

    FakeIndicator() {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0) fds_[0] = fds_[1] = -1;
        thread_ = std::thread([this] { Run(); });
    }
    ~FakeIndicator() {
        done_ = true;
        thread_.join();
        for (int fd : fds_) ::close(fd);
    }
    int ProgramEnd() const { return fds_[0]; }

    std::vector<Entry> Log() const {
        std::lock_guard lock(mutex_);
        return log_;
    }
    std::size_t Count(sim::Command::Kind kind, std::size_t from = 0) const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (std::size_t i = from; i < log_.size(); ++i) n += log_[i].kind == kind;
        return n;
    }
    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return log_.size();
    }
    bool Returning() const { return returning_; }

private:
    void Run() {
        sim::CommandParser parser;
        while (!done_) {
            pollfd p{fds_[1], POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0) continue;
            char buf[256];
            const ssize_t n = ::read(fds_[1], buf, sizeof buf);
            if (n <= 0) continue;
            std::vector<sim::Command> commands;
            parser.Feed(std::string_view(buf, static_cast<std::size_t>(n)), commands);
            for (const sim::Command& c : commands) Take(c);
        }
    }
    void Take(const sim::Command& c) {
        std::string reply;
        const double answered = load;
        switch (c.kind) {
            case sim::Command::PollLoad: reply = "L0 " + sim::ValueField(answered, 2); break;
            case sim::Command::PollDisp: {
                if (returning_) {
                    const double s = stroke, step = returnStep;
                    const double next = s > step ? s - step : s < -step ? s + step : 0.0;
                    stroke = next;
                    if (next == 0.0) returning_ = false;
                }
                reply = "S0 " + sim::ValueField(stroke, 3);
                break;
            }
            case sim::Command::Return: returning_ = true; break;
            case sim::Command::Up:
            case sim::Command::Down:
            case sim::Command::Stop: returning_ = false; break;
            default: break;
        }
        {
            std::lock_guard lock(mutex_);
            log_.push_back({c.kind, answered, mainHeld});
        }
        if (!reply.empty()) {
            reply += '\x03';
            [[maybe_unused]] const ssize_t w = ::write(fds_[1], reply.data(), reply.size());
        }
    }

    int fds_[2] = {-1, -1};
    std::atomic<bool> done_{false};
    std::atomic<bool> returning_{false};
    mutable std::mutex mutex_;
    std::vector<Entry> log_;
    std::thread thread_;
};

// Holds the calling thread (no event handled) until `done` or the patience.
bool HoldUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < test::kPatienceMs) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

// The records of a machine whose readings pass through unchanged: no
// moving average, the indicator's units shown, the load maximum limit of
// the tension test at 50.
MachineRecords PlainRecords() {
    SetCalibrationDefaults();
    SettingsRecord& s = tSettings();
    s.TestKind = 0;
    s.Units.Load = s.IndUnits.Load;
    s.Units.Length = s.IndUnits.Length;
    s.Limit[0].LoadMax.fill(50);
    s.Limit[0].Enable = {-1, 0, 0, 0};
    s.Break.LoadOn.fill(0);
    s.Break.DispOn.fill(0);
    s.TestCond.LoadTargetOn = s.TestCond.DispTargetOn = 0;
    tMachineSetup().FilterOn.fill(0);
    return MachineRecords::OfProgram();
}

struct Rig {
    test::HandWatchClock clock;
    FakeIndicator ind;
    MachineThread machine{PlainRecords()};
    MachineCommands commands{machine};
    std::vector<TestEnd> stops;
    std::vector<std::string> history;
    std::vector<double> shortBy;
    int readings = 0;
    int returnsOver = 0;
    int unwatched = 0;
    int silent = 0;

    Rig() {
        QObject::connect(&machine, &MachineThread::Stopped, [this](const TestEnd& e) { stops.push_back(e); });
        QObject::connect(&machine, &MachineThread::History, [this](const std::string& l) { history.push_back(l); });
        QObject::connect(&machine, &MachineThread::Reading, [this](const MachineReading&) { ++readings; });
        QObject::connect(&machine, &MachineThread::ReturnOver, [this] { ++returnsOver; });
        QObject::connect(&machine, &MachineThread::Unwatched, [this] { ++unwatched; });
        QObject::connect(&machine, &MachineThread::Silent, [this](double) { ++silent; });
        QObject::connect(&machine, &MachineThread::ReturnStoppedShort, [this](double left) { shortBy.push_back(left); });
    }
    bool Start() {
        const bool open = machine.Start(DescriptorPort(ind.ProgramEnd()));
        commands.StartPolling(0);
        return open;
    }
    bool Received(sim::Command::Kind kind, std::size_t from = 0) const { return ind.Count(kind, from) > 0; }
    std::size_t Polls(std::size_t from = 0) const {
        return ind.Count(sim::Command::PollLoad, from) + ind.Count(sim::Command::PollDisp, from);
    }
    bool Told(std::string_view text) const {
        for (const std::string& l : history)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

std::vector<std::string> MoveUp() { return {SpeedCommand(100), std::string(kCmdUp)}; }

// The event thread held for 3 s and more while a test moves the crosshead:
// the thread polls throughout, and a load that meets a check is stopped on
// the reading the check says (a limit on the fourth reading beyond it, as
// its count says; a break or a target on the reading itself), while the
// event thread is still held; the watch writes nothing (the machine's
// thread ran). The window hears why once it runs.
TEST(MachineThread, ChecksAndOrdersGoOnWhileTheEventThreadIsHeld) {
    const struct {
        const char* name;
        void (*set)(SettingsRecord&);
        double load;            // the load the indicator turns to
        std::size_t readings;   // readings from the first at that load to the stop
        TestEnd end;
    } cases[] = {
        {"the load maximum limit", [](SettingsRecord&) {}, 60.0, 4, {TestEndReason::LoadMaxLimit, 50.0}},
        {"a break: the load step",
         [](SettingsRecord& s) {
             s.Limit[0].Enable.fill(0);
             s.Break.LoadOn[0] = -1;
             s.Break.LoadDrop[0] = 30.0;
             s.Break.DropRatio[0] = 0.99;
             s.Break.ArmLoad[0] = 1e6;
         },
         40.0, 1, {TestEndReason::LoadStep, 30.0}},
        {"the target load",
         [](SettingsRecord& s) {
             s.Limit[0].Enable.fill(0);
             s.TestCond.LoadTargetOn = -1;
             s.TestCond.LoadTarget = 30.0;
         },
         35.0, 1, {TestEndReason::LoadTarget, 30.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlainRecords();
        c.set(tSettings());
        test::HandWatchClock clock;
        FakeIndicator ind;
        ind.load = 5.0;
        MachineThread machine(MachineRecords::OfProgram());
        MachineCommands commands(machine);
        std::vector<TestEnd> stops;
        int readings = 0;
        QObject::connect(&machine, &MachineThread::Stopped, [&](const TestEnd& e) { stops.push_back(e); });
        QObject::connect(&machine, &MachineThread::Reading, [&](const MachineReading&) { ++readings; });
        ASSERT_TRUE(machine.Start(DescriptorPort(ind.ProgramEnd())));
        commands.StartPolling(0);
        const unsigned watchStops = LoopWatchStops();
        const auto polls = [&](std::size_t from) {
            return ind.Count(sim::Command::PollLoad, from) + ind.Count(sim::Command::PollDisp, from);
        };
        ind.mainHeld = true;
        const std::size_t heldFrom = ind.Size();
        QElapsedTimer held;
        held.start();
        commands.StartTest(MoveUp());
        const std::size_t from = ind.Size();
        ASSERT_TRUE(HoldUntil([&] { return ind.Count(sim::Command::Up) > 0 && held.elapsed() >= 3000 && polls(from) >= 40; }));
        ind.load = c.load;
        ASSERT_TRUE(HoldUntil([&] { return ind.Count(sim::Command::Stop) > 0; }));
        ind.mainHeld = false;

        const auto log = ind.Log();
        std::size_t first = log.size(), stop = log.size();
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (first == log.size() && log[i].kind == sim::Command::PollLoad && log[i].load == c.load) first = i;
            if (stop == log.size() && log[i].kind == sim::Command::Stop) stop = i;
        }
        ASSERT_LT(first, stop);
        // The readings the check waits for, then the stop, nothing in between.
        EXPECT_EQ(stop - first, c.readings);
        for (std::size_t i = first; i < stop; ++i)
            EXPECT_TRUE(log[i].kind == sim::Command::PollLoad || log[i].kind == sim::Command::PollDisp) << i;
        // All of it while the event thread was held.
        for (std::size_t i = heldFrom; i <= stop; ++i) EXPECT_TRUE(log[i].mainHeld) << i;
        EXPECT_EQ(LoopWatchStops(), watchStops);

        // Told first why: the window's test run, taking the same readings,
        // answers with the same stops, which do not go out again.
        ASSERT_TRUE(test::WaitFor([&] { return !stops.empty(); }));
        EXPECT_EQ(stops.front(), c.end);
        EXPECT_GT(readings, 40);
    }
}

// A return runs while the event thread is held: it ends where the stroke
// reads its zero, with no stop sent, and the crosshead counts as standing
// from then on (nothing armed, nothing watched).
TEST(MachineThread, AReturnWithTheEventThreadHeldCompletes) {
    Rig r;
    r.ind.stroke = 12.0;
    ASSERT_TRUE(r.Start());
    const unsigned watchStops = LoopWatchStops();
    r.ind.mainHeld = true;
    r.commands.SendOrder(kCmdReturn);
    ASSERT_TRUE(HoldUntil([&] { return r.Received(sim::Command::Return) && !r.ind.Returning(); }));
    // Over as read back: the last stop is no longer armed.
    ASSERT_TRUE(HoldUntil([&] { return LastStopPort() == -1; }));
    r.ind.mainHeld = false;
    EXPECT_FALSE(r.Received(sim::Command::Stop));
    EXPECT_EQ(r.ind.stroke.load(), 0.0);
    EXPECT_EQ(LoopWatchStops(), watchStops);
    ASSERT_TRUE(test::WaitFor([&] { return r.returnsOver == 1; }));
    EXPECT_TRUE(r.shortBy.empty());
}

// A stall of the event thread and of the machine's thread just before a
// Start (the crosshead standing, the stop not armed) never stops the test
// that follows.
TEST(MachineThread, AStallBeforeStartNeverStopsTheTest) {
    Rig r;
    ASSERT_TRUE(r.Start());
    const unsigned watchStops = LoopWatchStops();
    // The machine's thread held with the crosshead standing, longer than the
    // watch allows; the Start comes in meanwhile and arms the stop the moment
    // the thread runs again.
    std::atomic<bool> release{false};
    std::atomic<bool> held{false};
    QMetaObject::invokeMethod(
        r.machine.ThreadObject(),
        [&] {
            held = true;
            HoldUntil([&] { return release.load(); });
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(HoldUntil([&] { return held.load(); }));
    r.commands.StartTest(MoveUp());
    r.clock.Pass(LoopWatchLimitSeconds() * 1.5);
    release = true;
    ASSERT_TRUE(HoldUntil([&] { return r.Received(sim::Command::Up); }));
    // Less than the limit after the arming, whatever the thread did.
    r.clock.Pass(LoopWatchLimitSeconds() * 0.5);
    const std::size_t from = r.ind.Size();
    ASSERT_TRUE(test::WaitFor([&] { return r.Polls(from) >= 40; }));
    EXPECT_FALSE(r.Received(sim::Command::Stop));
    EXPECT_EQ(LoopWatchStops(), watchStops);
    EXPECT_TRUE(r.stops.empty());
}

// The machine's thread held while the crosshead moves (a test, a return):
// the watch writes the stop from outside it; once it runs again the thread
// says truthfully why (the computer did not let the program watch the
// machine, never the indicator), a test ends for that reason, and a return
// cut short says how far it had left, which Re then finishes.
TEST(MachineThread, AMachineThreadHeldUpIsStoppedWithTheTrueReason) {
    const struct {
        const char* name;
        bool test;
    } cases[] = {{"during a test", true}, {"during a return", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        // A return far longer than the hold.
        r.ind.stroke = 500.0;
        r.ind.returnStep = 0.001;
        ASSERT_TRUE(r.Start());
        const unsigned watchStops = LoopWatchStops();
        if (c.test) r.commands.StartTest(MoveUp());
        else r.commands.SendOrder(kCmdReturn);
        const auto moving = c.test ? sim::Command::Up : sim::Command::Return;
        ASSERT_TRUE(HoldUntil([&] { return r.Received(moving); }));
        const std::size_t from = r.ind.Size();
        ASSERT_TRUE(HoldUntil([&] { return r.Polls(from) >= 10; }));
        std::atomic<bool> held{false};
        std::atomic<bool> released{false};
        QMetaObject::invokeMethod(
            r.machine.ThreadObject(),
            [&] {
                held = true;
                HoldUntil([&] { return r.Received(sim::Command::Stop); });
                released = true;
            },
            Qt::QueuedConnection);
        ASSERT_TRUE(HoldUntil([&] { return held.load(); }));
        // Held 1.2 s by the watch's clock: the stop comes from outside the
        // thread once the limit has passed.
        const double heldFrom = r.clock.Now();
        r.clock.Pass(LoopWatchLimitSeconds() * 0.9);
        EXPECT_FALSE(r.Received(sim::Command::Stop));
        r.clock.Pass(1.2 - LoopWatchLimitSeconds() * 0.9);
        QElapsedTimer patience;
        patience.start();
        while (!r.Received(sim::Command::Stop) && patience.elapsed() < test::kPatienceMs) r.clock.Tick();
        ASSERT_TRUE(HoldUntil([&] { return released.load(); }));
        EXPECT_TRUE(r.Received(sim::Command::Stop));
        EXPECT_GE(r.clock.Now() - heldFrom + 1e-9, LoopWatchLimitSeconds());
        EXPECT_EQ(LoopWatchStops(), watchStops + 1);
        // Told once it runs again: the watch's stop (the window says why,
        // and ends the test for that reason), never a silent indicator.
        ASSERT_TRUE(test::WaitFor([&] { return r.unwatched > 0; }));
        EXPECT_EQ(r.unwatched, 1);
        EXPECT_EQ(r.silent, 0);
        EXPECT_TRUE(r.Told("ST"));
        if (c.test) {
            EXPECT_TRUE(r.stops.empty());
        } else {
            ASSERT_TRUE(test::WaitFor([&] { return !r.shortBy.empty(); }));
            EXPECT_GT(r.shortBy.front(), 0.0);
            EXPECT_LE(r.shortBy.front(), 500.0);
            // Re finishes it.
            r.ind.returnStep = 5.0;
            const std::size_t before = r.ind.Count(sim::Command::Return);
            r.commands.SendOrder(kCmdReturn);
            ASSERT_TRUE(test::WaitFor([&] { return r.ind.Count(sim::Command::Return) > before && r.returnsOver == 1; }));
            EXPECT_EQ(r.ind.stroke.load(), 0.0);
        }
    }
}

}  // namespace
}  // namespace qirel
