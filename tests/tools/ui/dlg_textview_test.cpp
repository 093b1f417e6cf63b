// The ASCII conversion dialog, offscreen: what it shows on opening in either
// language, its sampling and range rules, the conversion with its keep rules
// into a view of all rows, its input boxes, and a save that cannot be written.
// Pictures of it for looking at when QIREL_SCREENSHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <string>

#include "core/loaded_samples.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "support/dialog_typing.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/write_failures.h"
#include "tools/ui/dlg_textview.h"
#include "tools/ui/text_rows_model.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// Converts a QString to std::string so expectations can compare dialog texts against plain string
// literals and print them on failure.
std::string S(const QString& s) { return s.toStdString(); }

// Each test starts from an empty global sample list and default settings rooted in its own
// temporary folder. TearDown resets the settings record and puts the language back to 1, so no
// later test inherits a language, units or export options from an earlier one.
class DlgTextviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // LoadedSamples() is one list shared by every test, so it is emptied before anything is
        // added.
        LoadedSamples().Clear();
        SetSettingsDefaults(dir.path());
        tSettings().Units = {1, 0, 5, 0, 0, 1};  // kgf, mm, kgf/mm², sec
        // Language 1 gives the English texts that most expectations here compare against.
        Language(1);
    }
    void TearDown() override {
        LoadedSamples().Clear();
        tSettings() = SettingsRecord{};
        tSettings().Language = 1;
    }
    // The language is assigned before SetLanguageUnitNames runs because the unit names depend on
    // it. For example, the strength unit reads "kgf/mm^2" in English and "kgf/mm²" in Korean.
    static void Language(int language) {
        tSettings().Language = static_cast<std::int16_t>(language);
        SetLanguageUnitNames();
    }
    // A sample of `n` display points: load i, displacement 0.1 i, strength
    // 0.5 i, elongation 0.2 i, time 0.01 i + 0.003.
    int AddSample(const std::string& name, int n) {
        // The path lies in the temporary folder, so the combo shows the name's stem or full name
        // as the dialog chooses. "S1.dat" shows as "S1", while "run2.csv" keeps its extension.
        const int slot = LoadedSamples().Add((dir.path() / name).string());
        LoadedSample& s = LoadedSamples()[slot];
        s.Info.TestKind = 0;
        // Point 3, for example, gives load 3, displacement 0.3, strength 1.5, elongation 0.6 and
        // time 0.033.
        for (int i = 0; i < n; ++i) s.Curve.Shown.push_back({1.0 * i, 0.1 * i, 0.5 * i, 0.2 * i, 0.01 * i + 0.003});
        // Count must match the number of shown points. The dialog reports Count − 1, so 1500
        // points show "1,499" and 30 points show "29". A step of 1 also converts Count − 1 rows.
        s.Curve.Count = n;
        return slot;
    }
    // Shows the dialog, makes it the active window and flushes events, so hasFocus and key clicks
    // behave as they would on screen. The unique_ptr lets a test destroy one dialog before opening
    // another.
    std::unique_ptr<dlgTextview> Open() {
        auto d = std::make_unique<dlgTextview>(prompts, dir.path());
        d->show();
        QApplication::setActiveWindow(d.get());
        QApplication::processEvents();
        return d;
    }
    static std::vector<std::string> Loads(dlgTextview& d) {
        // The load column's texts, through the view's model.
        std::vector<std::string> out;
        const TextRowsModel& m = d.Rows();
        // The prefix test rfind(…, 0) == 0 matches the English "Load" header. If several headers
        // match, the last one wins.
        int load = -1;
        for (int c = 0; c < m.columnCount(); ++c)
            if (S(m.headerData(c, Qt::Horizontal).toString()).rfind("Load", 0) == 0) load = c;
        for (int r = 0; r < m.rowCount(); ++r) out.push_back(S(m.CellText(r, load)));
        return out;
    }

    // Serves as the settings folder and as the folder the sample paths are built in.
    TempDir dir;
    // Records each message shown in `shown` and answers file dialogs from `dialogs`.
    ScriptedPrompts prompts;
};

