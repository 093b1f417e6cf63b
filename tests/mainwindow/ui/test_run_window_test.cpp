// Tests run from the program's window against the simulated indicator on a
// pseudo-terminal: a tension specimen to its break (live curve, data file,
// lot line, loaded sample, automatic return), a compression specimen, the
// simulator killed in the middle of a test, a recording file that can no
// longer be written, and a disk that stops answering while a limit stops the
// test. With QIREL_SCREENSHOT_DIR set
// the window is pictured during and after the tension test.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <cstdlib>

#include "analysis/lot_results.h"
#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/file_worker.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/recording.h"
#include "core/settings.h"
#include "core/settings_record.h"
#include "machine/live_readings.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/limit_checks.h"
#include "machine/reading_dispatch.h"
#include "machine/test_run.h"
#include "machine/ui/modal_answerer.h"
#include "machine/ui/sim_process.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/status_bar_panel.h"
#include "mainwindow/ui/window_limits_steps.h"
#include "mainwindow/ui/sim_window.h"
#include "support/blocked_disk.h"
#include "support/screenshots.h"
#include "support/temp_dir.h"
#include "support/write_failures.h"
#include "mainwindow/panel_geometry.h"
#include "mainwindow/ui/frm_main_panel.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;
using test::CurvePixels;
using test::ReadSample;
using test::SimWindow;
using test::WaitFor;

// The simulator's specimen (its defaults): yield 2000 N at 2 mm, 100 N/mm
// beyond, broken at 6 mm of deformation (0.5 mm of slack before it): its
// peak is 2400 N.
constexpr double kSimPeak = 2000 + 100 * (6 - 2);

