// The machine stops when it must, from the program's window against the
// simulated indicator: a tripped limit holds the moves towards it, every stop
// is the stop (also with a speed calibration that reads the count 0 as a slow
// move), a speed edit during a hold sends nothing, a silent indicator stops
// the test and says so, no test starts without a port, and a test stopped
// before its first point is saved and shown as an empty row. The assertions
// are on what the simulator received and what the program recorded. With
// QIREL_SCREENSHOT_DIR set the window is pictured after the silent indicator
// stopped the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/lot_results.h"
#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "machine/live_readings.h"
#include "machine/limit_checks.h"
#include "machine/manual_motion.h"
#include "machine/reading_dispatch.h"
#include "machine/reading_watch.h"
#include "machine/test_run.h"
#include "machine/ui/machine_thread.h"
#include "machine/ui/end_signals.h"
#include "machine/ui/live_labels_qt.h"
#include "machine/ui/serial_link.h"
#include "mainwindow/ui/sim_window.h"
#include "support/hand_watch_clock.h"
#include "support/screenshots.h"
#include "support/when_shown.h"
#include "mainwindow/ui/frm_main_panel.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;
using test::SimWindow;
using test::WaitFor;

const std::string kUp = "\\x02SH\\x03";
const std::string kDown = "\\x02SL\\x03";
const std::string kStop = "\\x02ST\\x03";
const std::string kZeroSpeed = "\\x02SC00000\\x03";

// One line of the simulator's log: its time stamp, its kind and its text.
struct SimLine {
    double time = 0;
    std::string kind;
    std::string text;
};

std::vector<SimLine> SimLog(const SimWindow& w) {
    std::vector<SimLine> out;
    QFile f(QString::fromStdString((w.dir.path() / "sim.log").string()));
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 2) continue;
        SimLine l;
        l.time = parts[0].toDouble();
        l.kind = parts[1].toStdString();
        if (parts.size() >= 3) l.text = line.mid(parts[0].size() + parts[1].size() + 2).toStdString();
        out.push_back(l);
    }
    return out;
}

// The commands from index `from` on.
std::vector<std::string> CommandsFrom(const SimWindow& w, std::size_t from) {
    const auto c = w.Commands();
    return {c.begin() + static_cast<std::ptrdiff_t>(std::min(from, c.size())), c.end()};
}

bool Has(const std::vector<std::string>& commands, const std::string& what) {
    return std::find(commands.begin(), commands.end(), what) != commands.end();
}

std::ptrdiff_t Count(const std::vector<std::string>& commands, const std::string& what) {
    return std::count(commands.begin(), commands.end(), what);
}

// Waits until the simulator has received `what` at or after index `from`.
bool Received(const SimWindow& w, std::size_t from, const std::string& what, int ms = test::kPatienceMs) {
    return WaitFor([&] { return Has(CommandsFrom(w, from), what); }, ms);
}

bool Red(QLabel* label) { return label->palette().color(QPalette::Window) == QColor(255, 0, 0); }

bool NotLive(QLabel* label) {
    return label->text().toStdString() == QtLiveLabels::kNotLiveText && !label->isEnabled();
}

bool Shown(const SimWindow& w, const std::string& text) {
    const auto& seen = w.answerer.Seen();
    return std::any_of(seen.begin(), seen.end(), [&](const auto& b) { return b.text.toStdString() == text; });
}

// A start whose port opens stops a crosshead a killed program may have left
// moving before its window shows, and so before any left test is offered:
// the indicator gets the stop first, before the poll timer runs and before
// the range commands the start-up queued, which wait for the timer. The
// last stop is no longer armed, and the history has the stop's lines after
// "Program Begin".
TEST(MachineStopsWindow, AStartWithAnOpenPortSendsTheStopBeforeItsWindowShows) {
    std::vector<std::string> received;
    int queued = -1;
    bool mayMove = true;
    int lastStop = 0;
    const SimWindow w({"--noise", "0"}, 0, {}, [&](SimWindow& started) {
        const LiveReadings& live = started.Live();
        queued = live.link.tCommBuf.QueueCount;
        mayMove = live.link.bCrossheadMayMove;
        lastStop = LastStopPort();
        EXPECT_FALSE(started.parts.link->Link().Polling());
        WaitFor([&] { return started.Commands().size() >= 2; });
        received = started.Commands();
    });
    EXPECT_EQ(received, (std::vector<std::string>{kStop, kZeroSpeed}));
    EXPECT_EQ(queued, 2);  // the load range, by its option and after the opening
    EXPECT_FALSE(mayMove);
    EXPECT_EQ(lastStop, -1);
    const std::string& history = sHistory();
    const std::size_t begin = history.find("Program Begin");
    const std::size_t stop = history.find("  ST\r\n", begin);
    ASSERT_NE(stop, std::string::npos) << history;
    EXPECT_NE(history.find("  SC00000\r\n", stop), std::string::npos) << history;
}