TEST_F(DlgTextviewTest, OpeningShowsTheStoredOptionsInEitherLanguage) {
    TextExportOptions& o = tSettings().TextExport;
    o.Sampling = 1;
    o.Interval = 0.25;
    o.Step = 3;
    o.Column = {1, 0, 1, 1, 0, 1, 0, 0, 0, 0};
    // A stored −1 shows the range box checked. Unchecking it and applying stores 0.
    o.RangeOn = -1;
    o.RangeChannel = 1;
    o.Range = {1.234, 2, 3.456, 4, 5.55, 6, 7, 8, 9, 10};
    o.FileKind = 1;
    tSettings().Graph[0].Decimals[1] = 3;  // displacement
    AddSample("S1.dat", 1500);
    AddSample("run2.csv", 10);

    auto d = Open();
    EXPECT_EQ(S(d->windowTitle()), "ASCII CONVERSION");
    ASSERT_EQ(d->cboFilename->count(), 2);
    EXPECT_TRUE(d->cboFilename->isEnabled());
    EXPECT_EQ(S(d->cboFilename->itemText(0)), "S1");
    EXPECT_EQ(S(d->cboFilename->itemText(1)), "run2.csv");
    // 1500 points give 1,499, written with a thousands separator.
    EXPECT_EQ(S(d->lblTotal->text()), "1,499");
    EXPECT_TRUE(d->optKind[1]->isChecked());
    EXPECT_EQ(S(d->txtBuff[0]->text()), "0.25");
    EXPECT_EQ(S(d->txtBuff[1]->text()), "3");
    // Range boxes in their channel's decimals: time 2, displacement 3, load 1,
    // the hidden elongation and strength boxes 1.
    const char* const ranges[10] = {"1.23", "2.00", "3.456", "4.000", "5.6", "6.0", "7.0", "8.0", "9.0", "10.0"};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(S(d->txtBuff[static_cast<std::size_t>(k + 2)]->text()), ranges[k]) << k;
    // txtBuff[8] holds Range[6], the elongation minimum.
    EXPECT_FALSE(d->txtBuff[8]->isVisible());
    EXPECT_TRUE(d->optTxtCsv[1]->isChecked());
    // Showing the stored file kind must not count as a choice. Clicking a kind, by contrast,
    // writes the settings file at once.
    EXPECT_FALSE(fs::exists(dir.path() / kSettingsFileName));  // the stored kind shown: nothing written
    // Column[k] == 1 exactly when chkItem[k] is checked, for the six column boxes.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(d->chkItem[static_cast<std::size_t>(k)]->isChecked(), o.Column[static_cast<std::size_t>(k)] == 1);
    EXPECT_TRUE(d->chkLimit->isChecked());
    EXPECT_TRUE(d->optItem[1]->isChecked());
    // lblUnit[0] belongs to the interval box, and lblUnit[c + 1] to range channel c.
    EXPECT_EQ(S(d->lblUnit[0]->text()), "sec");
    EXPECT_EQ(S(d->lblUnit[2]->text()), "mm");
    EXPECT_EQ(S(d->lblUnit[3]->text()), "kgf");
    EXPECT_EQ(S(d->chkItem[5]->text()), "Strength");
    EXPECT_EQ(S(d->cmdSave->toolTip()), "Text Save");
    // No conversion on opening: the title and unit rows only.
    const TextRowsModel& m = d->Rows();
    EXPECT_EQ(m.rowCount(), 0);
    ASSERT_EQ(m.columnCount(), 4);
    EXPECT_EQ(S(m.headerData(0, Qt::Horizontal).toString()), "Number\n");
    EXPECT_EQ(S(m.headerData(1, Qt::Horizontal).toString()), "Disp\nmm");
    EXPECT_EQ(S(m.headerData(3, Qt::Horizontal).toString()), "Strength\nkgf/mm^2");
    d.reset();

    Language(0);
    d = Open();
    EXPECT_EQ(S(d->windowTitle()), "텍스트 보기");
    EXPECT_EQ(S(d->lblTitle[0]->text()), "데이터파일 선택:");
    EXPECT_EQ(S(d->chkItem[0]->text()), "순번");
    EXPECT_EQ(S(d->chkLimit->text()), "구간선택");
    EXPECT_EQ(S(d->cmdOk->text()), "확인");
    EXPECT_EQ(S(d->cmdSave->toolTip()), "텍스트 저장");
    EXPECT_EQ(S(d->Rows().headerData(3, Qt::Horizontal).toString()), "강도\nkgf/mm²");
    d.reset();

    // With no sample the combo is disabled and the total reads "0", not −1.
    LoadedSamples().Clear();
    d = Open();
    EXPECT_FALSE(d->cboFilename->isEnabled());
    EXPECT_EQ(S(d->lblTotal->text()), "0");
}

