// The link against the simulated indicator on a pseudo-terminal: start-up
// commands, alternating polls answered, orders reaching the indicator byte for
// byte, replies and streamed frames with faults (single bytes, noise between
// frames, other framing, dropped frames, a device that falls silent), a
// device that goes away, and the port's error messages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLockFile>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/fileio.h"
#include "machine/live_readings.h"
#include "machine/comm_link.h"
#include "machine/frame_assembler.h"
#include "machine/reading_dispatch.h"
#include "machine/ui/dlg_comm.h"
#include "machine/ui/end_signals.h"
#include "machine/ui/serial_link.h"
#include "modal_answerer.h"
#include "sim_process.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

using test::ModalAnswerer;
using test::SimProcess;
using test::WaitFor;

// COM1 goes to `com1`; every other port to a device that does not exist, so
// that no test touches real hardware.
void WritePortMap(const std::filesystem::path& folder, const std::string& com1) {
    std::string text = "COM1=" + com1 + "\n";
    for (int n = 2; n <= 16; ++n) text += "COM" + std::to_string(n) + "=" + (folder / "absent").string() + "\n";
    ASSERT_TRUE(WriteFileAtomic(folder / "ports.map", text));
}

// The simulator's arguments for PollAndTakeEveryWholeReply: it falls silent
// for good after `frames` replies.
QStringList SilentAfter(int frames) { return {"--silent-after", QString::number(frames), "--silent-for", "100000"}; }

// Polls until the simulator (started with SilentAfter) has fallen silent and
// the program has taken as many replies as it sent whole; then checks the
// simulator's count: one reply per poll up to then, and the program took
// every one that was whole.
void PollAndTakeEveryWholeReply(SerialLink& link, SimProcess& sim) {
    link.StartPolling(1);
    const FrameHandover& handed = link.Live().tFrameHandover;
    const auto silent = [&] {
        const auto faults = sim.Lines("FAULT");
        return std::find(faults.begin(), faults.end(), "silent") != faults.end();
    };
    ASSERT_TRUE(WaitFor([&] { return silent() && handed.Count >= std::int64_t(sim.Lines("REPLY").size()); }))
        << handed.Count;
    link.StopPolling();
    sim.Stop();
    const auto end = sim.Lines("END");
    ASSERT_EQ(end.size(), 1u);
    std::size_t polls = 0;  // answered: those before the one the silence began with
    for (const test::SimLogLine& l : sim.Log()) {
        if (l.kind == "FAULT" && l.text == "silent") break;
        polls += l.kind == "CMD";
    }
    ASSERT_GT(polls, 0u);
    EXPECT_EQ(end[0], "frames=" + std::to_string(polls - 1) + " good=" + std::to_string(handed.Count));
    EXPECT_EQ(sim.Lines("REPLY").size(), static_cast<std::size_t>(handed.Count));
}

class SerialLinkQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("QIREL_PORTS_MAP");
        live.link.ResetLinkState();
        tComm() = CommSettings::Defaults();
        live.tFrameHandover = {};
        live.tFrameStats = {};
        live.link.services.History = [this](std::string_view s) { history.emplace_back(s); };
        live.link.services.CommType = [this] { return commType; };
        tMachineSetup().CommType = kIndicatorPolled;
    }
    void TearDown() override { tMachineSetup().CommType = kIndicatorPolled; }

    TempDir dir;
    std::vector<std::string> history;
    std::int16_t commType = kIndicatorPolled;
    LiveReadings live;
};