TEST(MachineStopsWindow, ATrippedLoadLimitHoldsJogsTowardsItAndLetsOneAwayGo) {
    SimWindow w({"--noise", "0", "--slack", "0.2"}, 0, [] {
        LimitSetup& l = tSettings().Limit[0];
        l.Enable[kLoadMaxCheck] = 1;
        l.LoadMax[0] = 300;
    });
    FrmMain& f = *w.window;
    const LimitChecks& limits = w.parts.limits->Limits();
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));

    // Up until the limit trips and the load stays beyond it.
    QTest::mousePress(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return limits.Counts()[kLoadMaxCheck] == kLimitCountMax; }));
    QTest::mouseRelease(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    ASSERT_TRUE(Red(f.TestColumn().ForTests().lblMonit[0]));

    // Pressed again, and held on the keyboard with its repeat: nothing goes
    // out but the release's stop, and the message comes again.
    const std::size_t held = w.Commands().size();
    f.SetStatusPanel(2, {});
    QTest::mousePress(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    QTest::mouseRelease(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    f.TestColumn().ForTests().cmdUpFast->setFocus();
    for (int i = 0; i < 5; ++i) QTest::keyPress(f.TestColumn().ForTests().cmdUpFast, Qt::Key_Space);
    QTest::keyRelease(f.TestColumn().ForTests().cmdUpFast, Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsFrom(w, held), kStop) >= 2; }));
    EXPECT_FALSE(Has(CommandsFrom(w, held), kUp));
    EXPECT_EQ(f.StatusPanel(2), "LOAD MAX. LIMIT");
    // Start would move towards it as well.
    QTest::mouseClick(f.TestColumn().ForTests().cmdTestStart, Qt::LeftButton);
    EXPECT_EQ(w.Run().TestState(), kTestIdle);

    // Backing off goes; once the readings are back inside the trip clears
    // and the way up is free again.
    const std::size_t back = w.Commands().size();
    QTest::mousePress(f.TestColumn().ForTests().cmdDownFast, Qt::LeftButton);
    ASSERT_TRUE(Received(w, back, kDown));
    ASSERT_TRUE(WaitFor([&] { return limits.Tripped()[kLoadMaxCheck] == 0 && !Red(f.TestColumn().ForTests().lblMonit[0]); }));
    QTest::mouseRelease(f.TestColumn().ForTests().cmdDownFast, Qt::LeftButton);
    const std::size_t again = w.Commands().size();
    QTest::mousePress(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    EXPECT_TRUE(Received(w, again, kUp));
    QTest::mouseRelease(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    EXPECT_TRUE(Received(w, again, kStop));
}

// A limit does not wait for the load's moving average: a fast jog into the
// load limit, with the default window of 30 readings on, stops on the fourth
// reading counted from the first load reply at or beyond the limit (a
// displacement reading between two load readings counts the load again),
// while the load shown is still the average, below the limit.
TEST(MachineStopsWindow, AFastJogIntoALoadLimitStopsOnTheReadingsNotOnTheirAverage) {
    constexpr double kLimit = 300;
    SimWindow w({"--noise", "0", "--slack", "0.2"}, 0, [] {
        LimitSetup& l = tSettings().Limit[0];
        l.Enable[kLoadMaxCheck] = 1;
        l.LoadMax[0] = kLimit;
    });
    FrmMain& f = *w.window;
    tMachineSetup().FilterOn[0] = -1;
    ASSERT_EQ(tMachineSetup().FilterLen[0], 30);
    // The load shown when the limit tripped.
    TestRun& run = w.Run();
    const auto check = run.checks.CheckLimits;
    std::optional<double> shownAtTrip;
    run.checks.CheckLimits = [&, check] {
        const std::int16_t trip = check();
        if (trip != 0 && !shownAtTrip) shownAtTrip = w.Live().recording.aCurValue[0];
        return trip;
    };
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    const std::size_t base = w.Commands().size();

    // ▲▲ at 200 mm/min, held until the limit stops it.
    QTest::mousePress(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    ASSERT_TRUE(Received(w, base, kStop));
    QTest::mouseRelease(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    // The machine's thread stopped it; the window's own pass of the same
    // reading finds the same trip once it takes that reading.
    ASSERT_TRUE(WaitFor([&] { return shownAtTrip.has_value(); }));
    EXPECT_LT(*shownAtTrip, kLimit);

    // The replies the simulator sent between the jog's move and its stop.
    const auto log = SimLog(w);
    const auto up = std::find_if(log.begin(), log.end(), [](const SimLine& l) { return l.kind == "CMD" && l.text == kUp; });
    ASSERT_NE(up, log.end());
    const auto stop = std::find_if(up, log.end(), [](const SimLine& l) { return l.kind == "CMD" && l.text == kStop; });
    ASSERT_NE(stop, log.end());
    int sinceBeyond = -1;  // replies from the first load at or beyond the limit on
    std::vector<double> loads;
    for (auto it = up; it != stop; ++it) {
        if (it->kind != "REPLY") continue;
        if (it->text.rfind("L0 ", 0) == 0) {
            const auto v = test::FrameValue(it->text, 3);
            ASSERT_TRUE(v.has_value()) << it->text;
            loads.push_back(*v);
            if (*v >= kLimit && sinceBeyond < 0) sinceBeyond = 0;
        }
        if (sinceBeyond >= 0) ++sinceBeyond;
    }
    EXPECT_EQ(sinceBeyond, kLimitTripCount);
    // The load rose all the way: no reading back inside put the count back.
    EXPECT_TRUE(std::is_sorted(loads.begin(), loads.end()));
}

TEST(MachineStopsWindow, EveryStopIsTheStopWithACalibrationThatReadsZeroAsASlowMove) {
    SimWindow w({"--noise", "0", "--slack", "0.2"}, 0, [] {
        LimitSetup& l = tSettings().Limit[0];
        l.Enable[kLoadMaxCheck] = 1;
        l.LoadMax[0] = 300;
    });
    FrmMain& f = *w.window;
    // The count 0 is 0.5 mm/min: the speed 0 would be the count -5, down.
    tRangeOutput().SpeedOut[0].Offset = 0.5;
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    // What the start-up sent (its own stop among it) lies before this.
    const std::size_t base = w.Commands().size();

    // A jog and its release.
    QTest::mousePress(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    QTest::mouseRelease(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    ASSERT_TRUE(Received(w, base, kStop));
    // A held jog into the load limit: the trip stops it (and its release
    // then sends nothing more).
    const std::size_t held = w.Commands().size();
    QTest::mousePress(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return w.parts.limits->Limits().Tripped()[kLoadMaxCheck] == -1; }));
    ASSERT_TRUE(Received(w, held, kStop));
    QTest::mouseRelease(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsFrom(w, base), kZeroSpeed) >= 2; }));

    const auto c = CommandsFrom(w, base);
    EXPECT_EQ(Count(c, kStop), 2);
    EXPECT_EQ(Count(c, "\\x02SC01995\\x03"), 2);  // (200 - 0.5) / 0.1
    EXPECT_FALSE(Has(c, kDown));
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i] == kStop) {
            EXPECT_TRUE(i + 1 < c.size() && c[i + 1] == kZeroSpeed) << i;
        }
    // The crosshead stands.
    const auto motion = w.sim->Lines("MOTION");
    ASSERT_FALSE(motion.empty());
    EXPECT_EQ(std::stod(motion.back()), 0.0) << motion.back();
}

