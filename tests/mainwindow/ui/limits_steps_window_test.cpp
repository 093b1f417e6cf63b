// The live limits and the step test from the program's window against the
// simulated indicator: a load limit stopping a held jog (and its message and
// alarm going again once the load is back inside), and a two-step load
// programme that runs three passes, stops by itself and stores the passes in
// the saved file's header. With QIREL_SCREENSHOT_DIR set the window is
// pictured with the limit tripped and while the step test runs.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QAction>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/calibration_records.h"
#include "core/recording.h"
#include "core/settings_record.h"
#include "machine/live_readings.h"
#include "machine/limit_checks.h"
#include "machine/ui/dlg_limit.h"
#include "machine/reading_dispatch.h"
#include "machine/test_run.h"
#include "mainwindow/ui/sim_window.h"
#include "support/screenshots.h"
#include "mainwindow/ui/frm_main_panel.h"

namespace qirel {
namespace {

using test::ReadSample;
using test::SimWindow;
using test::WaitFor;

std::size_t Find(const std::vector<std::string>& lines, const std::string& what, std::size_t from = 0) {
    const auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(), what);
    return static_cast<std::size_t>(it - lines.begin());
}

bool ShowsRed(QLabel* label) { return label->palette().color(QPalette::Window) == QColor(255, 0, 0); }

TEST(LimitsWindow, ALoadLimitStopsAHeldJogWithinFourReadings) {
    constexpr double kLimit = 300;  // N
    // A specimen that never breaks: however far apart the readings come, the
    // load only grows while the jog is held.
    SimWindow w({"--noise", "0", "--slack", "0.2", "--break", "1000"}, 0, [] {
        LimitSetup& l = tSettings().Limit[0];
        l.Enable[kLoadMaxCheck] = 1;
        l.LoadMax[0] = kLimit;
    });
    FrmMain& f = *w.window;
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    EXPECT_FALSE(ShowsRed(f.TestColumn().ForTests().lblMonit[0]));

    // The Setup menu opens the limit dialog with the limit of the range in force.
    QString shown;
    QTimer::singleShot(200, [&] {
        if (auto* d = qobject_cast<dlgLimit*>(QApplication::activeModalWidget())) {
            shown = d->txtLimit[0]->text();
            d->reject();
        }
    });
    ASSERT_TRUE(f.menuItems["mnuLimit"]->isEnabled());
    f.menuItems["mnuLimit"]->trigger();
    EXPECT_EQ(shown, "300.0");

    // Counts the readings at or beyond the limit up to the one that trips it.
    TestRun& run = w.Run();
    const auto check = run.checks.CheckLimits;
    int beyond = 0;
    int beyondAtTrip = -1;
    run.checks.CheckLimits = [&, check] {
        const std::int16_t answer = check();
        if (beyondAtTrip < 0) {
            beyond = w.Live().recording.aCurValue[0] >= kLimit ? beyond + 1 : 0;
            if (answer != 0) beyondAtTrip = beyond;
        }
        return answer;
    };

    // The fast jog up, held: the specimen loads until the limit stops it.
    QTest::mousePress(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return beyondAtTrip >= 0; }));
    EXPECT_EQ(beyondAtTrip, 4);
    auto stopPairAfterJog = [&] {
        const auto c = w.Commands();
        const std::size_t up = Find(c, "\\x02SH\\x03");
        const std::size_t stop = Find(c, "\\x02ST\\x03", up);
        return stop + 1 < c.size() && c[stop + 1] == "\\x02SC00000\\x03";
    };
    ASSERT_TRUE(WaitFor(stopPairAfterJog));
    EXPECT_EQ(f.StatusPanel(2), "LOAD MAX. LIMIT");
    // A screen reader reads the message and the live load by name.
    const auto nameOf = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(nameOf(f.findChild<QLabel*>("stbInfoPanel(2)")), "LOAD MAX. LIMIT");
    EXPECT_EQ(nameOf(f.TestColumn().ForTests().lblMonit[0]), f.TestColumn().ForTests().lblMonit[0]->text());
    EXPECT_TRUE(ShowsRed(f.TestColumn().ForTests().lblMonit[0]));
    EXPECT_FALSE(ShowsRed(f.TestColumn().ForTests().lblMonit[1]));
    EXPECT_FALSE(f.GraphArea().ForTests().cmdReturn->isEnabled());
    // The crosshead stands (the simulator's last change of speed is to 0);
    // no test runs and nothing pressed Stop.
    const auto stands = [&] {
        const auto m = w.sim->Lines("MOTION");
        return !m.empty() && std::stod(m.back()) == 0.0;
    };
    WaitFor(stands);
    const auto motion = w.sim->Lines("MOTION");
    ASSERT_FALSE(motion.empty());
    EXPECT_EQ(std::stod(motion.back()), 0.0) << motion.back();
    EXPECT_EQ(run.TestState(), kTestIdle);
    EXPECT_EQ(run.Phase(), kPhaseIdle);
    EXPECT_FALSE(f.AnyWorkTimerForTests().isActive());
    EXPECT_TRUE(f.TestColumn().ForTests().cmdTestStart->isEnabled());
    if (!ScreenshotDir().isEmpty()) Save(&f, ScreenshotDir(), "limit-tripped");
    QTest::mouseRelease(f.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);

    // Back down inside the limit: the message goes, then the alarm.
    QTest::mousePress(f.TestColumn().ForTests().cmdDownFast, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return f.StatusPanel(2).isEmpty() && !ShowsRed(f.TestColumn().ForTests().lblMonit[0]); }));
    QTest::mouseRelease(f.TestColumn().ForTests().cmdDownFast, Qt::LeftButton);
    EXPECT_EQ(f.TestColumn().ForTests().lblMonit[0]->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
}