TEST(TestRunWindow, TensionSpecimenToItsBreak) {
    // The ERP line of each saved test, into a folder of its own.
    TempDir erpDir;
    const fs::path erp = erpDir.path();
    // The crosshead halts as it starts, at 1.5 mm (1000 N) and at 2.5 mm
    // (2000 N), until the test lets it go on.
    SimWindow w({"--noise", "0", "--hold-at", "0", "--hold-at", "1.5", "--hold-at", "2.5"}, 0, [&] {
        tSettings().Folders.ErpOn = -1;
        tSettings().Folders.Erp.assign(erp.string());
    });
    FrmMain& f = *w.window;
    ASSERT_TRUE(w.Start());
    EXPECT_FALSE(f.TestColumn().ForTests().cmdTestStart->isEnabled());
    EXPECT_TRUE(f.TestColumn().ForTests().cmdTestStop->isEnabled());
    EXPECT_FALSE(f.mnuFile->menuAction()->isEnabled());
    EXPECT_FALSE(f.GraphArea().ForTests().cmdClear->isEnabled());

    // The live curve grows while the test records: from the start to the
    // first hold, then a millimetre and 1000 N further to the second.
    ASSERT_TRUE(w.WaitForHold(0));
    ASSERT_TRUE(WaitFor([&] { return w.Live().recording.nLiveCount > 0; }));
    w.sim->GoOn();
    ASSERT_TRUE(w.WaitForHold(1.5));
    const int early = CurvePixels(f.GraphArea().ForTests().graMain);
    w.sim->GoOn();
    ASSERT_TRUE(w.WaitForHold(2.5));
    const int later = CurvePixels(f.GraphArea().ForTests().graMain);
    EXPECT_GT(early, 0);
    EXPECT_GT(later, early);
    if (!ScreenshotDir().isEmpty()) Save(&f, ScreenshotDir(), "test-run-recording");
    w.sim->GoOn();

    // The break stops the test; the end of the test saves the sample.
    const std::int32_t recorded = w.WaitForTheEnd();
    ASSERT_GE(recorded, 0);
    EXPECT_GT(tResult().Load[kResultMax], 0);
    const fs::path file = w.Data() / "Noname_001.dat";
    const auto stored = ReadSample(file);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(static_cast<std::int32_t>(stored->points.size()), recorded);
    // The maximum: the highest reading the simulator sent (the last before
    // the break), recorded as the indicator gave it (no averaging, the same
    // units), at most the load the simulator had when it broke.
    double peak = 0;
    for (const CurvePoint& p : stored->points) peak = std::max(peak, p.Load);
    const auto replied = w.sim->RepliedLoads();
    ASSERT_FALSE(replied.empty());
    EXPECT_EQ(peak, *std::max_element(replied.begin(), replied.end()));
    const double simPeak = w.BreakLoad();
    EXPECT_EQ(simPeak, kSimPeak);
    EXPECT_LE(peak, simPeak);
    EXPECT_EQ(stored->result.Load[kResultMax], peak);
    // The break point: the reading before the one that broke, at most the peak.
    EXPECT_LE(stored->result.Load[kResultBreak], peak);
    EXPECT_GT(stored->result.Load[kResultBreak], 0.8 * peak - 10);

    // The lot line, the loaded sample and its row in the result grid.
    const auto lot = ReadWholeFile(w.Data() / "Noname.lot");
    ASSERT_TRUE(lot.has_value());
    EXPECT_EQ(std::string(lot->begin(), lot->end()), "Noname_001.dat\r\n");
    ASSERT_EQ(nSampleCount(), 1);
    EXPECT_EQ(aSampleFile(0), file.string());
    EXPECT_EQ(GetResultCellText(f.Lot().grid, 0, 4), "Noname_001");
    EXPECT_EQ(w.answerer.Seen().front().text.toStdString(), "Do you want to SAVE this data?     ");
    EXPECT_TRUE(f.TestColumn().ForTests().cmdTestStart->isEnabled());
    EXPECT_TRUE(f.GraphArea().ForTests().cmdReturn->isEnabled());
    EXPECT_TRUE(f.mnuFile->menuAction()->isEnabled());
    // The recording file goes once the file-work thread gets to it.
    ASSERT_TRUE(w.parts.fileWork->Worker().WaitIdle(std::chrono::seconds(30)));
    EXPECT_FALSE(fs::exists(w.dir.path() / "ANALOG.$$$"));
    // One ERP line, naming the sample.
    std::vector<fs::path> erpFiles;
    for (const auto& e : fs::directory_iterator(erp)) erpFiles.push_back(e.path());
    ASSERT_EQ(erpFiles.size(), 1u);
    const auto erpLine = ReadWholeFile(erpFiles.front());
    ASSERT_TRUE(erpLine.has_value());
    EXPECT_NE(std::string(erpLine->begin(), erpLine->end()).find(",\"Noname_001\""), std::string::npos);
    EXPECT_TRUE(fs::exists(w.Data() / "Noname_001.bmp"));

    // The automatic return one second after the end, which came half a
    // second after the stop of the break: in the simulator's clock the return
    // came 1.5 s after the stop at the least (less its own lateness in reading).
    auto returned = [&] {
        const auto c = w.Commands();
        return std::find(c.begin(), c.end(), "\\x02SU\\x03") != c.end();
    };
    ASSERT_TRUE(WaitFor(returned));
    double stopAt = -1, returnAt = -1;
    for (const test::SimLogLine& l : w.sim->Log()) {
        if (l.kind != "CMD") continue;
        if (l.text == "\\x02ST\\x03" && stopAt < 0) stopAt = l.time;
        if (l.text == "\\x02SU\\x03") returnAt = l.time;
    }
    ASSERT_GE(stopAt, 0);
    EXPECT_GE(returnAt - stopAt, 1.4);
    const auto c = w.Commands();
    EXPECT_NE(std::find(c.begin(), c.end(), "\\x02SH\\x03"), c.end());
    EXPECT_NE(std::find(c.begin(), c.end(), "\\x02SC02000\\x03"), c.end());
    if (!ScreenshotDir().isEmpty()) Save(&f, ScreenshotDir(), "test-run-after");
}