TEST(MachineStopsWindow, ATestSpeedEditDuringAHoldSendsNothingAndIsKept) {
    SimWindow w({"--noise", "0", "--slack", "0.2"}, 0, [] {
        auto& cond = tSettings().TestCond;
        cond.LoadTargetOn = -1;
        cond.LoadTarget = 300;
        cond.LoadHoldTime = 30;
    });
    FrmMain& f = *w.window;
    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(WaitFor([&] { return w.Run().TargetHold() == kHoldingLoad; }));
    // The hold's stop comes after the Start's move (the start-up sent a stop of its own).
    const auto before = w.Commands();
    const auto move = std::find(before.begin(), before.end(), kUp);
    ASSERT_NE(move, before.end());
    ASSERT_TRUE(Received(w, static_cast<std::size_t>(move - before.begin()), kZeroSpeed));
    const std::size_t hold = w.Commands().size();

    QLineEdit* speed = f.Conditions().ForTests().txtBuff[1];
    f.Conditions().ForTests().sstInfo->setCurrentIndex(0);  // the page of the test conditions
    QApplication::processEvents();
    speed->setFocus();
    ASSERT_TRUE(WaitFor([&] { return speed->hasFocus(); }));
    speed->selectAll();
    QTest::keyClicks(speed, "150");
    QTest::keyClick(speed, Qt::Key_Return);
    EXPECT_EQ(tMachineSetup().TestSpeed, 150);
    EXPECT_EQ(speed->text(), "150.00");

    // Stop: its stop is the next thing the simulator hears.
    QTest::mouseClick(f.TestColumn().ForTests().cmdTestStop, Qt::LeftButton);
    ASSERT_TRUE(Received(w, hold, kStop));
    const auto after = CommandsFrom(w, hold);
    const auto stop = std::find(after.begin(), after.end(), kStop);
    for (auto it = after.begin(); it != stop; ++it)
        EXPECT_TRUE(*it == "L0" || *it == "S0") << *it;
    ASSERT_GE(w.WaitForTheEnd(), 0);
    EXPECT_EQ(tMachineSetup().TestSpeed, 150);
}

