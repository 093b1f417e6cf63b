// The calibration dialogs on the main window: their menu items, the load
// range chosen in the machine settings (the active one queues no command),
// the installation's initial password stored by a first start (also by the
// program itself), and, against the simulated indicator, a linearisation
// table applied in the A/D editor changing the live load as the table says.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <cstdlib>

#include "calibration/calibration_lock.h"
#include "calibration/ui/dlg_calibration.h"
#include "calibration/ui/dlg_calibration_ad.h"
#include "calibration/ui/dlg_password_set.h"
#include "core/calibration_records.h"
#include "core/fileio.h"
#include "core/numfmt.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "machine/live_readings.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/ui/sim_process.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/serial_machine_link.h"
#include "support/when_shown.h"
#include "mainwindow/ui/frm_main_panel.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;
using test::SimProcess;
using test::WaitFor;

std::string PasswordField(const fs::path& setCh) {
    const auto b = ReadWholeFile(setCh);
    return b && b->size() >= 7224 ? std::string(b->begin() + 7174, b->begin() + 7224) : std::string("-");
}

// The window with the program's calibration dialogs.
struct CalibrationRig {
    WindowRig rig;
    // The lock the program keeps for the two calibration dialogs.
    CalibrationLockState lock;
    std::unique_ptr<DialogTable> dialogs = MakeProgramDialogs();
    std::unique_ptr<FrmMain> w;
    explicit CalibrationRig(MachineLink* link = nullptr, LiveReadings* live = nullptr) {
        AddCalibrationDialogs(*dialogs, lock);
        MainWindowServices s;
        s.folder = rig.dir.path();
        s.prompts = &rig.messages;
        s.link = link ? link : &rig.link;
        s.curves = &rig.curves;
        s.results = &rig.results;
        s.dialogs = dialogs.get();
        s.live = live;
        w = std::make_unique<FrmMain>(s);
    }
    ~CalibrationRig() {
        w.reset();
    }
};

// Types into a box of the dialog that has the focus and commits it with Enter.
void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

TEST(CalibrationWindow, TheSetupMenuOpensTheThreeDialogs) {
    CalibrationRig c;
    ASSERT_TRUE(c.w->Load());
    for (const char* item : {"mnuCalibration", "mnuCalibrationAD", "mnuPassword"})
        EXPECT_TRUE(c.w->menuItems[item]->isEnabled()) << item;
    std::vector<std::string> titles;
    const auto note = [&titles](QDialog* d) {
        titles.push_back(d->windowTitle().toStdString());
        d->reject();
    };
    WhenShown<DlgCalibration>(note);
    c.w->RunCommand(Command::Calibration);
    WhenShown<DlgCalibrationAD>(note);
    c.w->RunCommand(Command::CalibrationAD);
    WhenShown<DlgPasswordSet>(note);
    c.w->RunCommand(Command::Password);
    EXPECT_EQ(titles, (std::vector<std::string>{"CALIBRATION", "A/D CALIBRATION", "Change Password"}));
}

// The range option of the main window reacts only when the machine settings
// change its selection: the active range queues no command.
TEST(CalibrationWindow, LoadRangeOfTheMachineSettings) {
    CalibrationRig c;
    ASSERT_TRUE(c.w->Load());
    c.lock.unlocked = true;
    c.rig.log.calls.clear();

    WhenShown<DlgCalibration>([](DlgCalibration* d) {
        QTest::mouseClick(d->optLoad[0], Qt::LeftButton);  // the active range
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    });
    c.w->RunCommand(Command::Calibration);
    EXPECT_TRUE(SentOrders(c.rig.log).empty());
    EXPECT_TRUE(c.w->Conditions().ForTests().optLoad[0]->isChecked());

    WhenShown<DlgCalibration>([](DlgCalibration* d) {
        QTest::mouseClick(d->optLoad[2], Qt::LeftButton);
        Type(d->txtBuff[2], "100");
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    });
    c.w->RunCommand(Command::Calibration);
    EXPECT_EQ(SentOrders(c.rig.log), std::vector<std::string>{"LC"});
    EXPECT_TRUE(c.w->Conditions().ForTests().optLoad[2]->isChecked());
    EXPECT_EQ(tRangeOutput().LoadRange, 2);
    // The window shows the range's new maximum load.
    EXPECT_NE(c.w->Conditions().ForTests().optLoad[2]->text().indexOf("100.00 N"), -1) << c.w->Conditions().ForTests().optLoad[2]->text().toStdString();
    EXPECT_NE(c.w->TestColumn().ForTests().lblCross->text().indexOf("100.00"), -1) << c.w->TestColumn().ForTests().lblCross->text().toStdString();
    MachineSetupRecord setup;
    RangeOutputRecord ranges;
    std::array<LinearisationTable, 3> tables;
    TestControlRecord control;
    const auto bytes = ReadWholeFile(c.rig.dir.path() / kCalibrationFileName);
    ASSERT_TRUE(bytes.has_value());
    ParseCalibrationFile(*bytes, setup, ranges, tables, control);
    EXPECT_EQ(ranges.LoadRange, 2);
    EXPECT_EQ(ranges.MaxLoad[2], 100);
}

