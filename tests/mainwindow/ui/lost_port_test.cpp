// The program's own parts with the simulated indicator on a pseudo-terminal:
// when the device goes away, the main window's status bar and history say
// the port was lost; a port chosen in the port dialog that cannot be opened
// leaves no value looking live, and a jog or Start says that the indicator is
// not connected; every opening of the port sends the range command, and
// one after a loss during a jog sends the stop before it. With
// QIREL_SCREENSHOT_DIR set, the window is saved as "port_lost.png" and
// "port_not_open.png" for looking at.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <stdlib.h>

#include <algorithm>

#include "core/fileio.h"
#include "core/history.h"
#include "core/settings_record.h"
#include "machine/comm_link.h"
#include "machine/reading_dispatch.h"
#include "machine/test_run.h"
#include "machine/ui/dlg_comm.h"
#include "machine/ui/end_signals.h"
#include "machine/ui/live_labels_qt.h"
#include "machine/ui/sim_process.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/sim_window.h"
#include "mainwindow/ui/test_column_panel.h"
#include "support/screenshots.h"
#include "support/when_shown.h"

using namespace qirel;
using test::SimProcess;
using test::WaitFor;

TEST(LostPort, StatusBarAndHistorySayThePortWasLost) {
    TempDir folder;
    std::filesystem::create_directories(folder.path() / "sim");
    SimProcess sim(folder.path() / "sim", {"--baud", "0"});
    ASSERT_FALSE(sim.Path().empty());
    std::string map = "COM1=" + sim.Path() + "\n";
    for (int n = 2; n <= 16; ++n) map += "COM" + std::to_string(n) + "=" + (folder.path() / "absent").string() + "\n";
    ASSERT_TRUE(WriteFileAtomic(folder.path() / "ports.map", map));
    ::setenv("QIREL_PORTS_MAP", (folder.path() / "ports.map").c_str(), 1);

    WindowOperator messages;
    ProgramParts parts = MakeProgramParts(folder.path(), messages);
    MainWindowServices services = parts.Services(folder.path());
    {
        FrmMain w(services);
        parts.AttachTo(w);
        ASSERT_TRUE(w.Load());
        tSettings().Language = 1;
        w.show();
        w.Activate();
        ASSERT_EQ(tComm().PortOpen, -1);
        ASSERT_TRUE(WaitFor([&parts] { return parts.live->tFrameHandover.Count >= 3; }));
        EXPECT_TRUE(w.StatusPanel(1).isEmpty());

        sim.Process().kill();
        ASSERT_TRUE(WaitFor([] { return tComm().PortOpen == 0; }));
        EXPECT_EQ(w.StatusPanel(1).toStdString(), "Com1 Serial Port Lost");
        EXPECT_NE(sHistory().find("Port Lost: Com1 (" + sim.Path() + ")"), std::string::npos);
        EXPECT_TRUE(w.ResultArea().ForTests().txtStatusBox->toPlainText().contains("Port Lost: Com1"));
        EXPECT_TRUE(messages.shown.empty());

        const QString dir = qEnvironmentVariable("QIREL_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QApplication::processEvents();
            EXPECT_TRUE(w.grab().save(dir + "/port_lost.png"));
        }
        w.close();  // the exit asks, the fake answers Yes
    }
    ::unsetenv("QIREL_PORTS_MAP");
}

namespace {

bool NotLive(QLabel* label) {
    return label->text().toStdString() == QtLiveLabels::kNotLiveText && !label->isEnabled();
}

bool Shown(const test::SimWindow& w, const std::string& text) {
    const auto& seen = w.answerer.Seen();
    return std::any_of(seen.begin(), seen.end(), [&](const auto& b) { return b.text.toStdString() == text; });
}

// Options > Serial Port Setup: COM`port` chosen and Ok (its question answered
// Yes, a port error box Ok).
void ChoosePort(FrmMain& w, int port) {
    WhenShown<dlgComm>([port](dlgComm* d) {
        d->cboPort->setCurrentIndex(port - 1);
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    });
    w.RunCommand(Command::Comm);
}

std::ptrdiff_t Count(const std::vector<std::string>& commands, const std::string& what) {
    return std::count(commands.begin(), commands.end(), what);
}

}  // namespace