TEST_F(DlgTextviewTest, SamplingAndRangeRules) {
    auto d = Open();
    // Disabled input boxes are painted with this grey base, while enabled ones keep another
    // colour.
    const QColor grey(0xE0, 0xE0, 0xE0);
    d->optKind[0]->click();
    EXPECT_TRUE(d->txtBuff[0]->isEnabled());
    EXPECT_FALSE(d->txtBuff[1]->isEnabled());
    EXPECT_EQ(d->txtBuff[1]->palette().color(QPalette::Base), grey);
    EXPECT_NE(d->txtBuff[0]->palette().color(QPalette::Base), grey);
    d->optKind[1]->click();
    EXPECT_FALSE(d->txtBuff[0]->isEnabled());
    EXPECT_TRUE(d->txtBuff[1]->isEnabled());
    // The interval's unit label follows the interval box and greys out when sampling is by step.
    EXPECT_FALSE(d->lblUnit[0]->isEnabled());

    // The range: only the chosen channel's boxes.
    EXPECT_FALSE(d->chkLimit->isChecked());
    // The channel choices stay disabled until the range box is checked.
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(d->optItem[static_cast<std::size_t>(c)]->isEnabled());
    d->chkLimit->click();
    // Channel c enables boxes 2c + 2 and 2c + 3 and unit label c + 1. Channel 2 therefore enables
    // boxes 6 and 7 and lblUnit[3].
    d->optItem[2]->click();
    for (int k = 2; k < 8; ++k) EXPECT_EQ(d->txtBuff[static_cast<std::size_t>(k)]->isEnabled(), k >= 6) << k;
    EXPECT_TRUE(d->lblUnit[3]->isEnabled());
    EXPECT_FALSE(d->lblUnit[1]->isEnabled());
    EXPECT_EQ(d->txtBuff[2]->palette().color(QPalette::Base), grey);
    d->optItem[0]->click();
    EXPECT_TRUE(d->txtBuff[2]->isEnabled());
    EXPECT_FALSE(d->txtBuff[6]->isEnabled());
    // Unchecking the range disables every range box and channel choice, whichever channel was
    // chosen.
    d->chkLimit->click();
    for (int k = 2; k < 8; ++k) EXPECT_FALSE(d->txtBuff[static_cast<std::size_t>(k)]->isEnabled()) << k;
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(d->optItem[static_cast<std::size_t>(c)]->isEnabled());
}