TEST(TestRunWindow, LiveRescaleDoublesTheRangesTheCurveOutgrows) {
    // The crosshead halts at 1.8 mm (1300 N), at 3.2 mm (2070 N) and, after
    // the break at 6.5 mm, at 7.5 mm.
    SimWindow w({"--noise", "0", "--hold-at", "1.8", "--hold-at", "3.2", "--hold-at", "7.5"}, 0, [] {
        tSettings().View.AutoScale[0] = -1;
        GraphSetup& g = tSettings().Graph[0];
        g.AxisRange[1] = 1000;  // load
        g.AxisRange[3] = 2;     // displacement
    });
    ASSERT_TRUE(w.Start());
    const GraphSetup& g = CurrentGraph();
    // The elastic rise passes 1000 N before 2 mm: the load axis doubles first.
    ASSERT_TRUE(w.WaitForHold(1.8));
    EXPECT_EQ(g.AxisRange[1], 2000);
    EXPECT_EQ(g.AxisRange[3], 2);
    w.sim->GoOn();
    // Beyond 2 mm and 2000 N: both doubled.
    ASSERT_TRUE(w.WaitForHold(3.2));
    EXPECT_EQ(g.AxisRange[1], 4000);
    EXPECT_EQ(g.AxisRange[3], 4);
    // The curve drawn again at the new scale stays on the graph.
    EXPECT_GT(CurvePixels(w.window->GraphArea().ForTests().graMain), 100);
    // The tick labels follow the new load range.
    const auto& ticks = w.window->GraphArea().ForTests().lblY;
    EXPECT_TRUE(std::any_of(ticks.begin(), ticks.begin() + 20,
                            [](const QLabel* l) { return l && l->isVisible() && l->text().toDouble() == 2000; }));
    if (!ScreenshotDir().isEmpty()) Save(w.window.get(), ScreenshotDir(), "test-run-rescaled");
    w.sim->GoOn();
    ASSERT_GE(w.WaitForTheEnd(), 0);
    // The break beyond 4 mm doubled the displacement once more; the peak
    // (2400 N) stayed within 4000 N.
    EXPECT_EQ(g.AxisRange[1], 4000);
    EXPECT_EQ(g.AxisRange[3], 8);
}

TEST(TestRunWindow, CompressionSpecimenGoesDownAndRecordsWithTheCompressionSign) {
    // The specimen of the test comes from the specimen table's current row;
    // the crosshead halts at -1.5 mm (1000 N of compression).
    SimWindow w({"--noise", "0", "--compression", "--hold-at", "-1.5"}, 1, [] {
        auto& lot = tSettings().LotGeometry;
        lot.Mode = 1;
        lot.Shape = 1;
        lot.Current = 2;
        lot.Row[2] = {0, 0, 8, 0, 50.25f, 30};
    });
    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(w.WaitForHold(-1.5));
    ASSERT_TRUE(WaitFor([&] { return w.Live().recording.nLiveCount > 20; }));
    EXPECT_EQ(w.Live().aRawValue[0], -1000);
    // The indicator reports the compression as negative loads; the test
    // records them with the compression sign.
    EXPECT_GT(w.Live().recording.aCurValue[0], 500);
    QTest::mouseClick(w.window->TestColumn().ForTests().cmdTestStop, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return w.Run().TestState() == kTestIdle; }));
    const auto stored = ReadSample(w.Data() / "Noname_001.dat");
    ASSERT_TRUE(stored.has_value());
    ASSERT_FALSE(stored->points.empty());
    EXPECT_GT(stored->points.back().Load, 500);
    EXPECT_GT(stored->points.back().Disp, 0);
    EXPECT_EQ(stored->info.Shape, 1);
    EXPECT_EQ(stored->info.Diameter, 8);
    EXPECT_NEAR(stored->info.Area, 3.14159265 * 4 * 4 / 100, 1e-5);  // the table's rod, in cm²
    EXPECT_EQ(stored->info.GaugeLength, 30);
    EXPECT_TRUE(w.window->Conditions().ForTests().optDataCur[3]->isChecked());
    EXPECT_EQ(tSettings().LotGeometry.Current, 3);
    const auto c = w.Commands();
    EXPECT_NE(std::find(c.begin(), c.end(), "\\x02SL\\x03"), c.end());
    EXPECT_EQ(std::find(c.begin(), c.end(), "\\x02SH\\x03"), c.end());
}