TEST(LostPort, APortThatFailsToOpenShowsDashesAndAJogOrStartSaysTheIndicatorIsNotConnected) {
    test::SimWindow w({"--noise", "0"}, 0);  // COM1 the simulator; COM2 has no device
    FrmMain& f = *w.window;
    const auto& c = f.TestColumn().ForTests();
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    ASSERT_FALSE(NotLive(c.lblMonit[0]));

    ChoosePort(f, 2);
    ASSERT_EQ(tComm().Port, 2);
    EXPECT_EQ(tComm().PortOpen, 0);
    EXPECT_TRUE(Shown(w, "Com2 Serial Port Error     "));
    EXPECT_TRUE(NotLive(c.lblMonit[0]));
    EXPECT_TRUE(NotLive(c.lblMonit[1]));
    if (!ScreenshotDir().isEmpty()) Save(&f, ScreenshotDir(), "port_not_open");

    // A jog and a Start say why nothing moves, in the port's panel; nothing
    // reaches the indicator.
    EXPECT_TRUE(f.StatusPanel(1).isEmpty());
    const std::size_t before = w.Commands().size();
    QTest::mousePress(c.cmdUpFast, Qt::LeftButton);
    QTest::mouseRelease(c.cmdUpFast, Qt::LeftButton);
    EXPECT_EQ(f.StatusPanel(1), "Com2 Indicator Not Connected");
    f.SetStatusPanel(1, {});
    QTest::mouseClick(c.cmdTestStart, Qt::LeftButton);
    EXPECT_EQ(w.Run().TestState(), kTestIdle);
    EXPECT_EQ(f.StatusPanel(1), "Com2 Indicator Not Connected");
    EXPECT_TRUE(Shown(w, "Com2 Serial Port is not open.\r\nNo test can start."));
    tSettings().Language = 0;
    QTest::mousePress(c.cmdDown0, Qt::LeftButton);
    QTest::mouseRelease(c.cmdDown0, Qt::LeftButton);
    EXPECT_EQ(f.StatusPanel(1).toStdString(), "Com2 인디케이터 연결 안 됨");
    tSettings().Language = 1;
    // The poll timer drops what was queued meanwhile: nothing of it reached the indicator.
    ASSERT_TRUE(WaitFor([&] { return w.Live().link.tCommBuf.QueueCount == 0; }));
    // (In the language in force when the order was given.)
    EXPECT_TRUE(sHistory().find("Not Sent: SL") != std::string::npos ||
                sHistory().find("전송 안 됨: SL") != std::string::npos);
    EXPECT_EQ(w.Commands().size(), before);
    EXPECT_TRUE(NotLive(c.lblMonit[0]));

    // Back to COM1: the indicator is given the stored load range first, as
    // at start-up, the values come live again and the message goes.
    ASSERT_EQ(Count(w.Commands(), "LA"), 2);  // the start-up's
    ChoosePort(f, 1);
    EXPECT_EQ(tComm().PortOpen, -1);
    ASSERT_TRUE(WaitFor([&] { return Count(w.Commands(), "LA") == 3; }));
    const auto after = w.Commands();
    ASSERT_GT(after.size(), before);
    EXPECT_EQ(after[before], "LA");
    EXPECT_TRUE(WaitFor([&] { return !NotLive(c.lblMonit[0]) && !NotLive(c.lblMonit[1]); }));
    EXPECT_TRUE(f.StatusPanel(1).isEmpty());

    // Ok on the open port opens it again, and again the range goes out.
    ChoosePort(f, 1);
    EXPECT_TRUE(WaitFor([&] { return Count(w.Commands(), "LA") == 4; }));
}

// The device goes away while a jog holds the crosshead moving, and the
// jog's release finds no port: the indicator may still run the jog. When
// the port dialog opens the port again, the indicator's first commands are
// the stop the Stop button sends, before the range command of the opening.
TEST(LostPort, APortOpenedAgainAfterItWasLostDuringAJogStopsTheCrossheadFirst) {
    test::SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    const auto& c = f.TestColumn().ForTests();
    LiveReadings& live = w.Live();
    ASSERT_TRUE(WaitFor([&] { return live.tFrameHandover.Count > 5; }));
    QTest::mousePress(c.cmdUpFast, Qt::LeftButton);
    // The simulator has received the jog's order, and the window has been
    // told that it went out.
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<std::string> jog = w.Commands();
        return std::find(jog.begin(), jog.end(), "\\x02SH\\x03") != jog.end();
    }));
    ASSERT_TRUE(WaitFor([&] { return live.link.bCrossheadMayMove; }));

    w.sim->Process().kill();
    w.sim->Process().waitForFinished(test::kPatienceMs);
    ASSERT_TRUE(WaitFor([] { return tComm().PortOpen == 0; }));
    QTest::mouseRelease(c.cmdUpFast, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return live.link.tCommBuf.QueueCount == 0; }));
    EXPECT_NE(sHistory().find("Not Sent: ST"), std::string::npos);
    EXPECT_TRUE(live.link.bCrossheadMayMove);

    // The device is back (another terminal).
    const std::filesystem::path second = w.dir.path() / "second";
    std::filesystem::create_directories(second);
    w.sim = std::make_unique<SimProcess>(second, QStringList{"--noise", "0"});
    ASSERT_FALSE(w.sim->Path().empty());
    std::string map = "COM1=" + w.sim->Path() + "\n";
    for (int n = 2; n <= 16; ++n) map += "COM" + std::to_string(n) + "=" + (w.dir.path() / "absent").string() + "\n";
    ASSERT_TRUE(WriteFileAtomic(w.dir.path() / "ports.map", map));
    const std::size_t historyBefore = sHistory().size();
    ChoosePort(f, 1);
    ASSERT_EQ(tComm().PortOpen, -1);
    ASSERT_TRUE(WaitFor([&] { return Count(w.Commands(), "LA") == 1; }));
    const std::vector<std::string> after = w.Commands();
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[0], "\\x02ST\\x03");
    EXPECT_EQ(after[1], "\\x02SC00000\\x03");
    EXPECT_EQ(after[2], "LA");
    EXPECT_FALSE(live.link.bCrossheadMayMove);
    EXPECT_EQ(LastStopPort(), -1);
    // The history: the port open, then the stop as sent commands.
    const std::string history = sHistory().substr(historyBefore);
    const std::size_t open = history.find("Port Open: Com1 (" + w.sim->Path() + ")");
    const std::size_t stop = history.find("  ST\r\n", open);
    const std::size_t zero = history.find("  SC00000\r\n", stop);
    ASSERT_NE(open, std::string::npos) << history;
    EXPECT_NE(stop, std::string::npos) << history;
    EXPECT_NE(zero, std::string::npos) << history;
}