TEST(MachineStopsWindow, ASilentIndicatorStopsTheTestWithinItsWaitAndSaysSo) {
    // The indicator stops answering after its 60th reply, for 30 s; the
    // specimen neither breaks nor is a break looked for.
    SimWindow w({"--noise", "0", "--break", "1000", "--silent-after", "60", "--silent-for", "30"}, 0,
                [] { tSettings().Break.LoadOn[0] = 0; });
    FrmMain& f = *w.window;
    ASSERT_TRUE(w.Start());
    const std::int32_t recorded = w.WaitForTheEnd();
    ASSERT_GT(recorded, 0);

    // The simulator heard the stop after the silence began, no sooner than
    // the wait and long before it answered again.
    const auto log = SimLog(w);
    const auto silent = std::find_if(log.begin(), log.end(), [](const SimLine& l) { return l.kind == "FAULT" && l.text == "silent"; });
    ASSERT_NE(silent, log.end());
    const auto stop = std::find_if(silent, log.end(), [](const SimLine& l) { return l.kind == "CMD" && l.text == kStop; });
    ASSERT_NE(stop, log.end());
    EXPECT_GE(stop->time - silent->time, ReadingWatch::kShortestWaitSeconds - 0.1);
    EXPECT_LT(stop->time - silent->time, 30);
    const auto speed = std::find_if(stop + 1, log.end(), [](const SimLine& l) { return l.kind == "CMD"; });
    ASSERT_NE(speed, log.end());
    EXPECT_EQ(speed->text, kZeroSpeed);

    // What the program recorded and showed.
    const std::string history = sHistory();
    EXPECT_NE(history.find("Indicator Silent: Com1 (" + w.sim->Path() + "), no reading for 1.0 s"), std::string::npos);
    // The stop told once: by why the test ended.
    const std::string why = "Test Stopped: indicator not answering\r\n";
    EXPECT_NE(history.find(why), std::string::npos) << history;
    EXPECT_EQ(history.find(why), history.rfind(why)) << history;
    EXPECT_EQ(history.find("during the test"), std::string::npos) << history;
    EXPECT_TRUE(Shown(w, "The indicator on Com1 does not answer.\r\nThe test was stopped."));
    EXPECT_EQ(f.StatusPanel(1), "Com1 Indicator Not Answering");
    EXPECT_TRUE(NotLive(f.TestColumn().ForTests().lblMonit[0]));
    EXPECT_TRUE(NotLive(f.TestColumn().ForTests().lblMonit[1]));
    if (!ScreenshotDir().isEmpty()) Save(&f, ScreenshotDir(), "indicator-silent");
    // The points up to the silence are saved.
    const auto stored = test::ReadSample(w.Data() / "Noname_001.dat");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(static_cast<std::int32_t>(stored->points.size()), recorded);

    // While it stays silent neither a test nor a jog moves the crosshead.
    const std::size_t before = w.Commands().size();
    QTest::mouseClick(f.TestColumn().ForTests().cmdTestStart, Qt::LeftButton);
    EXPECT_EQ(w.Run().TestState(), kTestIdle);
    EXPECT_TRUE(Shown(w, "The indicator on Com1 does not answer.\r\nNo test can start."));
    QTest::mousePress(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    QTest::mouseRelease(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    ASSERT_TRUE(Received(w, before, kStop));
    EXPECT_FALSE(Has(CommandsFrom(w, before), kUp));
}

// The indicator falls silent during a jog (the simulator halted): the stop
// goes out, and the operator is told in the box a test ended so shows,
// besides the history and the status bar.
TEST(MachineStopsWindow, ASilentIndicatorDuringAJogShowsTheBoxOfATest) {
    SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    QPushButton* up = f.TestColumn().ForTests().cmdUpFast;
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    const std::size_t from = w.Commands().size();
    QTest::mousePress(up, Qt::LeftButton);
    ASSERT_TRUE(Received(w, from, kUp));
    const auto sim = static_cast<pid_t>(w.sim->Process().processId());
    ASSERT_EQ(::kill(sim, SIGSTOP), 0);
    const std::string text = "The indicator on Com1 does not answer.\r\nThe crosshead was stopped.";
    const bool told = WaitFor([&] { return Shown(w, text); });
    // Until the indicator answers again.
    const auto status = f.StatusPanel(1);
    ::kill(sim, SIGCONT);
    ASSERT_TRUE(told);
    const auto& seen = w.answerer.Seen();
    const auto box = std::find_if(seen.begin(), seen.end(), [&](const auto& b) { return b.text.toStdString() == text; });
    EXPECT_EQ(box->title, "Port Error");
    EXPECT_EQ(box->icon, QMessageBox::Critical);
    EXPECT_TRUE(Received(w, from, kStop));
    EXPECT_NE(sHistory().find(std::string(kHistoryJogSilent.In(kLanguageEnglish))), std::string::npos);
    EXPECT_EQ(status, "Com1 Indicator Not Answering");
    QTest::mouseRelease(up, Qt::LeftButton);
}

// A computer busy elsewhere holds the program up for less than the watch on
// its event loop allows, right after a reading, so that no poll is out: the
// indicator answered every poll and is not silent, the program counts as
// running, and the test goes on to the break.
TEST(MachineStopsWindow, AProgramHeldUpBrieflyMidTestGoesOnToTheBreak) {
    SimWindow w({"--noise", "0"}, 0);
    TestRun& run = w.Run();
    const auto check = run.checks.CheckLimits;
    int readings = 0;
    std::atomic<bool> heldUp{false};
    MachineThread* machine = w.parts.link->Link().Machine();
    ASSERT_NE(machine, nullptr);
    run.checks.CheckLimits = [&, check] {
        if (++readings == 40) {
            // The machine's thread held up for half the watch's limit, by its clock.
            QMetaObject::invokeMethod(
                machine->ThreadObject(),
                [&] {
                    test::HandWatchClock::Pass(LoopWatchLimitSeconds() * 0.5);
                    heldUp = true;
                },
                Qt::QueuedConnection);
        }
        return check();
    };
    ASSERT_TRUE(w.Start());
    const std::int32_t recorded = w.WaitForTheEnd();
    ASSERT_TRUE(heldUp.load());
    ASSERT_GT(recorded, 0);
    const std::string history = sHistory();
    EXPECT_EQ(history.find("Indicator Silent"), std::string::npos);
    EXPECT_EQ(history.find("indicator not answering"), std::string::npos);
    EXPECT_EQ(history.find("Program Held Up"), std::string::npos);
    // The simulator answered every poll, and the specimen broke.
    const auto log = SimLog(w);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const SimLine& l) { return l.kind == "FAULT"; }), 0);
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const SimLine& l) { return l.kind == "EVENT" && l.text.rfind("break", 0) == 0; }),
              log.end());
}

// Holds the machine's thread up (it runs nothing else, as a thread left
// without a processor is) until the simulator has received `what` at or
// after index `from`: true when it did meanwhile. The window runs on.
bool HeldUpUntilReceived(const SimWindow& w, std::size_t from, const std::string& what) {
    MachineThread* machine = w.parts.link->Link().Machine();
    if (!machine) return false;
    std::atomic<bool> received{false};
    std::atomic<bool> done{false};
    QMetaObject::invokeMethod(
        machine->ThreadObject(),
        [&] {
            QElapsedTimer held;
            held.start();
            while (held.elapsed() < test::kPatienceMs) {
                if (Has(CommandsFrom(w, from), what)) {
                    received = true;
                    break;
                }
                // The watch's clock goes on while the thread is held.
                test::HandWatchClock::Tick();
            }
            done = true;
        },
        Qt::QueuedConnection);
    WaitFor([&] { return done.load(); });
    return received.load();
}

