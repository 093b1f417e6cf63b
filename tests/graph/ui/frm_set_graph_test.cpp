// The graph setup dialog offscreen: what opening and Ok write, when Apply is
// enabled, the rules of its boxes under the keyboard, its lists, and Apply
// from the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <set>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "graph/ui/frm_set_graph.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

namespace fs = std::filesystem;

// Records each host call by name in the order made, so a test can check both which calls Apply
// makes and their sequence.
struct RecordingHost : GraphSetupHost {
    std::vector<std::string> calls;
    void TakeResultPointsFromCurves() override { calls.push_back("result points"); }
    void SampleInfoView() override { calls.push_back("panel"); }
    void ShowSecondYAxisUnit(bool) override { calls.push_back("Y1 caption"); }
    void RedrawAxes() override { calls.push_back("axes"); }
    void BuildResultGrid() override { calls.push_back("grid"); }
    void RecalcAllResults() override { calls.push_back("results"); }
    void DrawAllCurves() override { calls.push_back("curves"); }
    void ShowUnitCaptions() override { calls.push_back("unit captions"); }
};

class SetGraphDialog : public ::testing::Test {
protected:
    // Samples are cleared first so the sample list does not carry over between tests. The load
    // unit is 1 (kgf), which the unit list then shows at index 1.
    void SetUp() override {
        LoadedSamples().Clear();
        SetSettingsDefaults(dir.path());
        SetCalibrationDefaults();
        SetInfoDefaults();
        tSettings().Language = 1;
        tSettings().Units.Load = 1;  // kgf
        SetLanguageUnitNames();
    }
    void TearDown() override { LoadedSamples().Clear(); }

    // The dialog gets the recording host and the fixture's kept axis ranges. Making it the active
    // window lets focus and key events reach its boxes.
    std::unique_ptr<FrmSetGraph> Open() {
        auto d = std::make_unique<FrmSetGraph>(dir.path(), host, keptRanges);
        d->show();
        QApplication::setActiveWindow(d.get());
        QApplication::processEvents();
        return d;
    }
    static void Focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // Types over the whole text of the focused box.
    static void Type(const QString& text) {
        // selectAll makes the typed text replace the box's text.
        if (auto* e = qobject_cast<QLineEdit*>(Focused())) e->selectAll();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Focused(), &press);
        }
    }
    // Focus the box, type over it, leave it for the Cancel button.
    static void Enter(FrmSetGraph& d, QLineEdit* box, const QString& text) {
        Focus(box);
        Type(text);
        Focus(d.cmdCancel);
    }
    // Reports which of the three files the dialog wrote into the test directory. It only checks
    // whether each file exists, not what it holds.
    std::set<std::string> FilesWritten() const {
        std::set<std::string> out;
        for (const char* f : {kDataInfoFileName, kSettingsFileName, kCalibrationFileName})
            if (fs::exists(dir.path() / f)) out.insert(f);
        return out;
    }

    TempDir dir;
    RecordingHost host;
    KeptAxisRanges keptRanges;
};

// With nothing changed, Apply starts disabled and OK still accepts. No file, host call or settings
// change may follow.
TEST_F(SetGraphDialog, OpeningAndOkWritesNothing) {
    const Bytes before = EncodeSettings(tSettings());
    auto d = Open();
    EXPECT_FALSE(d->cmdAdapt->isEnabled());
    EXPECT_EQ(d->windowTitle(), "Set Graph Range (Tension)");
    QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    EXPECT_TRUE(FilesWritten().empty());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(EncodeSettings(tSettings()), before);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(SetGraphDialog, ApplyIsEnabledByAChangeAndStaysSo) {
    struct Case {
        const char* name;
        std::function<void(FrmSetGraph&)> edit;
        bool enables;
    };
    // By default the stored X quantity is optX[1], the load unit is index 1 and the line style is
    // optLine[2]. Choosing these again must not enable Apply.
    const Case cases[] = {
        {"another X quantity", [](FrmSetGraph& d) { d.optX[0]->click(); }, true},
        {"the stored X quantity clicked", [](FrmSetGraph& d) { d.optX[1]->click(); }, false},
        {"another Y quantity", [](FrmSetGraph& d) { d.optY[2]->click(); }, true},
        {"the second Y axis", [](FrmSetGraph& d) { d.chkY1->click(); }, true},
        {"a line hold", [](FrmSetGraph& d) { d.chkYLineHold->click(); }, true},
        {"the break point view", [](FrmSetGraph& d) { d.chkBrkView->click(); }, true},
        {"the stored load unit chosen again", [](FrmSetGraph& d) { d.cboLoadUnit->setCurrentIndex(1); }, false},
        {"another load unit", [](FrmSetGraph& d) { d.cboLoadUnit->setCurrentIndex(3); }, true},
        {"another inserted line count", [](FrmSetGraph& d) { d.cboLineY->setCurrentIndex(2); }, true},
        {"the stored line style", [](FrmSetGraph& d) { d.optLine[2]->click(); }, false},
        {"another line style", [](FrmSetGraph& d) { d.optLine[4]->click(); }, true},
        // The text a box shows, typed: the value typed, which the stored one
        // may only round to.
        {"a range box re-typed the same", [](FrmSetGraph& d) { Enter(d, d.txtBuff[1], "100.00"); }, true},
        {"a range box passed by the focus", [](FrmSetGraph& d) { Enter(d, d.txtBuff[1], QString()); }, false},
        {"a range box changed", [](FrmSetGraph& d) { Enter(d, d.txtBuff[1], "250"); }, true},
        {"a decimals box changed", [](FrmSetGraph& d) { Enter(d, d.txtPoint[0], "3"); }, true},
    };
    // Each case opens a new dialog so no earlier edit leaves Apply enabled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Open();
        c.edit(*d);
        EXPECT_EQ(d->cmdAdapt->isEnabled(), c.enables);
    }
    // Undoing a change by hand leaves Apply enabled.
    auto d = Open();
    d->optX[0]->click();
    d->optX[1]->click();
    EXPECT_TRUE(d->cmdAdapt->isEnabled());
}

