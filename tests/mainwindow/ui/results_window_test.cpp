// The result grid in the running window: a file of another test kind, the
// smoothing command, the item dialogs, the ERP line of a saved test.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

#include "analysis/lot_results.h"
#include "analysis/ui/frm_spec.h"
#include "analysis/ui/frm_spec_name.h"
#include "analysis/ui/result_grid_view.h"
#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/recording.h"
#include "core/result_items.h"
#include "core/settings.h"
#include "machine/live_readings.h"
#include "mainwindow/subsystem_services.h"
#include "mainwindow/ui/dialog_launcher.h"
#include "mainwindow/ui/file_commands_qt.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/ui/program_parts.h"
#include "report/ui/dlg_prn_user.h"
#include "core/sample_test_support.h"
#include "support/dialog_typing.h"
#include "support/screenshots.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/every_item.h"
#include "support/when_shown.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;
using test::ShowEveryItem;

// The window with the program's file commands, analysis and item dialogs.
struct ResultsRig {
    // Members are built in the order written, so the screen exists before the curve display that
    // takes it, and the lot exists before the results and file commands built over it.
    TempDir dir;
    ScriptedPrompts messages;
    NullMachineLink link;
    GraphScreen screen;
    GraphCurveDisplay curves{screen};
    LotResults lot;
    AnalysisResults results{lot};
    QtFileCommands files{lot};
    // The program's dialog table; the constructor adds the result-item dialogs to it before the
    // window is made.
    std::unique_ptr<DialogTable> dialogs = MakeProgramDialogs();
    std::unique_ptr<FrmMain> window;

    // Builds the window over this rig's own parts, with the temporary folder as its program
    // folder, and loads it.
    ResultsRig() {
        // The loaded samples are shared by every test in the process, so each rig starts from
        // none.
        LoadedSamples().Clear();
        // Any question that reaches the scripted prompts gets Yes.
        messages.defaultAnswer = ScriptedPrompts::Yes;
        AddResultItemDialogs(*dialogs);
        MainWindowServices s;
        s.folder = dir.path();
        s.prompts = &messages;
        s.link = &link;
        s.screen = &screen;
        s.curves = &curves;
        s.results = &results;
        s.lot = &lot;
        s.files = &files;
        s.dialogs = dialogs.get();
        window = std::make_unique<FrmMain>(s);
        // Attached only once the window exists, because the file commands work against that
        // window.
        files.Attach(*window, &link, &curves, &results, dialogs.get());
        EXPECT_TRUE(window->Load());
        // Set after Load, so English holds whatever Load itself set.
        tSettings().Language = 1;
    }
    // The window goes before the shared samples are cleared, so it is not left over samples that
    // are gone.
    ~ResultsRig() {
        window.reset();
        LoadedSamples().Clear();
    }
    fs::path Data() const { return dir.path() / "Data"; }
};

// A sample of `kind` in kgf and mm whose load rises steeply, then slowly,
// with a peak of three points before the break.
std::string BendingFile(const fs::path& path, int kind) {
    // 121 points: the load climbs 2 per point to 120 at point 60, then 0.5 per point; points 100
    // to 102 get 8 more (148, 148.5, 149), and from point 111 it loses 4 per point, so the maximum
    // is 149 at point 102 and the last point is 110.
    DataInfoRecord info = sampletest::InfoKgfMm();
    info.TestKind = static_cast<std::int16_t>(kind);
    std::vector<CurvePoint> pts;
    for (int i = 0; i <= 120; ++i) {
        double load = i <= 60 ? 2.0 * i : 120 + 0.5 * (i - 60);
        if (i >= 100 && i <= 102) load += 8;  // a narrow peak (the maximum) that smoothing flattens
        if (i > 110) load -= 4.0 * (i - 110);
        pts.push_back({load, 0.1 * i, 0, 0, 0.5 * i});
    }
    // The segment index is filled for the 121 points before the file is written.
    FillSegmentIndex(info, static_cast<std::int32_t>(pts.size()));
    // A failed write fails the test but still returns the path.
    EXPECT_TRUE(WriteDataFile(path.string(), info, ResultRecord{}, pts));
    return path.string();
}

