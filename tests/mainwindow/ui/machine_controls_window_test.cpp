// The machine controls on the main window: the jog buttons held by the mouse
// and by a repeating key, the one-shot timer's jobs a jog drops, the controls
// enabled once the link has them; and the whole window against the simulated
// indicator on a pseudo-terminal (live labels, jog, tare, load range).
#include <gtest/gtest.h>

#include "support/dialog_typing.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include "core/calibration_records.h"
#include "core/fileio.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "machine/live_readings.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/reading_dispatch.h"
#include "machine/ui/sim_process.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/serial_machine_link.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/sim_window.h"
#include "mainwindow/ui/test_column_panel.h"

namespace qirel {
namespace {

using test::SimProcess;
using test::WaitFor;

// A key event with an X server time stamp.
void Key(QWidget* w, QEvent::Type type, quint64 time) {
    QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    e.setTimestamp(time);
    QCoreApplication::sendEvent(w, &e);
}

struct JogRig {
    WindowRig rig;
    std::unique_ptr<FrmMain> w;
    JogRig() {
        SetSettingsDefaults(rig.dir.path());
        SetCalibrationDefaults();
        w = rig.Make();
        EXPECT_TRUE(w->Load());
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        rig.log.calls.clear();
    }
};

TEST(MachineControlsWindow, JogButtonsSendTheirPairsWhileHeld) {
    JogRig r;
    FrmMain& w = *r.w;
    for (QWidget* c : std::initializer_list<QWidget*>{w.TestColumn().ForTests().cmdUpFast, w.TestColumn().ForTests().cmdDownFast, w.TestColumn().ForTests().cmdUp0, w.TestColumn().ForTests().cmdDown0, w.TestColumn().ForTests().txtMotor[0],
                                                      w.TestColumn().ForTests().txtMotor[1], w.TestColumn().ForTests().cmdLoadTare, w.TestColumn().ForTests().cmdDispTare})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();

    // The fast group at its stored option (200 mm/min), held by the mouse.
    QTest::mousePress(w.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    EXPECT_EQ(w.TestColumn().ForTests().sliMControl->value(), -12);
    QTest::mouseRelease(w.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    EXPECT_EQ(w.TestColumn().ForTests().sliMControl->value(), 0);
    EXPECT_EQ(SentOrders(r.rig.log), (std::vector<std::string>{"<SH>", "<SC02000>", "<ST>", "<SC00000>"}));
    EXPECT_FALSE(w.GraphArea().ForTests().cmdReturn->isEnabled());

    // A key held on the slow down button (10 mm/min), repeated by the X
    // server as pairs of a release and a press with one time stamp: one
    // order for the hold, one stop at the real release.
    r.rig.log.calls.clear();
    w.TestColumn().ForTests().cmdDown0->setFocus();
    Key(w.TestColumn().ForTests().cmdDown0, QEvent::KeyPress, 100);
    for (quint64 t : {600, 640}) {
        Key(w.TestColumn().ForTests().cmdDown0, QEvent::KeyRelease, t);
        Key(w.TestColumn().ForTests().cmdDown0, QEvent::KeyPress, t);
    }
    Key(w.TestColumn().ForTests().cmdDown0, QEvent::KeyRelease, 700);
    QTest::qWait(100);
    EXPECT_EQ(SentOrders(r.rig.log), (std::vector<std::string>{"<SL>", "<SC00100>", "<ST>", "<SC00000>"}));

    // The custom speed of the slow group.
    r.rig.log.calls.clear();
    w.TestColumn().ForTests().optSpeedUnit[5]->setChecked(true);
    w.TestColumn().ForTests().txtMotor[1]->setFocus();
    TypeOver(w.TestColumn().ForTests().txtMotor[1], "12.34");
    QTest::keyClick(w.TestColumn().ForTests().txtMotor[1], Qt::Key_Return);
    EXPECT_EQ(w.TestColumn().ForTests().txtMotor[1]->text(), "12.3");
    QTest::mousePress(w.TestColumn().ForTests().cmdUp0, Qt::LeftButton);
    QTest::mouseRelease(w.TestColumn().ForTests().cmdUp0, Qt::LeftButton);
    EXPECT_EQ(SentOrders(r.rig.log), (std::vector<std::string>{"<SH>", "<SC00123>", "<ST>", "<SC00000>"}));
    MachineSetupRecord setup;
    RangeOutputRecord ranges;
    std::array<LinearisationTable, 3> tables;
    TestControlRecord control;
    const auto bytes = ReadWholeFile(r.rig.dir.path() / kCalibrationFileName);
    ASSERT_TRUE(bytes.has_value());
    ParseCalibrationFile(*bytes, setup, ranges, tables, control);
    EXPECT_EQ(setup.JogPreset[1], 5);
    // Enter stored 12.34; leaving the box as it shows it (for the jog
    // button) stores nothing more.
    EXPECT_EQ(setup.JogSpeed[1], 12.34);
}

TEST(MachineControlsWindow, AJogDropsAPendingAutomaticReturnButNeverThePendingEndOfATest) {
    JogRig r;
    FrmMain& w = *r.w;
    w.StartAnyWork(AnyWorkJob::AutoReturn, 1000);
    QTest::mousePress(w.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    EXPECT_EQ(w.PendingAnyWork(), AnyWorkJob::None);
    QTest::mouseRelease(w.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);

    w.StartAnyWork(AnyWorkJob::EndTest, 100);
    QTest::mousePress(w.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    QTest::mouseRelease(w.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
    EXPECT_EQ(w.PendingAnyWork(), AnyWorkJob::EndTest);
    ASSERT_TRUE(WaitFor([&] { return r.rig.log.Count("AnyWorkTick(1)") == 1; }));
}

TEST(MachineControlsWindow, ReturnTaresAndDisplacementSource) {
    JogRig r;
    FrmMain& w = *r.w;
    w.GraphArea().ForTests().cmdReturn->setEnabled(true);
    QTest::mouseClick(w.GraphArea().ForTests().cmdReturn, Qt::LeftButton);
    QTest::mouseClick(w.TestColumn().ForTests().cmdLoadTare, Qt::LeftButton);
    QTest::mouseClick(w.TestColumn().ForTests().cmdDispTare, Qt::LeftButton);
    w.TestColumn().ForTests().cmdExtTare->click();
    EXPECT_EQ(SentOrders(r.rig.log), (std::vector<std::string>{"<SU>", "LZ", "SZ"}));
    w.TestColumn().ForTests().chkReturn->setChecked(!w.TestColumn().ForTests().chkReturn->isChecked());
    EXPECT_EQ(tSettings().TestCond.AutoReturn, w.TestColumn().ForTests().chkReturn->isChecked() ? -1 : 0);
    w.TestColumn().ForTests().optCurDisp[1]->setChecked(true);
    EXPECT_EQ(tSettings().DispSource, 1);
    SettingsRecord saved = tSettings();
    LoadSettings(r.rig.dir.path());
    EXPECT_EQ(tSettings().DispSource, 1);
    EXPECT_EQ(tSettings().TestCond.AutoReturn, saved.TestCond.AutoReturn);
    w.TestColumn().ForTests().optCurDisp[0]->setChecked(true);
}

// The program's own link on a pseudo-terminal with the simulated indicator as COM1.
TEST(MachineControlsWindow, EndToEndWithTheSimulatedIndicator) {
    WindowRig rig;
    ::unsetenv("QIREL_PORTS_MAP");
    // The crosshead halts at 1.6 mm of stroke (1100 N) until let go.
    SimProcess sim(rig.dir.path(), {"--noise", "0", "--hold-at", "1.6"});
    ASSERT_FALSE(sim.Path().empty());
    std::string map = "COM1=" + sim.Path() + "\n";
    for (int n = 2; n <= 16; ++n) map += "COM" + std::to_string(n) + "=" + (rig.dir.path() / "absent").string() + "\n";
    ASSERT_TRUE(WriteFileAtomic(rig.dir.path() / "ports.map", map));
    // The indicator's units shown as they are.
    SetSettingsDefaults(rig.dir.path());
    tSettings().Units.Load = tSettings().IndUnits.Load;
    tSettings().Units.Length = tSettings().IndUnits.Length;
    ASSERT_TRUE(SaveSettings(rig.dir.path()));
    SetCalibrationDefaults();
    ASSERT_TRUE(SaveCalibration(rig.dir.path()));
    LiveReadings live;
    live.link.services.History = nullptr;

    {
        SerialMachineLink link(rig.dir.path(), live);
        MainWindowServices s;
        s.folder = rig.dir.path();
        s.live = &live;
        s.prompts = &rig.messages;
        s.link = &link;
        s.curves = &rig.curves;
        s.results = &rig.results;
        FrmMain w(s);
        ASSERT_TRUE(w.Load());
        w.show();
        QApplication::setActiveWindow(&w);
        w.Activate();
        QLabel* load = w.TestColumn().ForTests().lblMonit[0];
        QLabel* disp = w.TestColumn().ForTests().lblMonit[1];

        // The live labels show the simulator's readings.
        ASSERT_TRUE(WaitFor([&] { return load->text() == "0.00 " && disp->text() == "0.000 "; }))
            << load->text().toStdString() << "|" << disp->text().toStdString();

        // Held up at 200 mm/min until the crosshead halts at 1.6 mm, then let
        // go: the crosshead stops, stays when it may go on again, and the
        // specimen holds a load.
        QTest::mousePress(w.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return sim.ProgramReadsHold(1.6, live.tFrameHandover); }));
        EXPECT_EQ(disp->text(), "1.600 ");
        QTest::mouseRelease(w.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return sim.Lines("MOTION").size() == 2; }));
        EXPECT_EQ(sim.Lines("MOTION"), (std::vector<std::string>{"200.0 mm/min", "0.0 mm/min"}));
        sim.GoOn();
        ASSERT_TRUE(WaitFor([&] { return sim.Saw("going on"); }));
        const std::int64_t before = live.tFrameHandover.CountS;
        ASSERT_TRUE(WaitFor([&] { return live.tFrameHandover.CountS >= before + 3; }));
        EXPECT_EQ(disp->text(), "1.600 ");
        // The load's moving average comes to the load held.
        EXPECT_TRUE(WaitFor([&] { return load->text() == "1100.00 "; })) << load->text().toStdString();

        // The load tare: "LZ", and the live load comes back to 0.
        QTest::mouseClick(w.TestColumn().ForTests().cmdLoadTare, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return load->text() == "0.00 "; })) << load->text().toStdString();

        // Range 3: "LC", the calibration file rewritten, the crosshead label
        // and the simulator's finer load readings.
        w.Conditions().ForTests().optLoad[2]->setChecked(true);
        EXPECT_EQ(w.TestColumn().ForTests().lblCross->text().toStdString(), "Up (Range3)");
        ASSERT_TRUE(WaitFor([&] { return load->text() == "0.0000 "; })) << load->text().toStdString();
        MachineSetupRecord setup;
        RangeOutputRecord ranges;
        std::array<LinearisationTable, 3> tables;
        TestControlRecord control;
        const auto bytes = ReadWholeFile(rig.dir.path() / kCalibrationFileName);
        ASSERT_TRUE(bytes.has_value());
        ParseCalibrationFile(*bytes, setup, ranges, tables, control);
        EXPECT_EQ(ranges.LoadRange, 2);

        link.Link().StopPolling();
        link.CommClose();
    }
    std::vector<std::string> commands;
    for (const std::string& c : sim.Lines("CMD"))
        if (c != "L0" && c != "S0") commands.push_back(c);
    EXPECT_EQ(commands, (std::vector<std::string>{"LA", "LA", "\\x02SH\\x03", "\\x02SC02000\\x03", "\\x02ST\\x03",
                                                  "\\x02SC00000\\x03", "LZ", "LC"}));
}

// A jog speed is a magnitude: -50 typed into the slow custom box is refused
// as the test-speed box refuses it, and ▲ at that option still goes up at
// the speed stored before.
TEST(MachineControlsWindow, ANegativeJogSpeedIsRefusedAndUpStillGoesUp) {
    test::SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    const auto& c = f.TestColumn().ForTests();
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    const std::size_t before = w.Commands().size();

    QLineEdit* box = c.txtMotor[1];
    ASSERT_EQ(box->text(), "5.0");
    box->setFocus();
    ASSERT_TRUE(WaitFor([&] { return box->hasFocus(); }));
    box->selectAll();
    QTest::keyClicks(box, "-50");
    // Choosing "at the set speed" takes the focus from the box.
    c.optSpeedUnit[5]->setFocus();
    c.optSpeedUnit[5]->setChecked(true);
    ASSERT_FALSE(box->hasFocus());
    EXPECT_EQ(box->text(), "5.0");
    EXPECT_EQ(tMachineSetup().JogSpeed[1], 5);

    QTest::mousePress(c.cmdUp0, Qt::LeftButton);
    QTest::mouseRelease(c.cmdUp0, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
        const auto all = w.Commands();
        return std::count(all.begin() + static_cast<std::ptrdiff_t>(before), all.end(), "\\x02SC00000\\x03") >= 1;
    }));
    std::vector<std::string> orders;
    const auto all = w.Commands();
    for (auto it = all.begin() + static_cast<std::ptrdiff_t>(before); it != all.end(); ++it)
        if (*it != "L0" && *it != "S0") orders.push_back(*it);
    EXPECT_EQ(orders, (std::vector<std::string>{"\\x02SH\\x03", "\\x02SC00050\\x03", "\\x02ST\\x03",
                                                "\\x02SC00000\\x03"}));

    // The file keeps the speed it had.
    MachineSetupRecord setup;
    RangeOutputRecord ranges;
    std::array<LinearisationTable, 3> tables;
    TestControlRecord control;
    const auto bytes = ReadWholeFile(w.dir.path() / kCalibrationFileName);
    ASSERT_TRUE(bytes.has_value());
    ParseCalibrationFile(*bytes, setup, ranges, tables, control);
    EXPECT_EQ(setup.JogSpeed[1], 5);
    EXPECT_EQ(setup.JogPreset[1], 5);
}

}  // namespace
}  // namespace qirel
