// The curve tracer dialog, offscreen, over samples in memory: the channel
// ticks kept by OK and not by the close box, the cross lines painted over the
// graph until it closes, the sample choice, and the keys of the read-out
// boxes (Esc restores, Enter in a locked box leaves no commit behind).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <string>

#include "analysis/lot_results.h"
#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/ui/graph_canvas.h"
#include "support/dialog_typing.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "tools/ui/dlg_data_search.h"

namespace qirel {
namespace {

class DlgDataSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadedSamples().Clear();
        SetSettingsDefaults(dir.path());
        tSettings().Units = {1, 0, 5, 0, 0, 1};  // kgf, mm, kgf/mm², sec
        tSettings().Language = 1;
        tSettings().TailCut = 1;
        SetLanguageUnitNames();
        graph.resize(400, 300);
        graph.show();
    }
    void TearDown() override {
        LoadedSamples().Clear();
        tSettings() = SettingsRecord{};
        tSettings().Language = 1;
    }
    // A sample of `n` points in memory (no file): load 10 i, displacement 0.1 i.
    int AddSample(const std::string& name, int n) {
        const int slot = LoadedSamples().Add((dir.path() / name).string());
        LoadedSample& s = LoadedSamples()[slot];
        s.Format = kFormatText;
        for (int i = 0; i < n; ++i) s.Curve.Shown.push_back({10.0 * i, 0.1 * i, 0, 0, 0.5 * i});
        s.Curve.Count = n;
        s.Info.CutEnd = n - 1;
        return slot;
    }
    std::unique_ptr<dlgDataSearch> Open() {
        auto d = std::make_unique<dlgDataSearch>(prompts, dir.path(), screen, lot, &graph, [this] { ++infoViews; });
        d->show();
        QApplication::setActiveWindow(d.get());
        QApplication::processEvents();
        return d;
    }
    // Whether the graph shows a dark pixel where the vertical cross line
    // would stand, halfway down.
    bool LineAt(double x) {
        QApplication::processEvents();
        const QImage img = graph.grab().toImage();
        const QPoint at = graph.contentsRect().topLeft() + QPoint(static_cast<int>(std::lround(x)), graph.height() / 3);
        return qGray(img.pixel(at)) < 100;
    }

    TempDir dir;
    GraphCanvas graph;
    GraphScreen screen;  // the graph the tracer redraws: no picture bound
    LotResults lot;      // the results the tracer recomputes
    ScriptedPrompts prompts;
    int infoViews = 0;
};

TEST_F(DlgDataSearchTest, OkKeepsTheChannelTicksAndTheCloseBoxDoesNot) {
    AddSample("a.csv", 30);
    tSettings().EditChannel[0] = 1;
    tSettings().EditChannel[1] = 0;
    tSettings().EditChannel[2] = 0;
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        auto d = Open();
        EXPECT_TRUE(d->chkEditCh[0]->isChecked());
        EXPECT_FALSE(d->chkEditCh[1]->isChecked());
        EXPECT_TRUE(d->chkEditCh[2]->isChecked());  // time always starts ticked
        EXPECT_FALSE(d->chkDummCh[0]->isEnabled());
        d->chkEditCh[0]->click();
        d->chkEditCh[1]->click();
        if (ok) d->cmdOk->click();
        else d->close();
        EXPECT_EQ(tSettings().EditChannel[0], ok ? 0 : 1);
        EXPECT_EQ(tSettings().EditChannel[1], ok ? 1 : 0);
        EXPECT_EQ(tSettings().EditChannel[2], 1);
    }
}

TEST_F(DlgDataSearchTest, TheCrossLinesStandOverTheGraphUntilTheDialogCloses) {
    AddSample("a.csv", 30);
    {
        auto d = Open();
        ASSERT_TRUE(d->CrossLines().has_value());
        const double x = d->CrossLines()->x();
        ASSERT_TRUE(std::isfinite(x));
        EXPECT_TRUE(LineAt(x));
        d->cmdOk->click();
        EXPECT_FALSE(d->CrossLines().has_value());
        EXPECT_FALSE(LineAt(x));
    }
}

TEST_F(DlgDataSearchTest, ChoosingASampleStartsAtItsFirstPoint) {
    AddSample("a.csv", 30);
    AddSample("b.csv", 8);
    auto d = Open();
    ASSERT_EQ(d->cboFilename->count(), 2);
    EXPECT_EQ(d->cboFilename->itemText(1), "b.csv");
    d->hsbCnt->setValue(5);
    EXPECT_EQ(d->lblCounter[1]->text(), "6");
    EXPECT_EQ(d->txtMonit[0]->text(), "50.0");
    d->cboFilename->setCurrentIndex(1);
    emit d->cboFilename->activated(1);
    EXPECT_EQ(d->lblCounter[1]->text(), "1");
    EXPECT_EQ(d->lblCounter[0]->text(), "7");
    EXPECT_EQ(d->hsbCnt->maximum(), 6);
    EXPECT_EQ(d->hsbCnt->value(), 0);
}

TEST_F(DlgDataSearchTest, TheKeysOfTheReadoutBoxes) {
    AddSample("a.csv", 30);
    auto d = Open();
    d->hsbCnt->setValue(4);
    d->chkUpdate->click();
    EXPECT_FALSE(d->txtMonit[1]->isReadOnly());

    // Esc gives the box its text back; the dialog stays open.
    d->txtMonit[0]->setFocus();
    QApplication::processEvents();
    TypeOver(d->txtMonit[0], "12");
    QTest::keyClick(d->txtMonit[0], Qt::Key_Escape);
    EXPECT_EQ(d->txtMonit[0]->text(), "40.0");
    EXPECT_TRUE(d->isVisible());

    // Enter in the locked strength box, then a load typed and the focus
    // moved away: nothing is committed.
    d->txtMonit[2]->setFocus();
    QApplication::processEvents();
    QTest::keyClick(d->txtMonit[2], Qt::Key_Return);
    EXPECT_FALSE(d->Tracer().CommitPending());
    d->txtMonit[0]->setFocus();
    QApplication::processEvents();
    TypeOver(d->txtMonit[0], "12");
    d->txtMonit[1]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(GetSamplePoint(0, 4).Load, 40);
    EXPECT_EQ(d->txtMonit[0]->text(), "12");  // the typed text stays

    // Enter commits; a text sample changes in memory only.
    d->txtMonit[0]->setFocus();
    QApplication::processEvents();
    TypeOver(d->txtMonit[0], "12");
    QTest::keyClick(d->txtMonit[0], Qt::Key_Return);
    EXPECT_EQ(GetSamplePoint(0, 4).Load, 12);
    EXPECT_EQ(d->txtMonit[0]->text(), "12.0");
    EXPECT_TRUE(prompts.shown.empty());
}

}  // namespace
}  // namespace qirel