// Column 0 holds the row's label ("Average" and the like), so only the item cells from column 1 on
// are compared; this takes the row first, while GetResultCellText takes the column first.
std::vector<std::string> Row(const ResultGridModel& grid, int row) {
    std::vector<std::string> cells;
    for (int c = 1; c < grid.Cols(); ++c) cells.push_back(grid.Text(row, c));
    return cells;
}

}  // namespace

TEST(ResultsWindow, AFileOfAnotherKindIsItsOwnAverageAndSmoothingShowsTheCopies) {
    ResultsRig rig;
    ShowEveryItem();
    // The file is of the bending kind, so loading it must switch the program away from tension.
    tSettings().TestKind = kTension;
    const std::string bend = BendingFile(rig.Data() / "bend.dat", kBending3Point);
    ASSERT_TRUE(rig.files.Commands().LoadDataFile(bend));
    EXPECT_EQ(rig.window->TestColumn().ForTests().cboSetKind->currentIndex(), kBending3Point);
    EXPECT_EQ(tSettings().TestKind, kBending3Point);
    ASSERT_EQ(rig.lot.grid.Cols(), 36);
    ASSERT_EQ(rig.lot.grid.Rows(), 7);
    EXPECT_EQ(GetResultCellText(rig.lot.grid, 0, 4), "bend");
    EXPECT_EQ(GetResultCellText(rig.lot.grid, 0, 5), "Average");
    // With one sample, the Average row equals the sample's row.
    EXPECT_EQ(Row(rig.lot.grid, 5), Row(rig.lot.grid, 4));
    const std::vector<std::string> raw = Row(rig.lot.grid, 4);
    const double rawPeak = aSampleCurve(0).Shown[static_cast<std::size_t>(aSampleResult(0).MaxIndex)].Load;

    // Smoothing writes the copy, switches the sample to it and shows its results.
    ASSERT_TRUE(rig.window->menuItems["mnuSmooth"]->isEnabled());
    // The smoothing settings are written straight into the machine setup before the command runs.
    tMachineSetup().SmoothLen[0] = 9;
    tMachineSetup().SmoothLen[1] = 1;
    rig.window->RunCommand(Command::Smooth);
    EXPECT_TRUE(fs::exists(rig.Data() / "bend_f.dat"));
    EXPECT_EQ(aSampleFile(0), (rig.Data() / "bend_f.dat").string());
    EXPECT_EQ(GetResultCellText(rig.lot.grid, 0, 4), "bend_f");
    EXPECT_EQ(Row(rig.lot.grid, 5), Row(rig.lot.grid, 4));
    const double peak = aSampleCurve(0).Shown[static_cast<std::size_t>(aSampleResult(0).MaxIndex)].Load;
    EXPECT_LT(peak, rawPeak * 0.99);  // the narrow peak is flattened
    // Item 12 stands in column 13: each item's column is its number plus one, as with the area
    // (item 4) in column 5.
    EXPECT_EQ(GetResultCellText(rig.lot.grid, 13, 4), FormatNumber(peak, GetItemFormat(12)));
    EXPECT_NE(Row(rig.lot.grid, 4), raw);
    // The first smoothing asks nothing through the scripted prompts.
    EXPECT_TRUE(rig.messages.shown.empty());

    // Smoothing again replaces that copy, once the operator agrees.
    QString asked;
    // The replace question comes as a real message box, which is answered Yes here.
    WhenShown<QMessageBox>([&asked](QMessageBox* box) {
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    rig.window->RunCommand(Command::Smooth);
    EXPECT_EQ(asked.toStdString(), (rig.Data() / "bend_f.dat").string() + " already ends in _f: replace it with its smoothed copy?");
    EXPECT_EQ(aSampleFile(0), (rig.Data() / "bend_f.dat").string());
    // The copy of a file already ending in _f is made over it, not under a second _f.
    EXPECT_FALSE(fs::exists(rig.Data() / "bend_f_f.dat"));
}

TEST(ResultsWindow, ALanguageSwitchSpellsTheUnitsOfTheGridAtOnce) {
    ResultsRig rig;
    // Print Setup is among the report windows, so it is added for the switch below.
    AddReportWindows(*rig.dialogs);
    SetLanguageUnitNames();
    rig.window->FormLanguage();
    ShowEveryItem();
    ASSERT_TRUE(rig.files.Commands().LoadDataFile(BendingFile(rig.Data() / "t.dat", kTension)));
    // The tension file leaves the area unit at 1, spelt "cm^2" in English.
    ASSERT_EQ(tSettings().Units.Area, 1);
    const int areaColumn = 5;  // item 4, the section
    EXPECT_EQ(GetResultCellText(rig.lot.grid, areaColumn, 1), "cm^2");

    // Print Setup switches to Korean: the unit row is spelt the Korean way at
    // once, as the panel's area units are.
    WhenShown<DlgPrnUser>([](DlgPrnUser* d) {
        d->optLanguage[0]->setChecked(true);
        d->cmdOk->click();
    });
    rig.window->RunCommand(Command::PrintSet);
    // The first language option is language 0.
    ASSERT_EQ(tSettings().Language, 0);
    EXPECT_EQ(GetResultCellText(rig.lot.grid, areaColumn, 1), "cm²");
    EXPECT_EQ(qobject_cast<QLabel*>(rig.window->Control("lblTempUnit", 4))->text(), QString::fromUtf8("cm²"));
    EXPECT_EQ(GetResultCellText(rig.lot.grid, areaColumn, 0), GetItemTitle(4));
    // Language and unit names are global settings, so English is put back for later tests.
    tSettings().Language = 1;
    SetLanguageUnitNames();
}

TEST(ResultsWindow, TheItemDialogsOpenFromTheWindowAndLayTheGridOutAgain) {
    ResultsRig rig;
    EXPECT_TRUE(rig.window->ResultArea().ForTests().cmdQ->isEnabled());
    EXPECT_TRUE(rig.window->menuItems["mnuSpec"]->isEnabled());
    EXPECT_TRUE(rig.window->menuItems["mnuSpecName"]->isEnabled());
    ASSERT_TRUE(rig.files.Commands().LoadDataFile(BendingFile(rig.Data() / "t.dat", kTension)));
    // Eight columns: column 0 and seven shown items.
    ASSERT_EQ(rig.lot.grid.Cols(), 8);

    WhenShown<FrmSpec>([](FrmSpec* d) {
        d->chkSpec[4]->click();  // the area leaves the grid
        d->cmdOk->click();
    });
    // Focus is put on the button first so the test can see it come back there after the dialog.
    rig.window->ResultArea().ForTests().cmdQ->setFocus();
    rig.window->ResultArea().ForTests().cmdQ->click();
    EXPECT_EQ(rig.lot.grid.Cols(), 7);
    EXPECT_EQ(GetResultCellText(rig.lot.grid, 0, 4), "t");
    // Leaving the item dialog with OK writes the settings file into the program folder.
    EXPECT_TRUE(fs::exists(rig.dir.path() / kSettingsFileName));
    EXPECT_EQ(rig.window->focusWidget(), rig.window->ResultArea().ForTests().cmdQ);

    WhenShown<FrmSpecName>([](FrmSpecName* d) {
        TypeOver(d->txtBuff[5], "GL");
        QTest::keyClick(d->txtBuff[5], Qt::Key_Return);  // Enter keeps the name
        d->cmdOk->click();
    });
    rig.window->RunCommand(Command::SpecName);
    // The renamed item's title shows in column 1 of the title row (row 0).
    EXPECT_EQ(GetResultCellText(rig.lot.grid, 1, 0), "GL");
}

TEST(ResultsWindow, TheErpLineOfASavedTestIsItsGridRowItemByItem) {
    ResultsRig rig;
    ShowEveryItem();
    tSettings().TestKind = kTension;
    tSettings().Units.Load = 1;    // kgf
    tSettings().Units.Length = 0;  // mm
    tSettings().Units.Stress = 5;  // kgf/mm²
    tSettings().Units.Area = 0;    // mm²
    // The grid is laid out before anything is recorded; with every item shown it has all item
    // places.
    BuildResultGrid(rig.lot);
    ASSERT_EQ(rig.lot.nShownItems, kShownItemPlaces);
    const fs::path erp = rig.dir.path() / "ERP";
    fs::create_directories(erp);
    // ERP output and automatic naming are switched on, the ERP folder being the one made above.
    tSettings().Folders.ErpOn = -1;
    tSettings().Folders.Erp.assign(erp.string());
    tSettings().AutoName.On = -1;

    tDataInfo() = sampletest::InfoKgfMm();
    tDataInfo().Signature.assign("VYX Config File V2.50");
    tDataInfo().Value[0].assign("2019-07-04 10:11:12");
    tDataInfo().Speed = 50;
    tResult() = ResultRecord{};
    // A tension test as the indicator reports it: elastic, yielding,
    // hardening to the maximum and a fall to the break; the first reading is
    // not zero.
    Recording rec;
    rec.ADsaveOpen();
    rec.bRecording = true;
    const int n = 600;
    // 600 readings, 0.05 s apart: the load rises to 1500 at t = 0.2, bends up along a quarter sine
    // to 1900 at t = 0.8, and after t = 0.85 falls by 9000 per unit of t; each reading is 4.7
    // below that curve, so the first is -4.7.
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        double load = t < 0.2 ? 1500 * t / 0.2 : 1500 + 400 * std::sin((t - 0.2) / 0.6 * 1.5707963267948966);
        if (t > 0.85) load -= 9000 * (t - 0.85);
        rec.aCurValue = {load - 4.7, 10.0 * t, 0};
        rec.dCurTime = 0.05 * i;
        rec.ADsaveWrite(tSettings(), tDataInfo(), tResult());
    }
    rec.bRecording = false;
    // Closing the recording writes the data file; the save below then gets a Yes to its box.
    ASSERT_TRUE(rec.ADsaveClose(rig.dir.path(), tDataInfo(), tResult(), sDataFile()));
    WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    ASSERT_EQ(rig.files.Commands().SaveTestedSample(rec.RecordedPoints()), TestSaveOutcome::Saved);
    // The recording's own file is erased once the sample is saved.
    rec.ADsaveErase();

    std::vector<fs::path> lines;
    for (const auto& e : fs::directory_iterator(erp)) lines.push_back(e.path());
    ASSERT_EQ(lines.size(), 1u);
    const auto bytes = ReadWholeFile(lines[0]);
    ASSERT_TRUE(bytes);
    // One line: date, quoted name, then each shown item, ended by CR LF.
    std::string line(bytes->begin(), bytes->end());
    ASSERT_TRUE(line.ends_with("\r\n"));
    line.resize(line.size() - 2);
    std::vector<std::string> fields;
    // Splits on every comma; when no comma is left, substr takes the rest of the line as the last
    // field.
    for (std::size_t from = 0;;) {
        const std::size_t comma = line.find(',', from);
        fields.push_back(line.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    ASSERT_EQ(fields.size(), 2u + kShownItemPlaces);
    EXPECT_EQ(fields[0], "2019-07-04 10:11:12");
    EXPECT_EQ(fields[1], "\"Noname_001\"");

    // Every item as the grid's row of the sample shows it.
    ASSERT_EQ(GetResultCellText(rig.lot.grid, 0, 4), "Noname_001");
    // Column c is item c-1 and field c+1, so item k is field k+2: the yield load (item 7) is
    // fields[9], the speed (item 6) fields[8].
    for (int c = 1; c <= rig.lot.nShownItems; ++c) {
        SCOPED_TRACE(GetResultCellText(rig.lot.grid, c, 0));
        EXPECT_EQ(fields[static_cast<std::size_t>(c + 1)], GetResultCellText(rig.lot.grid, c, 4));
    }
    // The yield is the one the analysis found, not the first reading.
    const std::int32_t yield = aSampleResult(0).YieldIndex;
    EXPECT_GT(yield, 0);
    EXPECT_EQ(fields[2 + 7], FormatNumber(GetSamplePoint(0, yield).Load, GetItemFormat(7)));
    EXPECT_NE(fields[2 + 7], FormatNumber(-4.7, GetItemFormat(7)));
    EXPECT_EQ(fields[2 + 6], FormatNumber(50, GetItemFormat(6)));
    EXPECT_TRUE(rig.messages.shown.empty());
}

// Five tension samples of one lot: elastic to about 40 % of the test, then
// hardening to a maximum and a fall to the break; sizes and strengths vary a
// little from sample to sample.
std::string TensionFile(const fs::path& path, int k) {
    // For k = 0 to 4; e.g. k = 2 gives a 10.04 by 3.98 section (area 39.9592), 1580 points and a
    // top load of 2070.
    DataInfoRecord info = sampletest::InfoKgfMm();
    // The minute of each sample's time is 1k, e.g. 10:13:00 for k = 3.
    info.Value[0].assign("2024-03-05 10:1" + std::to_string(k) + ":00");
    info.Width = 10 + 0.02 * k;
    info.Thickness = 4 - 0.01 * k;
    info.Area = info.Width * info.Thickness;
    info.GaugeLength = 50;
    info.Speed = 5;
    std::vector<CurvePoint> pts;
    const int n = 1500 + 40 * k;
    const double top = 2000 + 35 * k;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        // 0.8 of the top at t = 0.4, the top at t = 0.9 along a quarter sine, then a fall of three
        // tops per unit of t.
        double load = t < 0.4 ? top * 0.8 * t / 0.4 : top * (0.8 + 0.2 * std::sin((t - 0.4) / 0.5 * 1.5707963267948966));
        if (t > 0.9) load -= top * 3 * (t - 0.9);
        pts.push_back({load, 12.0 * t + 0.05 * k * t, 0, 0, 0.06 * i});
    }
    FillSegmentIndex(info, static_cast<std::int32_t>(pts.size()));
    EXPECT_TRUE(WriteDataFile(path.string(), info, ResultRecord{}, pts));
    return path.string();
}

TEST(Screenshots, ResultGridWithFiveSamplesAndTheItemDialogs) {
    const QString dir = ScreenshotDir();
    // Without the environment variable naming a folder there is nothing to save into, so the test
    // is skipped.
    if (dir.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    ApplyProgramLook(*qApp);
    ResultsRig rig;
    rig.window->show();
    rig.window->resize(1600, 1180);  // the whole screen: the grid grows with the window
    QApplication::setActiveWindow(rig.window.get());
    // Display units kgf, mm, kgf/mm², mm².
    tSettings().Units.Load = 1;
    tSettings().Units.Length = 0;
    tSettings().Units.Stress = 5;
    tSettings().Units.Area = 0;
    // Load, displacement and strength in their colours for the first slots;
    // the Differance row besides Average and Stand.Devi.
    const std::int32_t colours[] = {0x0000FF, 0x008000, 0xFF0000, 0x008080, 0x800080};
    // Curves 0 to 4 get the five colours in turn.
    for (int s = 0; s < 5; ++s) tSettings().Colors.Curve[static_cast<std::size_t>(s)] = colours[s];
    tSettings().ResultRows.MaxMin = 1;
    tSettings().Spec[0].Show[0] = 1;
    tSettings().Spec[0].Show[1] = 1;
    tSettings().Spec[0].Show[24] = 1;
    tSettings().Spec[0].SpecA[14].assign("min 45");
    tSettings().Spec[0].SpecB[14].assign("max 60");
    // A combo set to the index it already has reports no change, so going to 1 and back to 0 makes
    // the window react to a change of kind even when tension was already chosen.
    rig.window->TestColumn().ForTests().cboSetKind->setCurrentIndex(1);
    rig.window->TestColumn().ForTests().cboSetKind->setCurrentIndex(0);
    for (int k = 0; k < 5; ++k)
        ASSERT_TRUE(rig.files.Commands().LoadDataFile(TensionFile(rig.Data() / ("PA66-GF30_00" + std::to_string(k + 1) + ".dat"), k)));

    // English (1) first, then Korean (0), each saved under its own tag.
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        SetLanguageUnitNames();
        rig.window->FormLanguage();
        const QString tag = language == 0 ? "ko" : "en";
        Save(rig.window.get(), dir, "results_window_" + tag);
        // The whole grid at once: its box made as tall as its rows need.
        ResultGridTable* grid = rig.window->ResultArea().ForTests().grdResult;
        // Header, horizontal scroll bar, the frame on both sides and 4 pixels to spare, plus every
        // row's height.
        int height = grid->horizontalHeader()->height() + grid->horizontalScrollBar()->sizeHint().height() +
                     2 * grid->frameWidth() + 4;
        for (int r = 0; r < grid->model()->rowCount(); ++r) height += grid->rowHeight(r);
        grid->resize(grid->width(), height);
        Save(grid, dir, "grdResult_" + tag);
        // Lays the window out again, giving the grid back the size the layout sets, before the
        // dialogs are captured.
        rig.window->LayoutControls();
        SaveModal(dir, "frmSpec_" + tag, [&] { rig.window->RunCommand(Command::Spec); });
        SaveModal(dir, "frmSpecName_" + tag, [&] { rig.window->RunCommand(Command::SpecName); });
    }
    // Language is global, so English is put back once both passes are done.
    tSettings().Language = 1;
}