// A first start of a fresh program folder stores the installation's initial
// password in its stored form, never the plain text and never an empty field.
TEST(CalibrationWindow, FirstStartStoresTheInitialPassword) {
    const InstallationSettings saved = tInstallation();
    ASSERT_TRUE(LoadInstallationSettings(fs::path(QIREL_BUILD_DIR) / kInstallationFileName));
    ASSERT_TRUE(IsStoredPasswordForm(tInstallation().InitialPassword));
    {
        CalibrationRig c;
        ASSERT_TRUE(c.w->Load());
        const std::string field = PasswordField(c.rig.dir.path() / kSettingsFileName);
        EXPECT_EQ(TrimBlanks(field), tInstallation().InitialPassword);
        EXPECT_EQ(field.size(), 50u);
    }
    tInstallation() = saved;
}

// The program itself, started on a fresh program folder: beside it the
// build's installation settings; a copy of it without them starts with an
// empty password field and says why on its standard error.
TEST(ProgramStart, ReadsTheInstallationSettingsBesideIt) {
    auto run = [](const fs::path& program, const fs::path& home) {
        const fs::path folder = home / "Qirel" / "Qirel";
        std::string map;
        for (int n = 1; n <= 16; ++n) map += "COM" + std::to_string(n) + "=" + (home / "absent").string() + "\n";
        EXPECT_TRUE(WriteFileAtomic(home / "ports.map", map));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", QString::fromStdString(home.string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QIREL_PORTS_MAP", QString::fromStdString((home / "ports.map").string()));
        p.setProcessEnvironment(env);
        p.start(QString::fromStdString(program.string()), {});
        EXPECT_TRUE(p.waitForStarted(test::kPatienceMs));
        WaitFor([&] { return fs::exists(folder / kSettingsFileName); });
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(2000);
        }
        return std::make_pair(PasswordField(folder / kSettingsFileName), p.readAllStandardError().toStdString());
    };

    const InstallationSettings saved = tInstallation();
    ASSERT_TRUE(LoadInstallationSettings(fs::path(QIREL_BUILD_DIR) / kInstallationFileName));
    {
        TempDir home;
        const auto [field, err] = run(fs::path(QIREL_BUILD_DIR) / "qirel", home.path());
        EXPECT_EQ(TrimBlanks(field), tInstallation().InitialPassword);
        EXPECT_EQ(err.find(kInstallationFileName), std::string::npos) << err;
    }
    {
        TempDir home;
        const fs::path copy = home.path() / "bin" / "qirel";
        fs::create_directories(copy.parent_path());
        fs::copy_file(fs::path(QIREL_BUILD_DIR) / "qirel", copy);
        const auto [field, err] = run(copy, home.path());
        EXPECT_EQ(field, std::string(50, '\0'));  // never assigned
        EXPECT_NE(err.find((copy.parent_path() / kInstallationFileName).string()), std::string::npos) << err;
    }
    tInstallation() = saved;
}