TEST_F(SerialLinkQtTest, StartUpCommandsThenAlternatingPollsAndOrdersByteForByte) {
    SimProcess sim(dir.path(), {"--baud", "19200"});
    ASSERT_FALSE(sim.Path().empty());
    WritePortMap(dir.path(), sim.Path());

    SerialLink link(dir.path(), live);
    link.CommPortScan();
    EXPECT_TRUE(live.link.aPortAvailable[0]);
    for (int i = 1; i < 16; ++i) EXPECT_FALSE(live.link.aPortAvailable[static_cast<std::size_t>(i)]) << i;

    // Start-up: the load range command is queued before and after the open.
    link.SendOrder("LA");
    ASSERT_TRUE(link.CommOpen());
    EXPECT_EQ(tComm().PortOpen, -1);
    link.SendOrder("LA");
    link.StartPolling(20);

    ASSERT_TRUE(WaitFor([this] { return live.tFrameHandover.CountL >= 3 && live.tFrameHandover.CountS >= 3; }))
        << live.tFrameHandover.Count;
    // A direction and its speed, given as the motion orders give them: one
    // hand-over, so no poll goes out between them however late the machine's
    // thread runs.
    const std::string directionAndSpeed[] = {"\x02SH\x03", "\x02SC00100\x03"};
    link.SendOrders(directionAndSpeed);
    const std::string sh = "\\x02SH\\x03", sc = "\\x02SC00100\\x03";
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto c = sim.Lines("CMD");
            return std::count(c.begin(), c.end(), sc) == 1 && c.back() != sc && live.tFrameHandover.CountL >= 5;
        }));
    link.StopPolling();

    const std::vector<std::string> cmds = sim.Lines("CMD");
    ASSERT_GE(cmds.size(), 8u);
    EXPECT_EQ(cmds[0], "LA");
    EXPECT_EQ(cmds[1], "LA");
    std::size_t i = 2;
    std::string expectPoll = "L0";
    for (; i < cmds.size() && cmds[i] != sh; ++i) {
        EXPECT_EQ(cmds[i], expectPoll) << i;
        expectPoll = expectPoll == "L0" ? "S0" : "L0";
    }
    ASSERT_LT(i + 1, cmds.size());
    EXPECT_EQ(cmds[i + 1], sc);  // the speed right behind its direction
    for (i += 2; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i], expectPoll) << i;
        expectPoll = expectPoll == "L0" ? "S0" : "L0";
    }
    EXPECT_TRUE(sim.Lines("JUNK").empty());

    // Every poll answered; the answers are the reply layout.
    EXPECT_EQ(live.tFrameHandover.LastL.size(), 11u);
    EXPECT_EQ(live.tFrameHandover.LastL.substr(0, 3), "L0 ");
    EXPECT_EQ(live.tFrameHandover.LastS.substr(0, 3), "S0 ");
    // Each order's line comes as the machine's thread tells the window it went out.
    EXPECT_TRUE(WaitFor([&] { return history.size() >= 4; }));
    EXPECT_EQ(history, (std::vector<std::string>{"", "", "SH", "SC00100"}));

    link.DrainQueue();
    link.CommClose();
    EXPECT_EQ(tComm().PortOpen, 0);
    EXPECT_FALSE(link.PortOpen());
}

TEST_F(SerialLinkQtTest, FaultyRepliesLoseNoGoodFrame) {
    SimProcess sim(dir.path(), QStringList{"--baud", "0", "--split-every", "3", "--malformed-every", "9",
                                           "--restart-every", "2", "--drop-every", "13"} +
                                   SilentAfter(30));
    WritePortMap(dir.path(), sim.Path());
    SerialLink link(dir.path(), live);
    ASSERT_TRUE(link.CommOpen());
    // A malformed or dropped reply holds the next poll back 0.5 s.
    PollAndTakeEveryWholeReply(link, sim);
    EXPECT_GT(live.tFrameStats.Discarded, 0);
}