// The program held up, during a test or a held jog, for longer than the
// watch on its event loop allows: the crosshead gets the stop while the
// program is still held up. Once the program runs again, the test ends as
// after a silent indicator, its points saved, or the jog is stopped; the
// history, the status bar and a box say that the program was held up, and
// nothing says that the indicator was silent (it answered all along).
TEST(MachineStopsWindow, AProgramHeldUpLongerThanItsWatchAllowsStopsTheCrossheadAndSaysWhy) {
    const struct {
        const char* name;
        bool jog;
        std::string history;
        const char* box;
    } cases[] = {
        {"during a test", false, "Test Stopped: the computer did not let the program watch the machine\r\n",
         "The computer did not let the program watch the machine.\r\nThe test was stopped."},
        {"during a held jog", true, std::string(kHistoryJogHeldUp.In(kLanguageEnglish)),
         "The computer did not let the program watch the machine.\r\nThe crosshead was stopped."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The specimen neither breaks nor is a break looked for.
        SimWindow w({"--noise", "0", "--break", "1000"}, 0, [] { tSettings().Break.LoadOn[0] = 0; });
        FrmMain& f = *w.window;
        QPushButton* up = f.TestColumn().ForTests().cmdUpFast;
        if (c.jog) {
            ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
            const std::size_t from = w.Commands().size();
            QTest::mousePress(up, Qt::LeftButton);
            // The jog's orders have gone out, its speed too.
            ASSERT_TRUE(Received(w, from, kUp));
            ASSERT_TRUE(WaitFor([&] { return w.Live().link.tCommBuf.QueueCount == 0; }));
        } else {
            ASSERT_TRUE(w.Start());
            ASSERT_TRUE(WaitFor([&] { return w.Live().recording.nLiveCount >= 40; }));
        }
        const std::size_t held = w.Commands().size();
        const std::size_t historyBefore = sHistory().size();
        EXPECT_TRUE(HeldUpUntilReceived(w, held, kStop));

        std::int32_t recorded = 0;
        if (c.jog) {
            EXPECT_TRUE(WaitFor([&] { return Shown(w, c.box); }));
        } else {
            recorded = w.WaitForTheEnd();
            ASSERT_GT(recorded, 0);
            EXPECT_TRUE(Shown(w, c.box));
            // The points up to the stop are saved.
            const auto stored = test::ReadSample(w.Data() / "Noname_001.dat");
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(static_cast<std::int32_t>(stored->points.size()), recorded);
        }
        const auto& seen = w.answerer.Seen();
        const auto box = std::find_if(seen.begin(), seen.end(), [&](const auto& b) { return b.text.toStdString() == c.box; });
        ASSERT_NE(box, seen.end());
        EXPECT_EQ(box->title, "Program Held Up");
        const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
        // The stop counts as sent, then why it went.
        const std::size_t stop = history.find("  ST\r\n");
        const std::size_t why = history.find("Program Held Up: the computer did not let the program watch the machine for 1.0 s while the crosshead may move, "
                                             "stop sent to Com1 (" + w.sim->Path() + ")");
        EXPECT_NE(stop, std::string::npos) << history;
        EXPECT_NE(why, std::string::npos) << history;
        EXPECT_LT(stop, why) << history;
        EXPECT_NE(history.find(c.history), std::string::npos) << history;
        // The stop told once.
        EXPECT_EQ(history.find(c.history), history.rfind(c.history)) << history;
        EXPECT_EQ(history.find("during the test"), std::string::npos) << history;
        EXPECT_EQ(history.find("Indicator Silent"), std::string::npos) << history;
        // A test's end says why it ended.
        if (!c.jog) {
            EXPECT_NE(history.find("Test Stopped: the computer did not let the program watch the machine\r\n"), std::string::npos)
                << history;
        }
        EXPECT_EQ(f.StatusPanel(1), "Program Held Up: Crosshead Stopped");
        // The crosshead stands.
        ASSERT_TRUE(WaitFor([&] {
            const auto motion = w.sim->Lines("MOTION");
            return !motion.empty() && std::stod(motion.back()) == 0.0;
        }));
        if (c.jog) {
            QTest::mouseRelease(up, Qt::LeftButton);
            // The next jog moves again, and the status bar no longer says it was stopped.
            const std::size_t again = w.Commands().size();
            QTest::mousePress(up, Qt::LeftButton);
            EXPECT_TRUE(Received(w, again, kUp));
            EXPECT_TRUE(WaitFor([&] { return f.StatusPanel(1).isEmpty(); })) << f.StatusPanel(1).toStdString();
            QTest::mouseRelease(up, Qt::LeftButton);
            EXPECT_TRUE(Received(w, again, kStop));
        }
    }
}

// A return under way (slow in the simulator) when the program is held up:
// the watch stops it; once the program runs again a box says how far short
// of the stroke zero it stopped, and the return button sends it on again.
TEST(MachineStopsWindow, AReturnTheWatchCutShortIsToldWithTheDistanceLeft) {
    SimWindow w({"--noise", "0", "--break", "1000", "--return-speed", "1"}, 0, [] { tSettings().Break.LoadOn[0] = 0; });
    FrmMain& f = *w.window;
    QPushButton* up = f.TestColumn().ForTests().cmdUpFast;
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    QTest::mousePress(up, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return w.Live().recording.aCurValue[1] >= 0.99; }));
    QTest::mouseRelease(up, Qt::LeftButton);
    const std::string kReturn = "\\x02SU\\x03";
    const std::size_t from = w.Commands().size();
    f.Motion().ReturnClick();
    ASSERT_TRUE(Received(w, from, kReturn));
    const std::size_t held = w.Commands().size();
    EXPECT_TRUE(HeldUpUntilReceived(w, held, kStop));

    const auto box = [&]() -> std::string {
        for (const auto& b : w.answerer.Seen())
            if (b.title == "Return Stopped") return b.text.toStdString();
        return {};
    };
    ASSERT_TRUE(WaitFor([&] { return !box().empty(); }));
    const std::string text = box();
    const std::string before = "The return was stopped ";
    const std::string after = " mm short of the stroke zero.\r\nThe return button finishes it.";
    ASSERT_EQ(text.rfind(before, 0), 0u) << text;
    ASSERT_GT(text.size(), before.size() + after.size()) << text;
    ASSERT_EQ(text.substr(text.size() - after.size()), after) << text;
    const double left = std::stod(text.substr(before.size(), text.size() - before.size() - after.size()));
    EXPECT_GT(left, 0.5) << text;
    EXPECT_LT(left, 1.5) << text;
    EXPECT_NE(sHistory().find("Program Held Up: the computer did not let the program watch the machine"),
              std::string::npos);
    // Re sends it on again.
    const std::size_t again = w.Commands().size();
    f.Motion().ReturnClick();
    EXPECT_TRUE(Received(w, again, kReturn));
    EXPECT_TRUE(WaitFor([&] { return w.Live().link.bCrossheadMayMove; }));
}