// Against the simulated indicator: the load held by the specimen, then a
// table applied in the A/D editor (unlocked by the stored password): the
// live load of the same raw reading becomes what the table's segment gives.
TEST(CalibrationWindow, AnAppliedTableChangesTheLiveLoadAsTheTableSays) {
    ::unsetenv("QIREL_PORTS_MAP");
    TempDir simDir;
    // The crosshead halts at 2 mm of stroke: 1.5 mm into the specimen, 1500 N.
    SimProcess sim(simDir.path(), {"--noise", "0", "--hold-at", "2"});
    ASSERT_FALSE(sim.Path().empty());
    LiveReadings live;
    live.link.services.History = nullptr;
    {
        SerialMachineLink link(simDir.path(), live);
        CalibrationRig c(&link, &live);
        const fs::path folder = c.rig.dir.path();
        std::string map = "COM1=" + sim.Path() + "\n";
        for (int n = 2; n <= 16; ++n) map += "COM" + std::to_string(n) + "=" + (folder / "absent").string() + "\n";
        ASSERT_TRUE(WriteFileAtomic(folder / "ports.map", map));
        ASSERT_TRUE(WriteFileAtomic(simDir.path() / "ports.map", map));
        // The indicator's units shown as they are; the stored password "Calib7".
        SetSettingsDefaults(folder);
        tSettings().Units.Load = tSettings().IndUnits.Load;
        tSettings().Units.Length = tSettings().IndUnits.Length;
        ASSERT_TRUE(StoreCalibrationPassword("Calib7"));
        ASSERT_TRUE(SaveSettings(folder));
        SetCalibrationDefaults();
        ASSERT_TRUE(SaveCalibration(folder));
        FrmMain& w = *c.w;
        ASSERT_TRUE(w.Load());
        w.show();
        QApplication::setActiveWindow(&w);
        w.Activate();
        QLabel* load = w.TestColumn().ForTests().lblMonit[0];
        ASSERT_TRUE(WaitFor([&] { return load->text() == "0.00 "; })) << load->text().toStdString();

        // The specimen takes a load and holds it; the load's moving average
        // comes to it (once its window holds held readings only: a reading
        // taken on the way may still round to the same label).
        QTest::mousePress(w.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] {
            return sim.ProgramReadsHold(2, live.tFrameHandover) && live.aRawValue[0] == 1500.0 &&
                   load->text() == "1500.00 ";
        })) << load->text().toStdString();
        QTest::mouseRelease(w.TestColumn().ForTests().cmdUpFast, Qt::LeftButton);
        const double raw = live.aRawValue[0];
        ASSERT_EQ(raw, 1500.0);
        EXPECT_EQ(load->text().toStdString(), FormatNumber(raw, "#0.00") + " ");

        // Points 0 to 4 of the table, segments 0 to 3 on, the correction on.
        const double x[] = {0, 500, 1000, 2000, 4000};
        const double t[] = {0, 600, 1100, 2300, 4100};
        WhenShown<DlgCalibrationAD>([&](DlgCalibrationAD* d) {
            QTest::mouseClick(d->cmdPassword, Qt::LeftButton);
            QTest::keyClicks(d->txtPassword, "calib7");
            QTest::keyClick(d->txtPassword, Qt::Key_Return);
            for (int i = 1; i <= 3; ++i) QTest::mouseClick(d->chkCal[static_cast<std::size_t>(i)], Qt::LeftButton);
            for (int k = 0; k <= 4; ++k) {
                Type(d->txtAD[static_cast<std::size_t>(2 * k)], QString::number(x[k]));
                Type(d->txtAD[static_cast<std::size_t>(2 * k + 1)], QString::number(t[k]));
            }
            QTest::mouseClick(d->chkEnable, Qt::LeftButton);
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        });
        w.RunCommand(Command::CalibrationAD);
        ASSERT_TRUE(c.lock.unlocked);
        ASSERT_EQ(aLinearisation()[0].Enabled, -1);

        // The segment the reading falls in, and its straight line.
        int s = 0;
        while (s < 3 && raw > x[s + 1]) ++s;
        const double expected = t[s] + (raw - x[s]) * (t[s + 1] - t[s]) / (x[s + 1] - x[s]);
        const std::string shown = FormatNumber(expected, "#0.00") + " ";
        ASSERT_TRUE(WaitFor([&] { return load->text().toStdString() == shown; }))
            << load->text().toStdString() << " for " << raw << ", expected " << shown;
        EXPECT_EQ(live.aRawValue[0], raw);  // the same reading
        EXPECT_NE(FormatNumber(expected, "#0.00"), FormatNumber(raw, "#0.00"));

        link.Link().StopPolling();
        link.CommClose();
    }
}

}  // namespace
}  // namespace qirel