TEST_F(SerialLinkQtTest, StreamedFramesAllArrive) {
    commType = kIndicatorStreams;
    tMachineSetup().CommType = kIndicatorStreams;  // as the machine's thread reads it
    SimProcess sim(dir.path(), {"--stream", "--stream-rate", "0", "--stream-count", "3000", "--restart-every", "9",
                                "--malformed-every", "13", "--split-every", "5"});
    WritePortMap(dir.path(), sim.Path());
    SerialLink link(dir.path(), live);
    ASSERT_TRUE(link.CommOpen());
    link.SendOrder("LA");  // the first command starts the stream
    link.StartPolling(1);
    ASSERT_TRUE(WaitFor([&] { return !sim.Lines("STREAMED").empty(); }));
    const std::string streamed = sim.Lines("STREAMED")[0];
    const std::string good = streamed.substr(streamed.find("good=") + 5);
    ASSERT_TRUE(WaitFor([&] { return std::to_string(live.tFrameHandover.CountD) == good; }))
        << live.tFrameHandover.CountD << " of " << good;
    EXPECT_EQ(live.tFrameHandover.LastD.size(), 29u);
    EXPECT_EQ(live.tFrameHandover.CountL + live.tFrameHandover.CountS, 0);
    // Streaming: only the command went out, never a poll.
    EXPECT_EQ(sim.Lines("CMD"), std::vector<std::string>{"LA"});
    EXPECT_TRUE(live.link.bStreaming);
}

// A program closes a port before it lets go of the port's lock file. In that
// moment the terminal may already be handed to the next simulator (tests run
// side by side): the next simulator must take another terminal, or its
// program would be refused the port.
TEST_F(SerialLinkQtTest, ANewSimulatorDoesNotGetATerminalStillLocked) {
    const int probe = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    ASSERT_EQ(::grantpt(probe), 0);
    ASSERT_EQ(::unlockpt(probe), 0);
    const std::string terminal = ::ptsname(probe);
    std::string name = terminal.substr(5);  // "pts/3" -> "pts_3"
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path lock = std::filesystem::path("/var/lock") / ("LCK.." + name);
    QLockFile held(QString::fromStdString(lock.string()));  // as a port that is open takes it
    if (!held.tryLock(0)) {
        ::close(probe);
        GTEST_SKIP() << "cannot take the lock " << lock;
    }
    ::close(probe);  // the terminal is free, its lock not yet
    SimProcess sim(dir.path(), {});
    WritePortMap(dir.path(), sim.Path());
    SerialLink link(dir.path(), live);
    const bool opened = link.CommOpen();
    held.unlock();
    EXPECT_NE(sim.Path(), terminal);
    EXPECT_TRUE(opened);
}

TEST_F(SerialLinkQtTest, OpenFailureMessageByLanguage) {
    WritePortMap(dir.path(), (dir.path() / "absent").string());
    struct Case {
        std::int16_t language;
        std::int16_t port;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {1, 3, "Port Error", "Com3 Serial Port Error     "},
        {0, 3, "통신오류", "Com3 통신포트를 열수 없습니다. "},
        {1, 1, "Port Error", "Com1 Serial Port Error     "},
        {1, 17, "Port Error", "Com17 Serial Port Error     "},
        {2, 3, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no message");
        ModalAnswerer boxes(QMessageBox::Ok);
        ScriptedPrompts prompts;
        SerialLink link(dir.path(), live);
        link.SetPrompts(&prompts);
        link.Language = [&] { return c.language; };
        tComm().Port = c.port;
        tComm().PortOpen = -1;
        live.link.bReplyReceived = false;
        EXPECT_FALSE(link.CommOpen());
        EXPECT_EQ(tComm().PortOpen, 0);
        EXPECT_FALSE(live.link.bReplyReceived);
        // The link never opens a message box of its own.
        EXPECT_TRUE(boxes.Seen().empty());
        if (!c.text) {
            EXPECT_TRUE(prompts.shown.empty());
            continue;
        }
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].title, c.title);
        EXPECT_EQ(prompts.shown[0].text, c.text);
        EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Critical);
    }
}

