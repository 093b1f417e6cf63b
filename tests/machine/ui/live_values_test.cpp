// The live values and the operator's machine controls against the simulated
// indicator on a pseudo-terminal: labels showing the simulator's readings, a
// jog button held and let go, the load tare and a load range choice.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/fileio.h"
#include "core/settings_record.h"
#include "machine/live_readings.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/manual_motion.h"
#include "machine/reading_dispatch.h"
#include "machine/ui/jog_button_events.h"
#include "machine/ui/live_labels_qt.h"
#include "machine/ui/serial_link.h"
#include "core/ui/value_label.h"
#include "sim_process.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

using test::SimProcess;
using test::WaitFor;

// The window's side of the controls, as the main window gives it.
struct Host : ManualMotionHost {
    explicit Host(std::filesystem::path f) : folder(std::move(f)) {}
    void SendOrder(std::string_view b) override { link->SendOrder(b); }
    void ShowMotionSlider(int v) override { slider.setValue(v); }
    void CancelPendingAutoReturn() override { ++cancels; }
    void SetReturnEnabled(bool on) override { returnButton.setEnabled(on); }
    void SaveCalibration() override { ASSERT_TRUE(qirel::SaveCalibration(folder)); }
    void SaveSettings() override {}
    void ShowCrossheadRange() override { ++crossheadLabels; }

    std::filesystem::path folder;
    SerialLink* link = nullptr;
    QSlider slider{Qt::Vertical};
    QPushButton returnButton;
    int cancels = 0;
    int crossheadLabels = 0;
};

double Number(const QLabel& l) { return l.text().toDouble(); }