// Jogs the crosshead up 1 mm and sends it back to the stroke zero: true
// once the simulator has received the return; `returning` is then where
// the simulator's commands stood.
bool JoggedUpAndReturning(SimWindow& w, std::size_t& returning) {
    FrmMain& f = *w.window;
    QPushButton* up = f.TestColumn().ForTests().cmdUpFast;
    if (!WaitFor([&] { return w.Live().tFrameHandover.Count > 5; })) return false;
    QTest::mousePress(up, Qt::LeftButton);
    const bool moved = WaitFor([&] { return w.Live().recording.aCurValue[1] >= 1.0; });
    QTest::mouseRelease(up, Qt::LeftButton);
    if (!moved || !Received(w, 0, kStop)) return false;
    const std::size_t from = w.Commands().size();
    f.Motion().ReturnClick();
    if (!Received(w, from, "\\x02SU\\x03")) return false;
    returning = w.Commands().size();
    return true;
}

// Holds the event thread (it runs nothing else, as a window held by an
// assistive tool's tree walk, a long Open or a folder that hangs is) for at
// least `ms` and until `done` holds; the watch's clock stands meanwhile, so
// that only a machine thread that does not run could be found held up.
// True when `done` held within the bound.
bool EventThreadHeld(int ms, const std::function<bool()>& done) {
    QElapsedTimer held;
    held.start();
    bool met = false;
    while (held.elapsed() < test::kPatienceMs) {
        met = met || done();
        if (met && held.elapsed() >= ms) return true;
        QThread::msleep(1);
    }
    return false;
}

// The window held for 3 s and more while a test runs: the machine thread
// polls throughout, and the break is stopped while the window is still held;
// once it runs again the test ends for the break, never as held up.
TEST(MachineStopsWindow, ATestWithTheWindowHeldIsStoppedAtItsBreakWhileHeld) {
    SimWindow w({"--noise", "0"}, 0);
    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(WaitFor([&] { return w.Live().recording.nLiveCount >= 20; }));
    const unsigned watchStops = LoopWatchStops();
    const std::size_t held = w.Commands().size();
    const std::size_t historyBefore = sHistory().size();
    // Until the simulator's specimen has broken and the stop of it came.
    ASSERT_TRUE(EventThreadHeld(3000, [&] {
        const auto log = SimLog(w);
        const auto broke = std::find_if(log.begin(), log.end(), [](const SimLine& l) {
            return l.kind == "EVENT" && l.text.rfind("break", 0) == 0;
        });
        return broke != log.end() && Has(CommandsFrom(w, held), kStop);
    }));
    // Polled all along while held: more polls came than the window took.
    const std::vector<std::string> sent = CommandsFrom(w, held);
    EXPECT_GT(std::count_if(sent.begin(), sent.end(), [](const std::string& c) { return c == "L0" || c == "S0"; }), 20);
    EXPECT_EQ(LoopWatchStops(), watchStops);

    ASSERT_GT(w.WaitForTheEnd(), 0);
    const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
    EXPECT_NE(history.find("Test Stopped: "), std::string::npos) << history;
    EXPECT_EQ(history.find("Program Held Up"), std::string::npos) << history;
    EXPECT_EQ(history.find("the computer did not let the program watch the machine"), std::string::npos) << history;
    EXPECT_EQ(history.find("Indicator Silent"), std::string::npos) << history;
}

// A return under way with the window held until it is over: the machine
// thread follows it to the stroke zero, and nothing stops it.
TEST(MachineStopsWindow, AReturnWithTheWindowHeldCompletes) {
    SimWindow w({"--noise", "0", "--break", "1000", "--return-speed", "60"}, 0, [] { tSettings().Break.LoadOn[0] = 0; });
    const unsigned watchStops = LoopWatchStops();
    std::size_t returning = 0;
    ASSERT_TRUE(JoggedUpAndReturning(w, returning));
    // Held for 3 s and until the simulator's crosshead is back at its zero.
    ASSERT_TRUE(EventThreadHeld(3000, [&] {
        const auto log = SimLog(w);
        return std::any_of(log.begin(), log.end(), [](const SimLine& l) { return l.kind == "EVENT" && l.text == "returned"; });
    }));
    EXPECT_FALSE(Has(CommandsFrom(w, returning), kStop));
    EXPECT_EQ(LoopWatchStops(), watchStops);
    // Over as read back: the window is told that nothing may move.
    EXPECT_TRUE(WaitFor([&] { return !w.Live().link.bCrossheadMayMove && LastStopPort() == -1; }));
    EXPECT_FALSE(Has(CommandsFrom(w, returning), kStop));
    for (const auto& b : w.answerer.Seen()) EXPECT_NE(b.title, "Return Stopped");
}

// An Open of a lot of 3,000 samples during a return: the window is busy
// with the opening for as long as it takes, and the return goes on to the
// stroke zero; nothing stops it or says the program was held up.
TEST(MachineStopsWindow, AnOpenOfThreeThousandSamplesDuringAReturnLetsItComplete) {
    SimWindow w({"--noise", "0", "--break", "1000", "--return-speed", "30"}, 0, [] { tSettings().Break.LoadOn[0] = 0; });
    FrmMain& f = *w.window;
    // The lot: 3,000 small samples.
    const std::filesystem::path data = w.dir.path() / "Lot";
    std::filesystem::create_directories(data);
    std::string lotText;
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "S" + std::to_string(10000 + i) + ".dat";
        DataInfoRecord info;
        info.Signature.assign("VYX Config File V2.50");
        info.LoadUnit = 1;
        const double top = 5.0 + i % 7;
        const std::vector<CurvePoint> pts = {{0, 0, 0, 0, 0}, {top, 0.1, 0, 0, 0.5}, {top / 2, 0.2, 0, 0, 1}};
        FillSegmentIndex(info, 3);
        ASSERT_TRUE(WriteDataFile((data / name).string(), info, ResultRecord{}, pts));
        lotText += name + "\r\n";
    }
    const std::filesystem::path lotFile = data / "Many.lot";
    ASSERT_TRUE(WriteFileAtomic(lotFile, std::string_view(lotText)));

    const unsigned watchStops = LoopWatchStops();
    std::size_t returning = 0;
    ASSERT_TRUE(JoggedUpAndReturning(w, returning));

    WhenShown<QFileDialog>([&lotFile](QFileDialog* d) {
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(lotFile.string()));
        QMetaObject::invokeMethod(d, "accept");
    });
    f.RunCommand(Command::Open);
    EXPECT_EQ(nSampleCount(), 3000);

    ASSERT_TRUE(WaitFor([&] {
        const auto log = SimLog(w);
        return std::any_of(log.begin(), log.end(), [](const SimLine& l) { return l.kind == "EVENT" && l.text == "returned"; });
    }));
    EXPECT_TRUE(WaitFor([&] { return !w.Live().link.bCrossheadMayMove; }));
    EXPECT_FALSE(Has(CommandsFrom(w, returning), kStop));
    EXPECT_EQ(LoopWatchStops(), watchStops);
    EXPECT_EQ(sHistory().find("Program Held Up"), std::string::npos);
    for (const auto& b : w.answerer.Seen()) EXPECT_NE(b.title, "Return Stopped");
}

