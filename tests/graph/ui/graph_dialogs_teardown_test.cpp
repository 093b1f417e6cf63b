// The graph setup and line colour dialogs taken down while still shown, with
// the focus in one of their boxes: the box rules may not call back into a
// dialog whose own parts are already gone (the sanitizer build reports any
// such call).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/ui/dlg_set_line_color.h"
#include "graph/ui/frm_set_graph.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

struct QuietHost : GraphSetupHost {
    void TakeResultPointsFromCurves() override {}
    void SampleInfoView() override {}
    void ShowSecondYAxisUnit(bool) override {}
    void RedrawAxes() override {}
    void BuildResultGrid() override {}
    void RecalcAllResults() override {}
    void DrawAllCurves() override {}
    void ShowUnitCaptions() override {}
};

// Shows the dialog, types into every box it has in turn and takes it down
// while the last box typed into keeps the focus.
template <typename Dialog, typename Make>
void TypeThenTakeDown(Make make) {
    std::unique_ptr<Dialog> d = make();
    d->show();
    QApplication::setActiveWindow(d.get());
    QApplication::processEvents();
    QLineEdit* last = nullptr;
    for (QLineEdit* box : d->template findChildren<QLineEdit*>()) {
        if (!box->isVisible() || !box->isEnabled()) continue;
        box->setFocus();
        QTest::keyClicks(box, "7");
        last = box;
    }
    ASSERT_NE(last, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(last->hasFocus());
    d.reset();
    QApplication::processEvents();
}

TEST(GraphDialogs, TakenDownWhileShownWithTheFocusInABox) {
    TempDir dir;
    LoadedSamples().Clear();
    SetSettingsDefaults(dir.path());
    SetCalibrationDefaults();
    SetInfoDefaults();
    SetLanguageUnitNames();
    QuietHost host;
    KeptAxisRanges keptRanges;
    TypeThenTakeDown<FrmSetGraph>([&] { return std::make_unique<FrmSetGraph>(dir.path(), host, keptRanges); });
    TypeThenTakeDown<dlgSetLineColor>([&] { return std::make_unique<dlgSetLineColor>(dir.path(), [] {}); });
}

}  // namespace