// The load range of 100 kgf becomes 100 * 9.806614 = 980.66 N, shown with one decimal as 980.7.
// The load target of 50 is converted by the same factor.
TEST_F(SetGraphDialog, ApplyStoresConvertsAndIsDisabledAgain) {
    tSettings().Graph[0].AxisRange[1] = 100;
    tSettings().TestCond.LoadTarget = 50;
    auto d = Open();
    d->cboLoadUnit->setCurrentIndex(3);  // N
    d->chkY1->click();
    QTest::mouseClick(d->cmdAdapt, Qt::LeftButton);
    EXPECT_FALSE(d->cmdAdapt->isEnabled());
    EXPECT_EQ(d->txtBuff[1]->text(), "980.7");
    EXPECT_DOUBLE_EQ(tSettings().TestCond.LoadTarget, 50 * 9.806614);
    EXPECT_EQ(tSettings().Units.Load, 3);
    // Clicking chkY1 on stores -1 in YAxisShown[1].
    EXPECT_EQ(tSettings().Graph[0].YAxisShown[1], -1);
    // Apply writes all three files and calls the host in a fixed order, from taking result points
    // through to the unit captions.
    EXPECT_EQ(FilesWritten(), (std::set<std::string>{kSettingsFileName, kCalibrationFileName, kDataInfoFileName}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"result points", "panel", "Y1 caption", "axes", "grid", "results",
                                                     "curves", "unit captions"}));

    // Ok right after Apply closes without applying again.
    fs::remove(dir.path() / kSettingsFileName);
    host.calls.clear();
    QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(fs::exists(dir.path() / kSettingsFileName));
}

TEST_F(SetGraphDialog, CancelAfterAChangeKeepsTheSettings) {
    const Bytes before = EncodeSettings(tSettings());
    auto d = Open();
    d->optX[4]->click();
    d->cboDispUnit->setCurrentIndex(1);
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(EncodeSettings(tSettings()), before);
    EXPECT_TRUE(FilesWritten().empty());
}