// A return that has ended as the stroke reads back (its zero reached): the
// crosshead counts as standing from then on, so a program held up afterwards
// (an Open that takes long) sends no stop and says nothing of being held up.
// The return takes seconds, so that the window is told it is under way
// before it is told it is over, however busy the machine.
TEST(MachineStopsWindow, AReturnThatHasEndedIsNeitherWatchedNorToldHeldUp) {
    SimWindow w({"--noise", "0", "--break", "1000", "--return-speed", "10"}, 0, [] { tSettings().Break.LoadOn[0] = 0; });
    FrmMain& f = *w.window;
    QPushButton* up = f.TestColumn().ForTests().cmdUpFast;
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    const std::size_t jog = w.Commands().size();
    QTest::mousePress(up, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return w.Live().recording.aCurValue[1] >= 0.5; }));
    QTest::mouseRelease(up, Qt::LeftButton);
    // The jog's own stop is out before the return.
    ASSERT_TRUE(Received(w, jog, kStop));
    ASSERT_TRUE(WaitFor([&] { return w.Live().link.tCommBuf.QueueCount == 0; }));
    const std::string kReturn = "\\x02SU\\x03";
    const std::size_t from = w.Commands().size();
    const std::size_t historyBefore = sHistory().size();
    f.Motion().ReturnClick();
    ASSERT_TRUE(Received(w, from, kReturn));
    ASSERT_TRUE(WaitFor([&] { return w.Live().link.bCrossheadMayMove; }));
    // Over as read back: nothing may move, the last stop is not armed.
    // (The last stop is let go as the link next looks at what may move,
    // which may come a turn of the event loop after the reading.)
    ASSERT_TRUE(WaitFor([&] { return !w.Live().link.bCrossheadMayMove && LastStopPort() == -1; }))
        << LastStopPort();
    // Held up for longer than the watch allows, by its clock.
    const unsigned watchStops = LoopWatchStops();
    test::HandWatchClock::Pass(LoopWatchLimitSeconds() * 2.5);
    const std::size_t after = w.Commands().size();
    ASSERT_TRUE(WaitFor([&] { return w.Commands().size() >= after + 10; }));
    EXPECT_EQ(LoopWatchStops(), watchStops);
    EXPECT_FALSE(Has(CommandsFrom(w, from), kStop));
    const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
    EXPECT_EQ(history.find("Program Held Up"), std::string::npos) << history;
    EXPECT_TRUE(f.StatusPanel(1).isEmpty()) << f.StatusPanel(1).toStdString();
    for (const auto& b : w.answerer.Seen()) EXPECT_NE(b.title, "Return Stopped");
}

// The program held up during a test, its stop written by the watch on the
// event loop, and an end signal handled before anything else once it runs
// again: the hold-up and its stop are told before "Program End", which
// stays the last line of the run in the history and in its file (the
// link's timers come no more, nothing is sent to the closed port).
TEST(MachineStopsWindow, AHoldUpEndedByASignalIsToldBeforeProgramEndAndNothingAfter) {
    SimWindow w({"--noise", "0", "--break", "1000"}, 0, [] { tSettings().Break.LoadOn[0] = 0; });
    FrmMain& f = *w.window;
    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(WaitFor([&] { return w.Live().recording.nLiveCount >= 40; }));
    const std::size_t held = w.Commands().size();
    const std::size_t historyBefore = sHistory().size();
    ASSERT_TRUE(HeldUpUntilReceived(w, held, kStop));
    f.EndWithoutQuestions();
    // Whatever the event loop still had waiting runs now.
    QTest::qWait(300);
    const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
    const std::size_t why = history.find("Program Held Up: the computer did not let the program watch the machine for ");
    const std::size_t end = history.find("  Program End\r\n");
    ASSERT_NE(why, std::string::npos) << history;
    ASSERT_NE(end, std::string::npos) << history;
    EXPECT_LT(why, end) << history;
    EXPECT_EQ(history.substr(end), "  Program End\r\n\r\n") << history;
    EXPECT_EQ(history.find("Not Sent"), std::string::npos) << history;
    QFile read(QString::fromStdString(HistoryFilePath(w.dir.path(), LocalNow()).string()));
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const std::string file = read.readAll().toStdString();
    ASSERT_GE(file.size(), 17u) << file;
    EXPECT_EQ(file.substr(file.size() - 17), "  Program End\r\n\r\n") << file;
    EXPECT_LT(file.rfind("Program Held Up: the computer did not let the program watch the machine for "), file.rfind("  Program End")) << file;
}