TEST(TestRunWindow, KillingTheSimulatorEndsTheTestAndOffersThePoints) {
    // The crosshead halts at 1 mm (500 N), well before the break.
    SimWindow w({"--noise", "0", "--hold-at", "1"}, 0);
    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(WaitFor([&] { return w.Live().recording.nLiveCount > 30; }));
    w.sim->Process().kill();
    const std::int32_t recorded = w.WaitForTheEnd();
    EXPECT_GT(recorded, 30);
    const auto stored = ReadSample(w.Data() / "Noname_001.dat");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(static_cast<std::int32_t>(stored->points.size()), recorded);
    EXPECT_EQ(nSampleCount(), 1);
    EXPECT_TRUE(w.window->ResultArea().ForTests().txtStatusBox->toPlainText().contains("Test Stopped: serial port lost"));
    EXPECT_TRUE(w.window->ResultArea().ForTests().txtStatusBox->toPlainText().contains("Test End"));
    EXPECT_TRUE(w.window->TestColumn().ForTests().cmdTestStart->isEnabled());
}

// The recording file stops taking writes in the middle of a test (the disk
// is full): the status bar says that a crash would now lose the test, no box
// interrupts it, it records on in memory, and its end offers every point.
TEST(TestRunWindow, ARecordingFileThatCannotBeWrittenIsToldAndTheTestGoesOn) {
    // The crosshead halts at 1 mm (500 N), well before the break.
    SimWindow w({"--noise", "0", "--hold-at", "1"}, 0);
    ASSERT_TRUE(w.Start());
    const Recording& rec = w.Live().recording;
    ASSERT_TRUE(WaitFor([&] { return rec.nLiveCount > 10; }));
    const fs::path journal = w.dir.path() / "ANALOG.$$$";
    std::int32_t told = 0;
    {
        // No file may grow any more: the journal's next update fails.
        FileSizeLimit full(static_cast<rlim_t>(fs::file_size(journal)));
        ASSERT_TRUE(WaitFor([&] { return w.window->StatusBar().Text(2).contains("cannot be written"); }));
        told = rec.nLiveCount;
        ASSERT_TRUE(WaitFor([&] { return rec.nLiveCount > told + 10; }));
        EXPECT_EQ(w.Run().TestState(), kTestRunning);
    }
    if (!ScreenshotDir().isEmpty()) Save(w.window.get(), ScreenshotDir(), "recording-file-failed");
    EXPECT_EQ(w.window->StatusBar().Text(2),
              "The recording file ANALOG.$$$ cannot be written: the test is kept in memory only and a crash would "
              "lose it.");
    EXPECT_NE(sHistory().find("Cannot save the file: " + journal.string() + " (File too large)"), std::string::npos)
        << sHistory();
    EXPECT_TRUE(w.answerer.Seen().empty());

    QTest::mouseClick(w.window->TestColumn().ForTests().cmdTestStop, Qt::LeftButton);
    const std::int32_t recorded = w.WaitForTheEnd();
    EXPECT_GT(recorded, told + 10);
    const auto stored = ReadSample(w.Data() / "Noname_001.dat");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(static_cast<std::int32_t>(stored->points.size()), recorded);
    ASSERT_EQ(w.answerer.Seen().size(), 1u);  // the save question, and nothing before it
    EXPECT_TRUE(w.answerer.Seen()[0].text.startsWith("Do you want to SAVE this data?"))
        << w.answerer.Seen()[0].text.toStdString();
}