// XLinesFixed = 1 enables the txtLine box, and Decimals[0] = 1 makes txtBuff[0] show one decimal.
TEST_F(SetGraphDialog, BoxesAreLimitedWhenTheyAreLeft) {
    tSettings().Graph[0].XLinesFixed = 1;
    tSettings().Graph[0].Decimals[0] = 1;
    struct Case {
        int array;  // 0 txtLine(0), 1 txtPoint(0), 2 txtBuff(0)
        const char* typed;
        const char* shown;
    };
    // txtLine[0] holds 1..19, and text it cannot read gives 1. txtPoint[0] holds 0..4. txtBuff[0]
    // rounds to one decimal, so 12.3456 gives 12.3, and text that is not a number gives 0.0.
    const Case cases[] = {
        {0, "0", "1"},   {0, "-5", "1"}, {0, ".5", "1"},      {0, "x", "1"},       {0, "25", "19"},
        {0, "9.", "9"},  {1, "-2", "0"}, {1, "9", "4"},       {2, "12.3456", "12.3"}, {2, "abc", "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        auto d = Open();
        QLineEdit* box = c.array == 0 ? d->txtLine[0] : c.array == 1 ? d->txtPoint[0] : d->txtBuff[0];
        Enter(*d, box, c.typed);
        EXPECT_EQ(box->text().toStdString(), c.shown);
    }
    // The small boxes take at most two characters.
    auto d = Open();
    Focus(d->txtLine[0]);
    Type("123");
    EXPECT_EQ(d->txtLine[0]->text(), "12");
}

TEST_F(SetGraphDialog, EnterEscAndTheArrowsFollowTheInputBoxConvention) {
    auto d = Open();
    Focus(d->txtBuff[0]);
    Type("7.25");
    // Enter formats 7.25 to the one shown decimal, giving 7.3, and presses no button.
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(d->txtBuff[0]->text(), "7.3");
    EXPECT_TRUE(d->isVisible()) << "Enter presses no button";
    Type("8");
    QTest::keyClick(Focused(), Qt::Key_Escape);
    EXPECT_EQ(d->txtBuff[0]->text(), "7.3") << "Esc puts back the text of the last focus or Enter";
    EXPECT_TRUE(d->isVisible());
    // The arrows step through the ten range boxes txtBuff[0..9] and wrap at both ends.
    QTest::keyClick(Focused(), Qt::Key_Up);
    EXPECT_EQ(Focused(), d->txtBuff[9]) << "wraps to the last box";
    QTest::keyClick(Focused(), Qt::Key_Down);
    EXPECT_EQ(Focused(), d->txtBuff[0]);
    QTest::keyClick(Focused(), Qt::Key_Down);
    EXPECT_EQ(Focused(), d->txtBuff[1]);
    // A disabled line-count box is passed over: with X fixed only, both arrows stay.
    d->chkXLineHold->setChecked(true);
    d->chkYLineHold->setChecked(false);
    Focus(d->txtLine[0]);
    QTest::keyClick(Focused(), Qt::Key_Down);
    EXPECT_EQ(Focused(), d->txtLine[0]);
}

TEST_F(SetGraphDialog, TheControlsEnableAsTheirSwitchesSay) {
    auto d = Open();
    EXPECT_FALSE(d->chkY1->isChecked());
    for (QRadioButton* o : d->optY1) EXPECT_FALSE(o->isEnabled());
    d->chkY1->click();
    for (QRadioButton* o : d->optY1) EXPECT_TRUE(o->isEnabled());
    d->chkY1->click();
    for (QRadioButton* o : d->optY1) EXPECT_FALSE(o->isEnabled());
    EXPECT_FALSE(d->txtLine[0]->isEnabled());
    d->chkXLineHold->click();
    EXPECT_TRUE(d->txtLine[0]->isEnabled());
    EXPECT_TRUE(d->optY[4]->isHidden());
    EXPECT_TRUE(d->optY1[4]->isHidden());
}

// The stress list always has 36 entries, but their texts depend on the test kind. For kind 0,
// entry 5 is kgf/mm^2 and entry 35 is a ksi entry. For kinds 4 and 5, entry 5 is kgf/mm and entry
// 35 is empty.
TEST_F(SetGraphDialog, TheListsOfferTheUnitsOfTheDisplay) {
    struct Case {
        int kind;
        bool tearSampleLoaded;
        const char* entry5;
        const char* entry35;
    };
    const Case cases[] = {
        {0, false, "kgf/mm^2", "ksi  (1000 psi)"},
        {4, false, "kgf/mm", ""},
        {5, false, "kgf/mm", ""},
        {0, true, "kgf/mm", ""},  // the first loaded sample's kind decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LoadedSamples().Clear();
        tSettings().TestKind = static_cast<std::int16_t>(c.kind);
        // A loaded sample of kind 4 outweighs the setting's kind 0.
        if (c.tearSampleLoaded) aSampleInfo(LoadedSamples().Add("/data/tear.dat", kFormatBinary)).TestKind = 4;
        auto d = Open();
        ASSERT_EQ(d->cboStreUnit->count(), 36);
        EXPECT_EQ(d->cboStreUnit->itemText(5).toStdString(), c.entry5);
        EXPECT_EQ(d->cboStreUnit->itemText(35).toStdString(), c.entry35);
        EXPECT_EQ(d->cboTimeUnit->count(), 1);
        EXPECT_EQ(d->cboTimeUnit->itemText(0), "sec");
        EXPECT_EQ(d->cboDispUnit->count(), 5);
        // Index 1 is the kgf set in SetUp.
        EXPECT_EQ(d->cboLoadUnit->currentIndex(), 1);
    }
}

// A unit or style code that the dialog does not offer selects nothing. Applying another change
// stores the new load unit but keeps both unoffered codes as they were.
TEST_F(SetGraphDialog, ACodeOutsideItsListShowsNothingAndIsKept) {
    tSettings().Units.Length = 5;  // um: not offered
    tSettings().Graph[0].InsertLineStyle = 7;
    auto d = Open();
    EXPECT_EQ(d->cboDispUnit->currentIndex(), -1);
    for (QRadioButton* o : d->optLine) EXPECT_FALSE(o->isChecked());
    d->cboLoadUnit->setCurrentIndex(3);
    QTest::mouseClick(d->cmdAdapt, Qt::LeftButton);
    EXPECT_EQ(tSettings().Units.Length, 5);
    EXPECT_EQ(tSettings().Graph[0].InsertLineStyle, 7);
    EXPECT_EQ(tSettings().Units.Load, 3);
}

// Korean captions with test kind 4. The Y1 box and the % unit read the same in both languages.
TEST_F(SetGraphDialog, CaptionsInKorean) {
    tSettings().Language = 0;
    tSettings().TestKind = 4;
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("화면범위설정 (인열시험)"));
    EXPECT_EQ(d->cmdAdapt->text(), QString::fromUtf8("적용"));
    EXPECT_EQ(d->lblTitle[3]->text(), QString::fromUtf8("소수점"));
    EXPECT_EQ(d->chkY1->text(), "Y1");
    EXPECT_EQ(d->lblElonUnit->text(), "%");
}

}  // namespace