TEST(LiveValuesWithSimulator, LabelsJogTareAndRange) {
    TempDir dir;
    ::unsetenv("QIREL_PORTS_MAP");
    // The crosshead halts at 2.6 mm of stroke (2010 N) until let go.
    SimProcess sim(dir.path(), {"--noise", "0", "--hold-at", "2.6"});
    ASSERT_FALSE(sim.Path().empty());
    std::string map = "COM1=" + sim.Path() + "\n";
    for (int n = 2; n <= 16; ++n) map += "COM" + std::to_string(n) + "=" + (dir.path() / "absent").string() + "\n";
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "ports.map", map));

    // The program's records: the indicator's units shown as they are.
    const SettingsRecord savedSettings = tSettings();
    tSettings() = SettingsRecord{};
    tSettings().Units.Load = tSettings().IndUnits.Load;
    tSettings().Units.Length = tSettings().IndUnits.Length;
    SetCalibrationDefaults();
    LiveReadings live;
    live.link.ResetLinkState();
    live.conditioner.Reset();
    live.aRawValue = live.recording.aCurValue = live.aPrevValue = {};
    tComm() = CommSettings::Defaults();
    live.link.services.History = nullptr;

    QLabel load, disp, ext;
    QtLiveLabels labels({&load, &disp, &ext});
    live.SetLiveLabels(&labels);
    Host host(dir.path());
    ManualMotion motion(ProgramManualMotionRecords(live), host);
    QPushButton upFast;
    JogButtonEvents jog({&upFast}, [&](int) { motion.JogPress(JogButton::UpFast); },
                        [&](int) { motion.JogRelease(JogButton::UpFast); });
    tMachineSetup().JogPreset[0] = 0;  // 500 mm/min

    SerialLink link(dir.path(), live);
    host.link = &link;
    ASSERT_TRUE(link.CommOpen());
    link.StartPolling(1);

    // The labels show what the simulator reads: nothing moved yet.
    ASSERT_TRUE(WaitFor([&] { return load.text() == "0.00 " && disp.text() == "0.000 "; }))
        << load.text().toStdString() << "|" << disp.text().toStdString();
    EXPECT_EQ(ext.text(), "");  // never polled

    // Held: up at 500 mm/min until the crosshead halts at 2.6 mm; then let go.
    QTest::mousePress(&upFast, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return sim.ProgramReadsHold(2.6, live.tFrameHandover); }));
    EXPECT_EQ(disp.text(), "2.600 ");
    QTest::mouseRelease(&upFast, Qt::LeftButton);
    EXPECT_FALSE(host.returnButton.isEnabled());
    EXPECT_EQ(host.cancels, 2);
    EXPECT_EQ(host.slider.value(), 0);
    ASSERT_TRUE(WaitFor([&] { return sim.Lines("MOTION").size() == 2; }));
    EXPECT_EQ(sim.Lines("MOTION"), (std::vector<std::string>{"500.0 mm/min", "0.0 mm/min"}));
    // Stopped: the stroke stays where it is when the crosshead may go on
    // again, and the specimen holds a load.
    sim.GoOn();
    ASSERT_TRUE(WaitFor([&] { return sim.Saw("going on"); }));
    const std::int64_t before = live.tFrameHandover.CountS;
    ASSERT_TRUE(WaitFor([&] { return live.tFrameHandover.CountS >= before + 3; }));
    EXPECT_EQ(disp.text(), "2.600 ");
    // The load's moving average comes to the load held.
    EXPECT_TRUE(WaitFor([&] { return load.text() == "2010.00 "; })) << load.text().toStdString();
    EXPECT_DOUBLE_EQ(live.recording.aCurValue[1], Number(disp));

    // The load tare: "LZ", and the live load comes back to 0.
    motion.LoadTareClick();
    ASSERT_TRUE(WaitFor([&] { return load.text() == "0.00 "; })) << load.text().toStdString();

    // Range 3 of the load: "LC", the calibration file rewritten, and the
    // simulator's finer resolution in the label.
    motion.LoadRangeClick(2);
    EXPECT_EQ(host.crossheadLabels, 1);
    ASSERT_TRUE(WaitFor([&] { return load.text() == "0.0000 "; })) << load.text().toStdString();
    MachineSetupRecord setup;
    RangeOutputRecord ranges;
    std::array<LinearisationTable, 3> tables;
    TestControlRecord control;
    const auto bytes = ReadWholeFile(dir.path() / kCalibrationFileName);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_TRUE(ParseCalibrationFile(*bytes, setup, ranges, tables, control));
    EXPECT_EQ(ranges.LoadRange, 2);

    link.StopPolling();
    live.SetLiveLabels(nullptr);
    link.CommClose();

    // Every command byte for byte, in order, among the polls.
    std::vector<std::string> commands;
    for (const std::string& c : sim.Lines("CMD"))
        if (c != "L0" && c != "S0") commands.push_back(c);
    EXPECT_EQ(commands, (std::vector<std::string>{"\\x02SH\\x03", "\\x02SC05000\\x03", "\\x02ST\\x03",
                                                  "\\x02SC00000\\x03", "LZ", "LC"}));
    EXPECT_TRUE(sim.Lines("JUNK").empty());

    tSettings() = savedSettings;
}

// A live label is read by screen readers as the reading it shows: its name
// is each caption the conditioning gives it, and any other text set on it.
TEST(LiveValueLabels, AreNamedByTheReadingTheyShow) {
    QLabel load(QStringLiteral("0.0"));
    load.setAccessibleName(QStringLiteral("Live load"));  // a fixed name, as before marking
    MarkValueLabel(&load, QStringLiteral("Live load in kgf"));
    QLabel caption(QStringLiteral("Load"));
    QtLiveLabels labels({&load, nullptr, nullptr});
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&load);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), "0.0");
    EXPECT_EQ(iface->text(QAccessible::Description), "Live load in kgf");
    EXPECT_TRUE(IsValueLabel(&load));
    EXPECT_FALSE(IsValueLabel(&caption));

    labels.ShowLive(0, "12.34 ");
    EXPECT_EQ(iface->text(QAccessible::Name), "12.34 ");
    load.setText(QStringLiteral("-----"));  // any other way of setting the text
    EXPECT_EQ(iface->text(QAccessible::Name), "-----");

    // Marked again with another unit: the description follows, the name
    // stays the value.
    MarkValueLabel(&load, QStringLiteral("Live load in N"));
    EXPECT_EQ(iface->text(QAccessible::Description), "Live load in N");
    EXPECT_EQ(iface->text(QAccessible::Name), "-----");
    // Shown as plain text: what looks like markup is the value itself.
    load.setText(QStringLiteral("<b>1</b>"));
    EXPECT_EQ(iface->text(QAccessible::Name), "<b>1</b>");
}