// The recording file's message stands while the test records on without the
// file: the limits emptying the status bar (a count stepping down to 2) do
// not take it away; the end of the test does (why the test ended is shown
// instead), and it is not shown again once the sample is saved.
TEST(TestRunWindow, TheRecordingFileMessageStandsUntilTheTestEnds) {
    SimWindow w({"--noise", "0", "--hold-at", "1"}, 0);
    ASSERT_TRUE(w.Start());
    const Recording& rec = w.Live().recording;
    ASSERT_TRUE(WaitFor([&] { return rec.nLiveCount > 10; }));
    const QString message =
        "The recording file ANALOG.$$$ cannot be written: the test is kept in memory only and a crash would lose it.";
    {
        FileSizeLimit full(static_cast<rlim_t>(fs::file_size(w.dir.path() / "ANALOG.$$$")));
        ASSERT_TRUE(WaitFor([&] { return w.window->StatusBar().Text(2) == message; }));
    }

    // A load maximum below the load held, on for three readings (no trip)
    // and then off again: its count climbs to 3 and comes back down. Only
    // the window's own pass sees it (the settings are as they were outside
    // it, so the machine's thread is handed none of it).
    const LimitChecks& limits = w.parts.limits->Limits();
    TestRun& run = w.Run();
    const auto check = run.checks.CheckLimits;
    int beyond = 3;
    bool downTo2 = false;
    run.checks.CheckLimits = [&, check] {
        LimitSetup& l = tSettings().Limit[0];
        const LimitSetup saved = l;
        l.LoadMax[0] = 0;
        l.Enable[kLoadMaxCheck] = beyond-- > 0 ? 1 : 0;
        const std::int32_t was = limits.Counts()[kLoadMaxCheck];
        const std::int16_t trip = check();
        downTo2 = downTo2 || (was == 3 && limits.Counts()[kLoadMaxCheck] == 2);
        l = saved;
        return trip;
    };
    ASSERT_TRUE(WaitFor([&] { return downTo2 && limits.Counts()[kLoadMaxCheck] == 0; }));
    run.checks.CheckLimits = check;
    EXPECT_EQ(w.window->StatusBar().Text(2), message);
    EXPECT_EQ(run.TestState(), kTestRunning);

    QTest::mouseClick(w.window->TestColumn().ForTests().cmdTestStop, Qt::LeftButton);
    ASSERT_GE(w.WaitForTheEnd(), 0);
    EXPECT_TRUE(fs::exists(w.Data() / "Noname_001.dat"));
    // Why the test ended takes its place.
    EXPECT_EQ(w.window->StatusBar().Text(2), "Test Stopped: Stop button");
}

// The program folder's disk stops answering during a test (the file-work
// thread held as behind a hung network folder): the test polls and records
// on, and its load limit stops the crosshead while every history line and
// recording-file update since still waits. Once the disk answers nothing
// is lost: the sample holds every point, the history file every line in
// order (why the test ended just before "Test End"), and the recording file
// goes after the save.
TEST(TestRunWindow, ALoadLimitStopsATestWhoseFilesCannotBeWritten) {
    constexpr double kLimit = 300;  // N
    SimWindow w({"--noise", "0", "--slack", "0.2", "--break", "1000"}, 0, [] {
        LimitSetup& l = tSettings().Limit[0];
        l.Enable[kLoadMaxCheck] = 1;
        l.LoadMax[0] = kLimit;
    });
    ASSERT_TRUE(WaitFor([&] { return w.Live().tFrameHandover.Count > 5; }));
    // The folder's disk holds both threads: the file work's and the history's.
    FileWorker& disk = w.parts.fileWork->Worker();
    FileWorker& historyDisk = w.parts.fileWork->HistoryWorker();
    ASSERT_TRUE(disk.WaitIdle(std::chrono::seconds(30)));
    ASSERT_TRUE(historyDisk.WaitIdle(std::chrono::seconds(30)));
    const fs::path historyFile = HistoryFilePath(w.dir.path(), LocalNow());
    const auto fileText = [&] {
        const auto bytes = ReadWholeFile(historyFile);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    };
    const std::string before = fileText();
    const fs::path recordingFile = w.dir.path() / "ANALOG.$$$";
    const std::size_t commandsBefore = w.Commands().size();
    auto blocked = std::make_unique<test::BlockedDisk>(disk);
    auto historyBlocked = std::make_unique<test::BlockedDisk>(historyDisk, historyFile);

    const fs::path settingsFile = w.dir.path() / "SetCh.cfg";
    const auto settingsBefore = ReadWholeFile(settingsFile);
    ASSERT_TRUE(w.Start());
    // A choice the operator changes while the test runs is stored there too.
    QPushButton* crossHair = w.window->GraphArea().ForTests().chkCross;
    const bool crossHairWas = crossHair->isChecked();
    QTest::mouseClick(crossHair, Qt::LeftButton);
    ASSERT_NE(crossHair->isChecked(), crossHairWas);
    // The test's motion, then the limit's stop, as the indicator received them.
    const auto stopAfterTheMotion = [&] {
        const auto c = w.Commands();
        const auto from = c.begin() + static_cast<std::ptrdiff_t>(std::min(commandsBefore, c.size()));
        const auto up = std::find(from, c.end(), "\\x02SH\\x03");
        const auto stop = std::find(up, c.end(), "\\x02ST\\x03");
        return stop != c.end() && stop + 1 != c.end() && *(stop + 1) == "\\x02SC00000\\x03";
    };
    ASSERT_TRUE(WaitFor(stopAfterTheMotion));
    // ... and the program had recorded and told it, with nothing written yet.
    EXPECT_GT(w.Live().recording.nLiveCount, 0);
    EXPECT_NE(sHistory().find("Test Begin"), std::string::npos);
    EXPECT_EQ(fileText(), before);
    EXPECT_FALSE(fs::exists(recordingFile));
    EXPECT_EQ(ReadWholeFile(settingsFile), settingsBefore);
    EXPECT_GT(disk.Pending(), 1u);
    EXPECT_GT(historyDisk.Pending(), 1u);
    blocked->Release();
    historyBlocked->Release();

    const std::int32_t recorded = w.WaitForTheEnd();
    ASSERT_GT(recorded, 0);
    ASSERT_TRUE(disk.WaitIdle(std::chrono::seconds(30)));
    ASSERT_TRUE(historyDisk.WaitIdle(std::chrono::seconds(30)));
    const auto stored = ReadSample(w.Data() / "Noname_001.dat");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(static_cast<std::int32_t>(stored->points.size()), recorded);
    EXPECT_FALSE(fs::exists(recordingFile));
    // Every line since the test's start is in the file as in the buffer, in
    // the same order, after the lines before the test.
    const std::string file = fileText();
    const std::string& shown = sHistory();
    const std::size_t begin = shown.find("  Test Begin\r\n");
    ASSERT_NE(begin, std::string::npos);
    const std::string since = shown.substr(shown.rfind("\r\n", begin) + 2);
    EXPECT_TRUE(file.starts_with(before));
    EXPECT_EQ(file.substr(before.size()), since);
    const std::size_t why = file.find("  Test Stopped: limit, LOAD MAX. LIMIT 300.0 N\r\n");
    ASSERT_NE(why, std::string::npos) << file;
    EXPECT_EQ(file.find("  Test End\r\n", why), file.find("\r\n", why) + 2 + 19);
    SettingsRecord storedSettings;
    const auto settingsAfter = ReadWholeFile(settingsFile);
    ASSERT_TRUE(settingsAfter.has_value());
    ASSERT_TRUE(DecodeSettings(*settingsAfter, storedSettings));
    EXPECT_EQ(storedSettings.View.CrossHair != 0, !crossHairWas);
}