TEST(StepTestWindow, ATwoStepLoadProgrammeRunsThreePassesAndStoresThem) {
    SimWindow w({"--noise", "0", "--slack", "0.2"}, 6, [] {
        tSettings().Break.LoadOn[6] = 0;
        GraphSetup& g = tSettings().Graph[6];
        g.AxisRange[1] = 300;  // load
        g.AxisRange[3] = 1;    // displacement
    });
    FrmMain& f = *w.window;
    // Up to 200 N and half a second's hold, then down to 50 N and a fifth of
    // a second; both steps in every pass.
    TestControlRecord& c = tTestControl();
    c.Passes = 3;
    c.StepOn[0] = c.StepOn[1] = -1;
    c.StepRepeat[0] = c.StepRepeat[1] = -1;
    c.StepEndMethod[0] = c.StepEndMethod[1] = 1;
    c.StepLoadTarget[0] = 200;
    c.StepLoadTarget[1] = 50;
    c.StepSpeed[0] = c.StepSpeed[1] = 30;
    c.StepHoldTime[0] = 0.5;
    c.StepHoldTime[1] = 0.2;
    ASSERT_TRUE(SaveCalibration(w.dir.path()));
    f.SampleInfoView();

    // The counters as shown at the first reading in the second step of a
    // later pass.
    TestRun& run = w.Run();
    const auto step = run.checks.GetStepGenerator;
    std::optional<std::pair<QString, QString>> shown;
    std::int32_t passesThen = 0;
    run.checks.GetStepGenerator = [&, step] {
        step();
        if (shown || c.PassesDone < 1 || c.CurrentStep != 1) return;
        shown.emplace(f.Conditions().ForTests().lblBCurCounter->text(), f.Conditions().ForTests().lblStepCounter->text());
        passesThen = c.PassesDone;
        if (!ScreenshotDir().isEmpty()) Save(&f, ScreenshotDir(), "step-test-running");
    };

    ASSERT_TRUE(w.Start());
    const std::int32_t recorded = w.WaitForTheEnd();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->first, QString::number(passesThen));
    EXPECT_EQ(shown->second, "2");
    ASSERT_GT(recorded, 0);
    EXPECT_EQ(c.PassesDone, 3);
    EXPECT_EQ(f.Conditions().ForTests().lblBCurCounter->text(), "3");
    const auto stored = ReadSample(w.Data() / "Noname_001.dat");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(static_cast<std::int32_t>(stored->points.size()), recorded);
    EXPECT_EQ(stored->info.TestKind, 6);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const TestControlRecord& pass = stored->info.Cycle[k];
        EXPECT_EQ(pass.PassesDone, static_cast<std::int32_t>(k + 1));
        EXPECT_EQ(pass.Passes, 3);
        EXPECT_GE(pass.HoldLoad[0], 200);
        EXPECT_LE(pass.HoldLoad[1], 50);
        EXPECT_LT(pass.HoldIndex[0], pass.HoldIndex[1]);
        EXPECT_LT(pass.HoldIndex[1], pass.HoldIndex[2]);
        EXPECT_GT(stored->info.CycleEnd[k], k == 0 ? 0 : stored->info.CycleEnd[k - 1]);
        EXPECT_LT(stored->info.CycleEnd[k], recorded);
    }
    // The moves went up and down; the last order stopped the crosshead.
    const auto cmds = w.Commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "\\x02SL\\x03"), 3);
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "\\x02SH\\x03"), 3);
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "\\x02SC00300\\x03"), 6);
    EXPECT_TRUE(f.TestColumn().ForTests().cmdTestStart->isEnabled());
    EXPECT_EQ(nSampleCount(), 1);
}

// A speed calibration that gives no output count (a coefficient of 0): a jog
// sends nothing and says why on the status bar, in the window's language, as
// Start says it; its release still sends the stop.
TEST(LimitsWindow, AJogThatTheSpeedCalibrationCannotGiveIsTold) {
    SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5 && w.Live().link.tCommBuf.QueueCount == 0; }));
    tRangeOutput().SpeedOut[0].Coefficient = 0;
    const struct {
        std::int16_t language;
        const char* text;
    } cases[] = {
        {1, "The speed calibration gives no output for the jog speed."},
        {0, "속도 교정으로 조그 속도의 출력값을 구할 수 없습니다."},
    };
    for (const auto& c : cases) {
        tSettings().Language = c.language;
        f.SetStatusPanel(2, {});
        // What went out before has left the queue.
        ASSERT_TRUE(WaitFor([&] { return w.Live().link.tCommBuf.QueueCount == 0; }));
        const std::size_t before = w.Commands().size();
        QTest::mousePress(f.TestColumn().ForTests().cmdUp0, Qt::LeftButton);
        EXPECT_EQ(f.StatusPanel(2).toStdString(), c.text);
        EXPECT_EQ(w.Live().link.tCommBuf.QueueCount, 0);
        if (!ScreenshotDir().isEmpty() && c.language == 1) Save(&f, ScreenshotDir(), "jog-without-speed-output");
        QTest::mouseRelease(f.TestColumn().ForTests().cmdUp0, Qt::LeftButton);
        // What the simulator received since the press, polls left out.
        const auto orders = [&] {
            const auto all = w.Commands();
            std::vector<std::string> out;
            for (std::size_t i = before; i < all.size(); ++i)
                if (all[i] != "L0" && all[i] != "S0") out.push_back(all[i]);
            return out;
        };
        ASSERT_TRUE(WaitFor([&] { return orders().size() >= 2; }));
        EXPECT_EQ(orders(), (std::vector<std::string>{"\\x02ST\\x03", "\\x02SC00000\\x03"}));
    }
}

}  // namespace
}  // namespace qirel