// A noisy load (the indicator at rest, a ripple of 0.3 N) changes the live
// load with nearly every reading, some hundreds a second: an assistive tool
// is told of it at most four times a second, each time the value shown then,
// and the newest value once the readings stop.
TEST(LiveValueLabels, ANoisyLoadIsToldAtMostFourTimesASecond) {
    TempDir dir;
    ::unsetenv("QIREL_PORTS_MAP");
    SimProcess sim(dir.path(), {"--noise", "0.3"});
    ASSERT_FALSE(sim.Path().empty());
    std::string map = "COM1=" + sim.Path() + "\n";
    for (int n = 2; n <= 16; ++n) map += "COM" + std::to_string(n) + "=" + (dir.path() / "absent").string() + "\n";
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "ports.map", map));
    const SettingsRecord savedSettings = tSettings();
    tSettings() = SettingsRecord{};
    tSettings().Units.Load = 3;  // N, as the indicator gives it
    tSettings().Units.Length = tSettings().IndUnits.Length;
    SetCalibrationDefaults();
    tMachineSetup().FilterOn[0] = 0;  // each reading as it came
    LiveReadings live;
    live.link.ResetLinkState();
    live.conditioner.Reset();
    live.aRawValue = live.recording.aCurValue = live.aPrevValue = {};
    tComm() = CommSettings::Defaults();
    live.link.services.History = nullptr;

    QLabel load;
    MarkValueLabel(&load, QStringLiteral("Live load in N"));
    load.show();
    QtLiveLabels labels({&load, nullptr, nullptr});
    live.SetLiveLabels(&labels);
    std::vector<QString> told;
    ListenToValueLabels([&](const QLabel* l) {
        if (l == &load) told.push_back(l->text());
    });

    SerialLink link(dir.path(), live);
    ASSERT_TRUE(link.CommOpen());
    link.StartPolling(1);
    ASSERT_TRUE(WaitFor([&] { return live.tFrameHandover.Count > 5; }));
    told.clear();
    QElapsedTimer clock;
    clock.start();
    const std::int64_t first = live.tFrameHandover.Count;
    std::set<QString> shown;
    ASSERT_TRUE(WaitFor([&] {
        shown.insert(load.text());
        return live.tFrameHandover.Count >= first + 300;
    }));
    const qint64 ms = clock.elapsed();
    const std::int64_t readings = live.tFrameHandover.Count - first;
    const std::size_t toldWhileReading = told.size();
    link.StopPolling();

    // The ripple shows as many values; the tool was told of few of them.
    EXPECT_GT(shown.size(), 20u);
    ::testing::Test::RecordProperty("readings per second", static_cast<int>(readings * 1000 / std::max<qint64>(ms, 1)));
    ::testing::Test::RecordProperty("announcements per second",
                                    static_cast<int>(toldWhileReading * 1000 / std::max<qint64>(ms, 1)));
    EXPECT_GE(toldWhileReading, 1u);
    EXPECT_LE(toldWhileReading, static_cast<std::size_t>(ms * kAnnouncementsPerSecond / 1000 + 1))
        << readings << " readings in " << ms << " ms";
    // The readings stopped: the tool hears the value shown last.
    EXPECT_TRUE(WaitFor([&] { return !told.empty() && told.back() == load.text(); }, 5000));

    ListenToValueLabels({});
    live.SetLiveLabels(nullptr);
    link.CommClose();
    tSettings() = savedSettings;
}

}  // namespace
}  // namespace qirel