// A test ends once. The break ends it, and when the save question shows,
// Stop is disabled already: pressed through its accessibility action (as a
// screen reader presses it; the mouse cannot reach it behind the question),
// it neither stops the crosshead again nor ends the test a second time, and
// Yes saves the sample as it was recorded, point for point.
TEST(TestRunWindow, StopPressedWhileTheSaveQuestionShowsChangesNothing) {
    SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    QPushButton* stop = f.TestColumn().ForTests().cmdTestStop;
    const fs::path recording = w.dir.path() / "ANALOG.$$$";
    bool asked = false, stopEnabled = true, stillDown = true, endPending = true;
    std::optional<Bytes> recorded;
    test::BoxTaker taker("Do you want to SAVE this data?", [&](QMessageBox* box) {
        asked = true;
        stopEnabled = stop->isEnabled();
        recorded = ReadWholeFile(recording);
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(stop);
        if (button && button->actionInterface())
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // What the press would do has come: the button let go, and the end
        // of the test it would start again over.
        stillDown = !WaitFor([&] { return !stop->isDown(); });
        endPending = !WaitFor([&] { return !f.AnyWorkTimerForTests().isActive(); });
        box->button(QMessageBox::Yes)->click();
    });
    ASSERT_TRUE(w.Start());
    const std::int32_t points = w.WaitForTheEnd();
    ASSERT_GT(points, 0);
    ASSERT_TRUE(asked);
    EXPECT_FALSE(stopEnabled);
    EXPECT_FALSE(stillDown);
    EXPECT_FALSE(endPending);

    // The saved sample is the one recorded (the recording file held it while
    // the operator was asked): every point a reading the indicator sent.
    ASSERT_TRUE(recorded.has_value());
    const auto saved = ReadWholeFile(w.Data() / "Noname_001.dat");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, *recorded);
    const auto stored = ReadSample(w.Data() / "Noname_001.dat");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(static_cast<std::int32_t>(stored->points.size()), points);
    const auto replied = w.sim->RepliedLoads();
    for (const CurvePoint& p : stored->points)
        ASSERT_NE(std::find(replied.begin(), replied.end(), p.Load), replied.end()) << p.Load;
    EXPECT_EQ(nSampleCount(), 1);
    std::size_t ends = 0;
    for (std::size_t at = 0; (at = sHistory().find("Test End", at)) != std::string::npos; ++at) ++ends;
    EXPECT_EQ(ends, 1u);

    // The indicator took one stop, the break's, before the end: the next
    // order it took is the automatic return's.
    auto returned = [&] {
        const auto c = w.Commands();
        return std::find(c.begin(), c.end(), "\\x02SU\\x03") != c.end();
    };
    ASSERT_TRUE(WaitFor(returned));
    const auto c = w.Commands();
    const auto started = std::find(c.begin(), c.end(), "\\x02SH\\x03");
    const auto back = std::find(c.begin(), c.end(), "\\x02SU\\x03");
    ASSERT_NE(started, c.end());
    EXPECT_EQ(std::count(started, back, "\\x02ST\\x03"), 1);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(f.TestColumn().ForTests().cmdTestStart->isEnabled());
}

