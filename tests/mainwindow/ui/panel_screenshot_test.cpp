// Pictures of every page of the test-condition panel and of the analysis
// conditions, in English and Korean, for looking at: written only when
// QIREL_SCREENSHOT_DIR names a folder (run under Xvfb for the real window
// system, e.g. xvfb-run -a -s "-screen 0 1600x1200x24" with QT_QPA_PLATFORM=xcb).
#include <QComboBox>
#include <gtest/gtest.h>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/settings_record.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_look.h"
#include "support/screenshots.h"
#include "mainwindow/ui/frm_main_panel.h"

using namespace qirel;

namespace {

// A panel as an operator leaves it: information, a lot of five rods, a
// three-step programme, switches on.
void FillRecords() {
    // Fills information slots 0 to 4 in order; the Value array takes a size_t index, hence the
    // cast.
    const char* values[] = {"2024-03-05 10:12:44", "PA66-GF30", "Lot 7", "Kim", "23 °C"};
    for (int i = 0; i < 5; ++i) tDataInfo().Value[static_cast<std::size_t>(i)].assign(values[i]);
    tDataInfo().Remark.assign("Conditioned 48 h at 23 °C / 50 % RH.\r\nSpecimens 1A, machined.");
    tDataInfo().Shape = 0;
    tDataInfo().Width = 10;
    tDataInfo().Thickness = 4;
    tDataInfo().Area = 0.4;
    tDataInfo().GaugeLength = 50;
    // MaxIndex is also copied into cboLotFile once the window exists, so the lot-size box agrees
    // with this record.
    tSettings().AutoName.MaxIndex = 4;
    tSettings().LotGeometry.Shape = 1;
    tSettings().LotGeometry.Current = 2;
    // Five lot rows whose diameters step by 0.02 (10.00, 10.02, 10.04, 10.06, 10.08), each with
    // gauge length 50.
    for (int r = 0; r < 5; ++r) {
        LotGeometryRow& row = tSettings().LotGeometry.Row[static_cast<std::size_t>(r)];
        row.Diameter = 10.0f + 0.02f * static_cast<float>(r);
        row.GaugeLength = 50;
    }
    // Switches are set to -1 here, the value this panel's fill uses for a switch that is on.
    tSettings().TestCond.StartLoadOn = -1;
    tSettings().TestCond.StartLoad = 0.5;
    tSettings().TestCond.DispTargetOn = -1;
    tSettings().TestCond.DispTarget = 25;
    tSettings().TestCond.DispHoldTime = 10;
    // Three steps traced from s: speeds 5, 10 and 15; displacement targets 2, 4 and 6; load
    // targets 100, 200 and 300; end methods 0, 1 and 0. Only step 0 has repeat left at 0.
    tTestControl().Passes = 3;
    for (int s = 0; s < 3; ++s) {
        const auto i = static_cast<std::size_t>(s);
        tTestControl().StepOn[i] = -1;
        tTestControl().StepRepeat[i] = s == 0 ? 0 : -1;
        tTestControl().StepSpeed[i] = 5.0 * (s + 1);
        tTestControl().StepEndMethod[i] = static_cast<std::int16_t>(s % 2);
        tTestControl().StepDispTarget[i] = 2.0 * (s + 1);
        tTestControl().StepLoadTarget[i] = 100.0 * (s + 1);
        tTestControl().StepHoldTime[i] = 5;
    }
}

}  // namespace

TEST(Screenshots, ConditionPanelPagesInEnglishAndKorean) {
    // Without the variable the test skips, so ordinary runs write no pictures.
    const QString dir = qEnvironmentVariable("QIREL_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    ApplyProgramLook(*qApp);

    // The window's records load from and write to a temporary folder.
    TempDir folder;
    WindowOperator messages;
    MainWindowServices s;
    s.folder = folder.path();
    s.prompts = &messages;
    FrmMain w(s);
    // FillRecords comes after Load, so its values stand over whatever Load set in the records.
    ASSERT_TRUE(w.Load());
    FillRecords();
    w.TestColumn().ForTests().cboLotFile->setCurrentIndex(tSettings().AutoName.MaxIndex);
    w.show();
    // Activating the window and draining events lets it lay out and paint before the first grab.
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();

    // English (1) first, then Korean (0). Each pass sets the language, rebuilds the unit names and
    // reruns the view and both language passes of the form before any picture is taken.
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        SetLanguageUnitNames();
        w.SampleInfoView();
        w.FormLanguage();
        w.FormLanguage_Sub1();
        const QString tag = language == 0 ? "ko" : "en";
        // Kinds 0 and 6 are pictured. A tab hidden under a kind is skipped, and under kind 6 only
        // page 1 is saved, giving files such as panel_page1_en.
        for (int kind : {0, 6}) {
            w.TestColumn().ForTests().cboSetKind->setCurrentIndex(kind);
            for (int page = 0; page <= 6; ++page) {
                if (!w.Conditions().ForTests().sstInfo->isTabVisible(page) || (kind == 6 && page != 1)) continue;
                w.Conditions().ForTests().sstInfo->setCurrentIndex(page);
                Save(w.Conditions().ForTests().sstInfo, dir, QString("panel_page%1_").arg(page) + tag);
            }
        }
        // The kind goes back to 0 before the analysis tab (result index 1) and the whole window
        // are saved. The result tab then returns to 0 so each language pass starts alike.
        w.TestColumn().ForTests().cboSetKind->setCurrentIndex(0);
        w.ResultArea().ForTests().sstResult->setCurrentIndex(1);
        Save(w.ResultArea().ForTests().sstResult, dir, "panel_analysis_" + tag);
        w.Conditions().ForTests().sstInfo->setCurrentIndex(0);
        Save(&w, dir, "panel_window_" + tag);
        w.ResultArea().ForTests().sstResult->setCurrentIndex(0);
    }
    // tSettings() outlives this test, so the language goes back to 1.
    tSettings().Language = 1;
}