TEST(MachineStopsWindow, NoTestStartsWithoutAPortAndTheValuesShowTheyAreNotLive) {
    SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    const std::size_t historyBefore = sHistory().size();
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    EXPECT_FALSE(NotLive(f.TestColumn().ForTests().lblMonit[0]));
    w.sim->Process().kill();
    ASSERT_TRUE(WaitFor([] { return tComm().PortOpen == 0; }));
    EXPECT_TRUE(NotLive(f.TestColumn().ForTests().lblMonit[0]));
    EXPECT_TRUE(NotLive(f.TestColumn().ForTests().lblMonit[1]));

    QTest::mouseClick(f.TestColumn().ForTests().cmdTestStart, Qt::LeftButton);
    EXPECT_EQ(w.Run().TestState(), kTestIdle);
    EXPECT_TRUE(Shown(w, "Com1 Serial Port is not open.\r\nNo test can start."));
    EXPECT_TRUE(f.TestColumn().ForTests().cmdTestStart->isEnabled());
    const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
    EXPECT_EQ(history.find("Test Begin"), std::string::npos);
    EXPECT_EQ(history.find("Not Sent"), std::string::npos);
}

TEST(MachineStopsWindow, ATestStoppedWhileWaitingForItsStartLoadIsSavedAsAnEmptyRow) {
    SimWindow w({"--noise", "0"}, 0, [] {
        tSettings().TestCond.StartLoadOn = -1;
        tSettings().TestCond.StartLoad = 1e6;  // never reached
    });
    FrmMain& f = *w.window;
    ASSERT_TRUE(w.Start());
    QTest::mouseClick(f.TestColumn().ForTests().cmdTestStop, Qt::LeftButton);
    ASSERT_EQ(w.WaitForTheEnd(), 0);
    const fs::path file = w.Data() / "Noname_001.dat";
    EXPECT_EQ(fs::file_size(file), 6000u);
    ASSERT_EQ(nSampleCount(), 1);
    EXPECT_EQ(aSampleFile(0), file.string());
    EXPECT_EQ(aSampleCurve(0).Count, 0);
    EXPECT_EQ(GetResultCellText(f.Lot().grid, 0, 4), "Noname_001");
    for (const auto& b : w.answerer.Seen()) EXPECT_FALSE(b.text.startsWith("Cannot read the file")) << b.text.toStdString();
}

// In Korean: a silent indicator, a lost port and a program held up during a
// test each leave their event in the history in Korean and the stop told
// once, by why the test ended; no English line of theirs. Status-bar panel 2
// shows why in Korean, and in English once the language is switched.
struct KoreanStop {
    const char* name;
    QStringList sim;
    const char* event;   // the history's line of the event, up to the port's name
    const char* korean;  // why the test ended
    const char* english;
    // What status-bar panel 1 shows of the port at the end, in Korean and
    // in English (none: not checked).
    const char* portKorean = nullptr;
    const char* portEnglish = nullptr;
};

void ExpectToldInKoreanOnce(const KoreanStop& c) {
    SimWindow w(c.sim, 0, [] {
        tSettings().Break.LoadOn[0] = 0;
        tSettings().Language = kLanguageKorean;
    });
    FrmMain& f = *w.window;
    const std::size_t historyBefore = sHistory().size();
    ASSERT_TRUE(w.Start());
    if (std::string(c.name) == "lost") {
        ASSERT_TRUE(WaitFor([&] { return w.Live().recording.nLiveCount > 30; }));
        w.sim->Process().kill();
    } else if (std::string(c.name) == "held up") {
        ASSERT_TRUE(WaitFor([&] { return w.Live().recording.nLiveCount >= 40; }));
        EXPECT_TRUE(HeldUpUntilReceived(w, w.Commands().size(), kStop));
    }
    ASSERT_GT(w.WaitForTheEnd(), 0);
    const std::string history = sHistory().substr(std::min(historyBefore, sHistory().size()));
    EXPECT_NE(history.find(c.event), std::string::npos) << history;
    const std::string why = std::string(c.korean) + "\r\n";
    EXPECT_NE(history.find(why), std::string::npos) << history;
    EXPECT_EQ(history.find(why), history.rfind(why)) << "told once: " << history;
    for (const char* english : {"Indicator Silent", "Port Lost", "Program Held Up", "during the test", "Not Sent",
                                "Test Stopped"})
        EXPECT_EQ(history.find(english), std::string::npos) << english << " in " << history;
    EXPECT_EQ(f.StatusPanel(2).toStdString(), c.korean);
    if (c.portKorean) {
        EXPECT_EQ(f.StatusPanel(1).toStdString(), c.portKorean);
    }
    // The language switched: the reason and the port's state follow.
    tSettings().Language = kLanguageEnglish;
    f.FormLanguage();
    EXPECT_EQ(f.StatusPanel(2).toStdString(), c.english);
    if (c.portEnglish) {
        EXPECT_EQ(f.StatusPanel(1).toStdString(), c.portEnglish);
    }
}

TEST(MachineStopsWindow, InKoreanASilentIndicatorIsToldInKoreanAndOnce) {
    ExpectToldInKoreanOnce({"silent", {"--noise", "0", "--break", "1000", "--silent-after", "60", "--silent-for", "30"},
                            "인디케이터 응답 없음: Com1 (", "시험 정지: 인디케이터 응답 없음",
                            "Test Stopped: indicator not answering"});
}

TEST(MachineStopsWindow, InKoreanALostPortIsToldInKoreanAndOnce) {
    ExpectToldInKoreanOnce({"lost", {"--noise", "0", "--hold-at", "1"}, "통신포트 연결 끊김: Com1 (",
                            "시험 정지: 통신포트 연결 끊김", "Test Stopped: serial port lost",
                            "Com1 통신포트 연결이 끊어졌습니다", "Com1 Serial Port Lost"});
}

TEST(MachineStopsWindow, InKoreanAProgramHeldUpIsToldInKoreanAndOnce) {
    ExpectToldInKoreanOnce({"held up", {"--noise", "0", "--break", "1000"},
                            "프로그램 지연: 크로스헤드가 움직일 수 있는 동안",
                            "시험 정지: 컴퓨터가 프로그램에 시험기를 감시할 틈을 주지 않음",
                            "Test Stopped: the computer did not let the program watch the machine",
                            "프로그램 지연: 크로스헤드 정지", "Program Held Up: Crosshead Stopped"});
}

}  // namespace
}  // namespace qirel