// What the operator types while a test runs is the sample's, though he never
// leaves the box: the test's end (by the break, with nobody at the window)
// commits it before the sample is saved. Here a gauge length typed before
// the window was left for another one, and a remark typed after.
TEST(TestRunWindow, WhatIsTypedWhileATestRunsIsTheSavedSamples) {
    SimWindow w({"--noise", "0", "--hold-at", "1"}, 0);
    FrmMain& f = *w.window;
    const auto& p = f.Conditions().ForTests();
    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(w.WaitForHold(1));

    p.sstInfo->setCurrentIndex(4);
    QLineEdit* gauge = p.txtValue[kSizeGauge];
    gauge->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    gauge->selectAll();
    QTest::keyClicks(gauge, "62.5");
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    p.sstInfo->setCurrentIndex(3);
    p.txtRemark->setFocus(Qt::MouseFocusReason);
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), p.txtRemark);
    QTest::keyClicks(p.txtRemark, "typed during the test");
    EXPECT_EQ(tDataInfo().Remark.clean(), "") << "not committed yet";

    w.sim->GoOn();
    ASSERT_GE(w.WaitForTheEnd(), 0);
    const auto stored = ReadSample(w.Data() / "Noname_001.dat");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->info.Remark.clean(), "typed during the test");
    EXPECT_EQ(stored->info.GaugeLength, 62.5);
    DataInfoRecord current;
    const auto bytes = ReadWholeFile(w.dir.path() / kDataInfoFileName);
    ASSERT_TRUE(bytes && current.fromBytes(*bytes));
    EXPECT_EQ(current.Remark.clean(), "typed during the test");
    EXPECT_EQ(current.GaugeLength, 62.5);
    EXPECT_EQ(p.txtRemark->toPlainText(), "typed during the test");
    EXPECT_EQ(gauge->text(), "62.50");
}