TEST_F(DlgTextviewTest, ApplyConvertsWithTheKeepRulesAndStoresTheOptions) {
    AddSample("S1.dat", 100);
    AddSample("S2.dat", 30);
    auto d = Open();
    // Every tenth point whose load lies within 20 .. 60.
    d->optKind[1]->click();
    TypeOver(d->txtBuff[1], "10");
    d->chkLimit->click();
    d->optItem[2]->click();
    TypeOver(d->txtBuff[6], "20");
    TypeOver(d->txtBuff[7], "60");
    d->cmdOk->click();
    EXPECT_EQ(Loads(*d), (std::vector<std::string>{"20.0", "30.0", "40.0", "50.0", "60.0"}));
    // Row 1 holds point 30 but is numbered 2, so Number counts rows rather than points.
    EXPECT_EQ(S(d->Rows().CellText(1, 0)), "2");  // numbered by row
    EXPECT_EQ(S(d->Rows().CellText(1, 1)), "0.30");  // time 0.303 in 2 decimals
    // After a conversion the progress bar is hidden again and no override cursor is left behind.
    EXPECT_TRUE(d->prbDataRead->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // By time: a row every 0.05 s from the origin on; the range off.
    d->optKind[0]->click();
    TypeOver(d->txtBuff[0], "0.05");
    d->chkLimit->click();
    d->cmdOk->click();
    EXPECT_EQ(Loads(*d).size(), 19u);  // points 5, 10, … 95
    EXPECT_EQ(Loads(*d).front(), "5.0");

    // Another sample chosen: the count follows it, the rows do not.
    d->cboFilename->setCurrentIndex(1);
    emit d->cboFilename->activated(1);
    EXPECT_EQ(S(d->lblTotal->text()), "29");
    EXPECT_EQ(Loads(*d).size(), 19u);
    // The 30 points of S2 give rows for points 5, 10, 15, 20 and 25.
    d->cmdOk->click();
    EXPECT_EQ(Loads(*d).size(), 5u);  // points 5, 10, … 25 of S2

    // The options reached the settings file.
    tSettings().TextExport = {};
    LoadSettings(dir.path());
    EXPECT_EQ(tSettings().TextExport.Sampling, 0);
    EXPECT_EQ(tSettings().TextExport.Interval, 0.05);
    EXPECT_EQ(tSettings().TextExport.Step, 10);
    EXPECT_EQ(tSettings().TextExport.RangeOn, 0);
    EXPECT_EQ(tSettings().TextExport.RangeChannel, 2);
    EXPECT_EQ(tSettings().TextExport.Range[4], 20);  // the load's minimum and maximum
    EXPECT_EQ(tSettings().TextExport.Range[5], 60);
}

TEST_F(DlgTextviewTest, TabLeavesTheRowsAndTheArrowsMoveInThem) {
    AddSample("S1.dat", 20);
    auto d = Open();
    d->cmdOk->click();
    ASSERT_GT(d->Rows().rowCount(), 2);
    // The grid needs focus and a current cell before the arrow keys can move in it.
    d->grdTextView->setFocus(Qt::TabFocusReason);
    d->grdTextView->setCurrentIndex(d->Rows().index(0, 0));
    QTest::keyClick(d->grdTextView, Qt::Key_Down);
    EXPECT_EQ(d->grdTextView->currentIndex().row(), 1);
    // Tab must hand focus to the next widget instead of moving between cells, and it keeps the
    // current row.
    QTest::keyClick(d->grdTextView, Qt::Key_Tab);
    EXPECT_FALSE(d->grdTextView->hasFocus());
    EXPECT_EQ(d->grdTextView->currentIndex().row(), 1);
    // Backtab from whichever widget Tab reached brings focus back to the grid, so the grid
    // precedes it in the focus chain.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(d->grdTextView->hasFocus());
    QTest::keyClick(d->grdTextView, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(d->grdTextView->hasFocus());
    EXPECT_EQ(d->grdTextView->currentIndex().row(), 1);
}

TEST_F(DlgTextviewTest, WithNoColumnTheGridKeepsItsHeaderAndShowsNoText) {
    AddSample("S1.dat", 12);
    auto d = Open();
    d->cmdOk->click();
    ASSERT_EQ(d->Rows().columnCount(), 6);
    // All column boxes are unchecked. The step of 2 over 12 points still yields six rows.
    for (QCheckBox* c : d->chkItem) c->setChecked(false);
    TypeOver(d->txtBuff[1], "2");
    d->cmdOk->click();
    // The six headers of the previous conversion stay, but their cells are empty.
    EXPECT_EQ(d->Rows().columnCount(), 6);
    EXPECT_EQ(S(d->Rows().headerData(5, Qt::Horizontal).toString()), "Strength\nkgf/mm^2");
    EXPECT_EQ(d->Rows().rowCount(), 6);
    EXPECT_EQ(S(d->Rows().CellText(0, 3)), "");
}

TEST_F(DlgTextviewTest, WithoutASampleApplyTellsTheOperator) {
    auto d = Open();
    d->cmdOk->click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The trailing spaces are part of the expected text.
    EXPECT_EQ(prompts.shown[0].text, "Open File     ");
    EXPECT_EQ(prompts.shown[0].title, "FILE");
}

TEST_F(DlgTextviewTest, InputBoxes) {
    auto d = Open();
    d->optKind[1]->click();
    QLineEdit* step = d->txtBuff[1];
    step->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(step->hasFocus());
    // Ctrl+A selects the whole text so the typed digits replace it.
    QTest::keyClick(step, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(step, "3.5");
    QTest::keyClick(step, Qt::Key_Return);
    // The step box rounds 3.5 to 4.
    EXPECT_EQ(S(step->text()), "4");
    EXPECT_TRUE(d->isVisible());  // Enter commits the box, not the dialog
    // 70000 exceeds the int16 step and is clamped to 32767.
    QTest::keyClicks(step, "70000");
    QTest::keyClick(step, Qt::Key_Enter);
    EXPECT_EQ(S(step->text()), "32767");
    QTest::keyClick(step, Qt::Key_Escape);
    // Escape restores the text the box had when it gained focus, not the value committed by Enter.
    EXPECT_EQ(S(step->text()), "1");  // the text it had on focus
    EXPECT_TRUE(d->isVisible());

    // The arrows move through the enabled boxes, wrapping.
    d->chkLimit->click();
    d->optItem[1]->click();
    step->setFocus();
    QApplication::processEvents();
    QTest::keyClick(step, Qt::Key_Down);
    EXPECT_TRUE(d->txtBuff[4]->hasFocus());
    QTest::keyClicks(d->txtBuff[4], "1.23456");
    // Leaving the box re-formats it to its channel's decimals, so 1.23456 becomes 1.23.
    QTest::keyClick(d->txtBuff[4], Qt::Key_Down);  // leaving re-formats
    EXPECT_EQ(S(d->txtBuff[4]->text()), "1.23");
    EXPECT_TRUE(d->txtBuff[5]->hasFocus());
    // Down from the last enabled box wraps to the first, and Up from the first wraps to the last.
    QTest::keyClick(d->txtBuff[5], Qt::Key_Down);
    EXPECT_TRUE(step->hasFocus());
    QTest::keyClick(step, Qt::Key_Up);
    EXPECT_TRUE(d->txtBuff[5]->hasFocus());
}

// A stored step below 1 (the settings file may hold one) is shown as it is;
// Enter in its box or leaving it does not make it 1, and Apply keeps it.
TEST_F(DlgTextviewTest, AStoredStepBelowOneStaysWhenItsBoxIsPassed) {
    AddSample("S1.dat", 12);
    // Both 0 and a negative step are tried, since each is below 1.
    for (const std::int16_t stored : {std::int16_t{0}, std::int16_t{-3}}) {
        SCOPED_TRACE(stored);
        tSettings().TextExport.Sampling = 1;
        tSettings().TextExport.Step = stored;
        auto d = Open();
        QLineEdit* step = d->txtBuff[1];
        const std::string text = std::to_string(stored);
        EXPECT_EQ(S(step->text()), text);
        step->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(step->hasFocus());
        QTest::keyClick(step, Qt::Key_Return);
        EXPECT_EQ(S(step->text()), text);
        QTest::keyClick(step, Qt::Key_Tab);
        EXPECT_FALSE(step->hasFocus());
        EXPECT_EQ(S(step->text()), text);
        d->cmdOk->click();
        EXPECT_EQ(tSettings().TextExport.Step, stored);
        // Twelve points give 11 rows, exactly what a step of 1 gives.
        EXPECT_EQ(d->Rows().rowCount(), 11);  // every usable point, as a step of 1 keeps
        tSettings().TextExport = {};
        LoadSettings(dir.path());
        EXPECT_EQ(tSettings().TextExport.Step, stored);
    }
}

// The text a box shows, typed in any spelling of it, is the value typed:
// an interval stored as 0.005 (shown as "0.01") becomes 0.01.
TEST_F(DlgTextviewTest, TheShownTextTypedIsTheValueTyped) {
    AddSample("S1.dat", 12);
    // Each spelling equals the shown "0.01" in value, and each must replace the stored 0.005
    // instead of being taken as unchanged.
    for (const char* typed : {"0.01", "0.010", ".01"}) {
        SCOPED_TRACE(typed);
        tSettings().TextExport.Sampling = 0;
        tSettings().TextExport.Interval = 0.005;
        auto d = Open();
        QLineEdit* interval = d->txtBuff[0];
        ASSERT_EQ(S(interval->text()), "0.01");
        interval->setFocus();
        QApplication::processEvents();
        TypeOver(interval, typed);
        QTest::keyClick(interval, Qt::Key_Tab);
        EXPECT_EQ(S(interval->text()), "0.01");
        d->cmdOk->click();
        EXPECT_EQ(tSettings().TextExport.Interval, 0.01);
    }
}

TEST_F(DlgTextviewTest, FileKindIsWrittenAtOnceOtherOptionsOnlyByApply) {
    auto d = Open();
    // Clicking a file kind writes it to the settings file at once. The typed step of 7 is lost by
    // reject, so the reloaded Step is the default of 1.
    d->optTxtCsv[1]->click();
    TypeOver(d->txtBuff[1], "7");
    d->reject();
    tSettings().TextExport = {};
    LoadSettings(dir.path());
    EXPECT_EQ(tSettings().TextExport.FileKind, 1);
    EXPECT_EQ(tSettings().TextExport.Step, 1);
}

TEST_F(DlgTextviewTest, ASaveThatCannotBeWrittenGivesTheMessageAndNoFile) {
    AddSample("S1.dat", 40);
    tSettings().TextExport.FileKind = 1;
    auto d = Open();
    // ReadOnlyFolder makes the folder unwritable for the length of the test.
    ReadOnlyFolder locked(dir.path() / "locked");
    const std::string path = (locked.path() / "S1.csv").string();
    // The scripted save dialog answers with a path inside the locked folder.
    prompts.dialogs = {ScriptedPrompts::Choose(path)};
    d->cmdSave->click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The message joins the fixed text, the path and the system's reason with CRLF.
    EXPECT_EQ(prompts.shown[0].text, "Cannot save the file.\r\n" + path + "\r\nPermission denied");
    EXPECT_EQ(prompts.shown[0].title, "FILE SAVE");
    EXPECT_TRUE(fs::is_empty(locked.path()));
    // The save converted first, as Apply would.
    EXPECT_EQ(d->Rows().rowCount(), 39);
    EXPECT_TRUE(d->prbDataRead->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DlgTextviewTest, AMillionRowsStayInOneView) {
    // 1,000,001 points give exactly 1,000,000 rows at the default step.
    AddSample("big.dat", 1'000'001);
    auto d = Open();
    const auto widgets = d->findChildren<QWidget*>().size();
    d->cmdOk->click();
    ASSERT_EQ(d->Rows().rowCount(), 1'000'000);
    // An unchanged widget count shows the rows live in the model and not in per-cell widgets.
    EXPECT_EQ(d->findChildren<QWidget*>().size(), widgets);  // no widget per row or cell
    // vsbCnt is the dialog's own row scroll bar. Its maximum must bring the last row fully into
    // the viewport.
    d->vsbCnt->setValue(d->vsbCnt->maximum());
    QApplication::processEvents();
    const QRect last = d->grdTextView->visualRect(d->Rows().index(999'999, 0));
    EXPECT_TRUE(d->grdTextView->viewport()->rect().contains(last));
    EXPECT_EQ(S(d->Rows().CellText(999'999, 0)), "1000000");
}

TEST_F(DlgTextviewTest, TheRowsScrollBarShowsOnlyWhereTheRowsDoNotAllFit) {
    // Samples of so few points that every row fits, and of a thousand.
    const struct {
        int points;
        bool bar;
    } cases[] = {{4, false}, {1001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        LoadedSamples().Clear();
        AddSample("s.dat", c.points);
        auto d = Open();
        d->show();
        d->cmdOk->click();
        QApplication::processEvents();
        EXPECT_EQ(d->vsbCnt->isVisible(), c.bar);
    }
}

// Not a fixture test, so it builds and later clears its own samples and language.
TEST(Screenshots, TextViewInEnglishAndKorean) {
    const QString shots = qEnvironmentVariable("QIREL_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    TempDir dir;
    ScriptedPrompts prompts;
    LoadedSamples().Clear();
    SetSettingsDefaults(dir.path());
    tSettings().Units = {1, 0, 5, 0, 0, 1};
    for (const char* name : {"Noname_001.dat", "Noname_002.dat"}) {
        const int slot = LoadedSamples().Add((dir.path() / name).string());
        LoadedSample& s = LoadedSamples()[slot];
        for (int i = 0; i < 2000; ++i) {
            const double x = 0.01 * i;
            // Load 300x/(1 + 0.05x²) rises to a peak near x = 4.47, where load is about 670.8 and
            // strength about 33.5, and then falls.
            s.Curve.Shown.push_back({300 * x / (1 + 0.05 * x * x), x, 15 * x / (1 + 0.05 * x * x), 2 * x, 0.05 * i});
        }
        s.Curve.Count = 2000;
    }
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        SetLanguageUnitNames();
        dlgTextview d(prompts, dir.path());
        d.show();
        QApplication::setActiveWindow(&d);
        TypeOver(d.txtBuff[1], "10");
        d.cmdOk->click();
        QApplication::processEvents();
        // Gives pending layout and paint events time to run before grab renders the dialog.
        QTest::qWait(200);
        // Language 0 is saved as "ko" and language 1 as "en".
        const QString name = QStringLiteral("/dlgTextview_") + (language == 0 ? "ko" : "en") + ".png";
        EXPECT_TRUE(d.grab().save(shots + name));
    }
    // Restores the shared sample list and the English language, since no TearDown runs here.
    LoadedSamples().Clear();
    tSettings().Language = 1;
}

}  // namespace
}  // namespace qirel