TEST_F(SerialLinkQtTest, ClosedPortTakesCommandsOffAndSendsNothing) {
    SimProcess sim(dir.path(), {"--baud", "0"});
    WritePortMap(dir.path(), sim.Path());
    SerialLink link(dir.path(), live);
    live.link.bReplyReceived = true;
    link.SendOrder("\x02SH\x03");
    link.StartPolling(1);
    ASSERT_TRUE(WaitFor([&] { return history.size() == 1; }));
    test::RunEventsFor(100);
    EXPECT_EQ(live.link.tCommBuf.QueueCount, 0);
    EXPECT_EQ(history, std::vector<std::string>{"Not Sent: SH"});
    EXPECT_TRUE(sim.Lines("CMD").empty());
}


// Replies in single bytes, with noise between them, without STX and ended by
// EOT: every whole reply is taken, nothing else becomes a frame, and the
// history has nothing to say.
TEST_F(SerialLinkQtTest, RepliesInAnyShapeLoseNoGoodFrameAndInventNone) {
    struct Case {
        const char* name;
        QStringList args;
    };
    const Case cases[] = {
        {"single bytes", {"--split-every", "1"}},
        {"noise between frames", {"--garbage-every", "1"}},
        {"no STX, EOT at the end", {"--no-stx", "--eot"}},
        {"all of them", {"--garbage-every", "2", "--no-stx", "--eot", "--split-every", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir own;
        live.tFrameHandover = {};
        live.tFrameStats = {};
        live.link.ResetLinkState();
        history.clear();
        SimProcess sim(own.path(), QStringList{"--baud", "0"} + c.args + SilentAfter(30));
        WritePortMap(own.path(), sim.Path());
        SerialLink link(own.path(), live);
        ASSERT_TRUE(link.CommOpen());
        PollAndTakeEveryWholeReply(link, sim);
        EXPECT_EQ(live.tFrameHandover.LastL.substr(0, 3), "L0 ");
        EXPECT_EQ(live.tFrameHandover.LastS.substr(0, 3), "S0 ");
        EXPECT_EQ(live.tFrameHandover.LastL.size(), 11u);
        EXPECT_TRUE(history.empty()) << history.front();
    }
}

// Streamed frames dropped, with noise between them, in other framing and in
// single bytes: the program takes exactly the whole ones.
TEST_F(SerialLinkQtTest, StreamedFramesWithFaultsLoseNoneAndInventNone) {
    commType = kIndicatorStreams;
    tMachineSetup().CommType = kIndicatorStreams;  // as the machine's thread reads it
    struct Case {
        const char* name;
        QStringList args;
    };
    const Case cases[] = {
        {"frames dropped", {"--drop-every", "7"}},
        {"noise between frames", {"--garbage-every", "3"}},
        {"no STX, EOT at the end", {"--no-stx", "--eot"}},
        {"some in single bytes", {"--split-every", "25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir own;
        live.tFrameHandover = {};
        live.link.ResetLinkState();
        history.clear();
        SimProcess sim(own.path(), QStringList{"--stream", "--stream-rate", "0", "--stream-count", "1500"} + c.args);
        WritePortMap(own.path(), sim.Path());
        SerialLink link(own.path(), live);
        ASSERT_TRUE(link.CommOpen());
        link.SendOrder("LA");  // the first command starts the stream
        link.StartPolling(1);
        ASSERT_TRUE(WaitFor([&] { return !sim.Lines("STREAMED").empty(); }));
        const std::string streamed = sim.Lines("STREAMED")[0];
        const std::string good = streamed.substr(streamed.find("good=") + 5);
        ASSERT_TRUE(WaitFor([&] { return std::to_string(live.tFrameHandover.CountD) == good; }))
            << live.tFrameHandover.CountD << " of " << good;
        test::RunEventsFor(50);
        EXPECT_EQ(std::to_string(live.tFrameHandover.Count), good);  // nothing more
        EXPECT_EQ(live.tFrameHandover.LastD.size(), 29u);
        EXPECT_EQ(history, std::vector<std::string>{""});  // the command "LA", sent
        EXPECT_EQ(sim.Lines("CMD"), std::vector<std::string>{"LA"});
    }
}

// A device that stops answering (six polls in a row go unanswered): the
// program polls on, never sooner than 0.5 s after an unanswered poll, and
// takes the replies again as soon as they come back. (The 0.5 s itself, to
// the tick, is the link's own test with a scripted clock.)
TEST_F(SerialLinkQtTest, SilentDeviceIsPolledEveryHalfSecondUntilItAnswersAgain) {
    SimProcess sim(dir.path(), {"--baud", "0", "--silent-after", "10", "--silent-polls", "6"});
    WritePortMap(dir.path(), sim.Path());
    SerialLink link(dir.path(), live);
    ASSERT_TRUE(link.CommOpen());
    link.StartPolling(1);
    ASSERT_TRUE(WaitFor([&] { return !sim.Lines("FAULT").empty(); }));
    const std::int64_t before = live.tFrameHandover.Count;
    // Replies are back after the sixth poll; then they flow at full speed again.
    ASSERT_TRUE(WaitFor([&] { return live.tFrameHandover.Count >= before + 20; })) << live.tFrameHandover.Count;
    link.StopPolling();
    sim.Stop();

    // The unanswered polls and the first one answered again, from the
    // simulator's log: the silence begins with a poll (logged before it).
    std::vector<double> times;
    double lastPoll = -1;
    bool silent = false;
    for (const test::SimLogLine& l : sim.Log()) {
        if (!silent) {
            if (l.kind == "CMD") lastPoll = l.time;
            if (l.kind == "FAULT" && l.text == "silent") {
                silent = true;
                times.push_back(lastPoll);
            }
            continue;
        }
        if (l.kind == "CMD") times.push_back(l.time);
        if (l.kind == "REPLY") break;
    }
    ASSERT_EQ(times.size(), 7u);
    // The simulator's clock reads a poll when it gets to it: on a busy
    // machine a single gap may look a little shorter, their mean may not.
    double sum = 0;
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        EXPECT_GE(gap, 0.3) << i;
        sum += gap;
    }
    EXPECT_GE(sum / static_cast<double>(times.size() - 1), 0.45);
    EXPECT_TRUE(history.empty());
}

// The last stop stays armed while the crosshead may move, and after the
// stop has left the link for as long as it waits in the port control's
// buffer: the terminal's output is held (as a device that takes no bytes),
// so the stop cannot reach the device until it is let go.
TEST_F(SerialLinkQtTest, TheLastStopStaysArmedUntilTheStopHasLeftThePortControl) {
    SimProcess sim(dir.path(), {"--baud", "0"});
    ASSERT_FALSE(sim.Path().empty());
    WritePortMap(dir.path(), sim.Path());
    SerialLink link(dir.path(), live);
    ASSERT_TRUE(link.CommOpen());
    const int port = link.PortHandle();
    link.StartPolling(1);
    link.SendOrder("\x02SH\x03");
    ASSERT_TRUE(WaitFor([this] { return live.link.bCrossheadMayMove; }));
    EXPECT_EQ(LastStopPort(), port);

    ASSERT_EQ(::tcflow(port, TCOOFF), 0);
    link.SendOrder("\x02ST\x03");
    link.SendOrder("\x02SC00000\x03");
    ASSERT_TRUE(WaitFor([this] { return live.link.tCommBuf.QueueCount == 0; }));
    EXPECT_FALSE(live.link.bCrossheadMayMove);
    EXPECT_GT(link.PortBytesWaiting(), 0);
    EXPECT_EQ(LastStopPort(), port);

    ASSERT_EQ(::tcflow(port, TCOON), 0);
    const auto commands = [&sim] {
        std::vector<std::string> c = sim.Lines("CMD");
        std::erase_if(c, [](const std::string& x) { return x == "L0" || x == "S0"; });
        return c;
    };
    ASSERT_TRUE(WaitFor([&] { return commands().size() >= 3; }));
    EXPECT_EQ(commands(), (std::vector<std::string>{"\\x02SH\\x03", "\\x02ST\\x03", "\\x02SC00000\\x03"}));
    ASSERT_TRUE(WaitFor([] { return LastStopPort() == -1; }));
    EXPECT_EQ(link.PortBytesWaiting(), 0);
    link.StopPolling();
}

// The last stop is armed the moment an order that may move the crosshead has
// gone out (the machine's thread arms it before it tells the order's history
// line), and let go once the stop has gone out; the lines come in order.
TEST_F(SerialLinkQtTest, TheLastStopIsArmedBeforeAMotionOrdersHistoryLine) {
    // The return runs for minutes from 2 mm (a return at the stroke zero is
    // over at its first stroke reading, before a busy test may look), fast
    // enough never to look as if it stood. The stroke reads back as a
    // calibrated machine's does; the records are put back afterwards.
    struct KeptCalibration {
        MachineSetupRecord setup = tMachineSetup();
        RangeOutputRecord ranges = tRangeOutput();
        std::array<LinearisationTable, 3> tables = aLinearisation();
        TestControlRecord control = tTestControl();
        ~KeptCalibration() {
            tMachineSetup() = setup;
            tRangeOutput() = ranges;
            aLinearisation() = tables;
            tTestControl() = control;
        }
    } kept;
    SetCalibrationDefaults();
    tMachineSetup().CommType = kIndicatorPolled;
    SimProcess sim(dir.path(), {"--return-speed", "0.6"});
    ASSERT_FALSE(sim.Path().empty());
    WritePortMap(dir.path(), sim.Path());
    SerialLink link(dir.path(), live);
    ASSERT_TRUE(link.CommOpen());
    const int port = link.PortHandle();
    std::vector<std::string> lines;
    live.link.services.History = [&](std::string_view line) { lines.emplace_back(line); };
    link.StartPolling(1);
    // Up to 2 mm, then every jog at speed 0: the crosshead stays there.
    link.SendOrder("\x02SC09999\x03");
    link.SendOrder("\x02SH\x03");
    ASSERT_TRUE(WaitFor([this] { return live.recording.aCurValue[1] >= 2.0; }));
    link.SendOrder("\x02SC00000\x03");
    link.SendOrder("\x02ST\x03");
    ASSERT_TRUE(WaitFor([&] { return LastStopPort() == -1 && lines.size() >= 4; }));
    for (const char* order : {"\x02SH\x03", "\x02SL\x03", "\x02SU\x03"}) {
        SCOPED_TRACE(order);
        lines.clear();
        link.SendOrder(order);
        // Armed while the crosshead may move: seen before the stop is given.
        ASSERT_TRUE(WaitFor([&] { return LastStopPort() == port; }));
        link.SendOrder("\x02ST\x03");
        ASSERT_TRUE(WaitFor([&] { return lines.size() >= 2; }));
        EXPECT_EQ(lines[0], CommandHistoryText(order));
        EXPECT_EQ(lines[1], "ST");
        EXPECT_TRUE(WaitFor([] { return LastStopPort() == -1; }));
    }
    link.StopPolling();
}

// At start-up a crosshead is taken for moving once the port is open: the
// last stop is armed from then on until the stop has gone out, which the
// queue sent at once does before any tick.
TEST_F(SerialLinkQtTest, ACrossheadTakenForMovingKeepsTheLastStopArmedUntilTheStopGoesOut) {
    SimProcess sim(dir.path(), {"--baud", "0"});
    ASSERT_FALSE(sim.Path().empty());
    WritePortMap(dir.path(), sim.Path());
    SerialLink link(dir.path(), live);
    link.SendOrder("LA");
    ASSERT_TRUE(link.CommOpen());
    const int port = link.PortHandle();
    EXPECT_EQ(LastStopPort(), -1);
    link.AssumeCrossheadMoving();
    EXPECT_TRUE(live.link.bCrossheadMayMove);
    EXPECT_EQ(LastStopPort(), port);

    link.SendOrder("\x02ST\x03");
    link.SendOrder("\x02SC00000\x03");
    link.SendQueueNow();
    EXPECT_EQ(live.link.tCommBuf.QueueCount, 0);
    EXPECT_FALSE(live.link.bCrossheadMayMove);
    EXPECT_EQ(LastStopPort(), -1);
    EXPECT_EQ(history, (std::vector<std::string>{"", "ST", "SC00000"}));
    ASSERT_TRUE(WaitFor([&sim] { return sim.Lines("CMD").size() >= 3; }));
    EXPECT_EQ(sim.Lines("CMD"), (std::vector<std::string>{"LA", "\\x02ST\\x03", "\\x02SC00000\\x03"}));
}

// The device goes away while the port is open (simulator killed): the
// program knows the port is closed, the history and the status bar say it
// was lost, a stop order queued afterwards is logged as not sent, and the
// port dialog's OK opens the port again.
TEST_F(SerialLinkQtTest, LostDeviceIsKnownShownAndLoggedAndTheDialogOpensItAgain) {
    auto sim = std::make_unique<SimProcess>(dir.path(), QStringList{"--baud", "0"});
    const std::string firstDevice = sim->Path();
    WritePortMap(dir.path(), firstDevice);
    SerialLink link(dir.path(), live);
    link.Language = [] { return std::int16_t{1}; };
    std::vector<std::string> status;
    link.ShowPortState = [&](const std::string& text) { status.push_back(text); };
    ASSERT_TRUE(link.CommOpen());
    link.StartPolling(1);
    ASSERT_TRUE(WaitFor([this] { return live.tFrameHandover.Count >= 5; }));

    sim->Process().kill();
    sim->Process().waitForFinished(test::kPatienceMs);
    ASSERT_TRUE(WaitFor([] { return tComm().PortOpen == 0; }));
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(history, std::vector<std::string>{"Port Lost: Com1 (" + firstDevice + ")"});
    EXPECT_EQ(status, std::vector<std::string>{"Com1 Serial Port Lost"});

    // The stop order never reaches a machine: the history says so.
    link.SendOrder("\x02ST\x03");
    link.SendOrder("\x02SC00000\x03");
    ASSERT_TRUE(WaitFor([this] { return live.link.tCommBuf.QueueCount == 0; }));
    test::RunEventsFor(50);
    EXPECT_EQ(history, (std::vector<std::string>{"Port Lost: Com1 (" + firstDevice + ")", "Not Sent: ST",
                                                 "Not Sent: SC00000"}));

    // The device is back (another terminal); the dialog's OK opens it.
    TempDir second;
    sim = std::make_unique<SimProcess>(second.path(), QStringList{"--baud", "0"});
    WritePortMap(dir.path(), sim->Path());
    {
        ModalAnswerer boxes(QMessageBox::Ok);
        ScriptedPrompts questions;
        questions.answers = {ScriptedPrompts::Yes};
        dlgComm dialog(link, questions);
        dialog.show();
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        EXPECT_EQ(questions.asked.size(), 1u);  // "Serial Port Change ?" only, no port error
        EXPECT_TRUE(questions.shown.empty());
        EXPECT_TRUE(boxes.Seen().empty());
    }
    EXPECT_EQ(tComm().PortOpen, -1);
    EXPECT_EQ(status.back(), "");
    EXPECT_EQ(history.back(), "Port Open: Com1 (" + sim->Path() + ")");
    link.SendOrder("\x02ST\x03");
    ASSERT_TRUE(WaitFor([&] {
        const auto c = sim->Lines("CMD");
        return std::find(c.begin(), c.end(), "\\x02ST\\x03") != c.end();
    }));
    // Its history line comes as the machine's thread tells the window it went out.
    EXPECT_TRUE(WaitFor([&] { return history.back() == "ST"; })) << history.back();
    link.StopPolling();
}

}  // namespace
}  // namespace qirel