// After a test, what the operator types into the panel (a gauge length, a
// remark, an information, the diameter and length measured after the break)
// stays the next test's: the exit's question to save
// it into the sample, answered No or Yes, leaves "Datainfo.cfg" with the
// entries, and the next start shows them; only Yes writes them into the
// sample's file.
TEST(TestRunWindow, WhatIsTypedAfterATestStaysThroughTheExit) {
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved into the sample" : "not saved into the sample");
        SimWindow w({"--noise", "0"}, 0);
        FrmMain& f = *w.window;
        const auto& p = f.Conditions().ForTests();
        ASSERT_TRUE(w.Start());
        ASSERT_GE(w.WaitForTheEnd(), 0);
        ASSERT_EQ(nSampleCount(), 1);
        const fs::path sample = w.Data() / "Noname_001.dat";
        const auto saved = ReadWholeFile(sample);
        ASSERT_TRUE(saved.has_value());

        const auto typeAndTab = [&](QWidget* box, const char* text) {
            box->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
        };
        p.sstInfo->setCurrentIndex(4);
        typeAndTab(p.txtValue[kSizeGauge], "50");
        p.sstInfo->setCurrentIndex(3);
        typeAndTab(p.txtRemark, "after the test");
        p.sstInfo->setCurrentIndex(2);
        typeAndTab(p.txtDataBuff[2], "lot-B");
        // The sizes measured after the break, beside the result grid.
        f.ResultArea().ForTests().sstResult->setCurrentIndex(1);
        typeAndTab(p.txtAnaBuff[5], "4.5");
        typeAndTab(p.txtAnaBuff[6], "66.6");

        w.answerer.AnswerTo("SAVE this data", save ? QMessageBox::Yes : QMessageBox::No);
        f.RunCommand(Command::Exit);
        DataInfoRecord next;
        const auto bytes = ReadWholeFile(w.dir.path() / kDataInfoFileName);
        ASSERT_TRUE(bytes && next.fromBytes(*bytes));
        EXPECT_EQ(next.GaugeLength, 50);
        EXPECT_EQ(next.Remark.clean(), "after the test");
        EXPECT_EQ(next.Value[2].clean(), "lot-B");
        EXPECT_EQ(next.DiameterAfter, 4.5);
        EXPECT_EQ(next.GaugeAfter, 66.6);
        if (save) {
            const auto stored = ReadSample(sample);
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->info.GaugeLength, 50);
            EXPECT_EQ(stored->info.Remark.clean(), "after the test");
            EXPECT_EQ(stored->info.DiameterAfter, 4.5);
            EXPECT_EQ(stored->info.GaugeAfter, 66.6);
        } else {
            EXPECT_EQ(ReadWholeFile(sample), saved) << "the sample's file stays as it was";
        }

        // The next start shows the entries.
        w.window.reset();
        w.parts.testRun.reset();
        w.parts = ProgramParts{};
        LoadedSamples().Clear();
        w.parts = MakeProgramParts(w.dir.path());
        w.window = std::make_unique<FrmMain>(w.parts.Services(w.dir.path()));
        w.parts.AttachTo(*w.window);
        ASSERT_TRUE(w.window->Load());
        const auto& q = w.window->Conditions().ForTests();
        EXPECT_EQ(q.txtValue[kSizeGauge]->text(), "50.00");
        EXPECT_EQ(q.txtRemark->toPlainText(), "after the test");
        EXPECT_EQ(q.txtDataBuff[2]->text(), "lot-B");
        EXPECT_EQ(q.txtAnaBuff[5]->text(), "4.50");
        EXPECT_EQ(q.txtAnaBuff[6]->text(), "66.60");
    }
}

// A maximum typed into the axis range editor and not applied by Enter is
// the range of the test that Start begins.
TEST(TestRunWindow, TheRangeEditorsEditIsAppliedBeforeStart) {
    SimWindow w({"--noise", "0", "--hold-at", "1"}, 0, [] { tSettings().View.AutoScale = {0, 0}; });
    FrmMain& f = *w.window;
    auto* fraMaster = qobject_cast<QGroupBox*>(f.Control("fraMaster"));
    auto* max = qobject_cast<QLineEdit*>(f.Control("txtMaster", 0));
    ASSERT_TRUE(fraMaster && max);
    QTest::mouseClick(f.GraphArea().ForTests().lblY[2], Qt::RightButton);
    ASSERT_TRUE(fraMaster->isVisible());
    max->setFocus();
    QApplication::processEvents();
    max->selectAll();
    QTest::keyClicks(max, "2999.125");
    ASSERT_TRUE(w.Start());
    EXPECT_FALSE(fraMaster->isVisible());
    EXPECT_EQ(tSettings().Graph[0].AxisRange[1], 2999.125);
    ASSERT_TRUE(w.WaitForHold(1));
    QTest::mouseClick(f.TestColumn().ForTests().cmdTestStop, Qt::LeftButton);
    EXPECT_GE(w.WaitForTheEnd(), 0);
}

}  // namespace
}  // namespace qirel
