// The result view and spec setup dialog and the result item names dialog, as
// an operator uses them (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "analysis/ui/frm_spec.h"
#include "analysis/ui/frm_spec_name.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/result_items.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "support/dialog_typing.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

// SetUp saves the settings, clears loaded samples, applies defaults in English and lays out the
// grid. TearDown restores only the settings.
class ResultDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = tSettings();
        LoadedSamples().Clear();
        SetSettingsDefaults(dir.path());
        tSettings().Language = 1;
        BuildResultGrid(lot);
    }
    void TearDown() override { tSettings() = saved_; }

    // Empty until a dialog or the test saves the settings file.
    std::optional<Bytes> File() const { return ReadWholeFile(dir.path() / kSettingsFileName); }

    TempDir dir;
    ScriptedPrompts prompts;
    // The results whose grid an Adapt lays out again.
    LotResults lot;

private:
    SettingsRecord saved_;
};

// ---------------------------------------------------------------------------
// frmSpec

TEST_F(ResultDialogs, SpecSetupOpensWithTheChoiceOfTheKindInUse) {
    // With the default test kind, items 4, 5, 7, 9, 12, 14 and 20 are ticked, item i is in order
    // i+1, and each item has a pair of spec boxes, 2*i and 2*i+1.
    FrmSpec d(dir.path(), prompts, lot);
    EXPECT_EQ(d.windowTitle(), "Result View & Spec setup [Tension]");
    for (int i = 0; i < kSetupItems; ++i) {
        const bool shown = i == 4 || i == 5 || i == 7 || i == 9 || i == 12 || i == 14 || i == 20;
        EXPECT_EQ(d.chkSpec[i]->isChecked(), shown) << i;
        EXPECT_EQ(d.chkSpec[i]->text().toStdString(), GetItemTitle(i));
        EXPECT_EQ(d.cboSpec[i]->count(), 35);
        EXPECT_EQ(d.cboSpec[i]->currentText(), QString::number(i + 1));
        EXPECT_EQ(d.txtBuff[2 * i]->text(), "");
        EXPECT_EQ(d.lblUnit[i]->text().toStdString(), GetItemUnit(i));
    }
    EXPECT_FALSE(d.cmdAdapt->isEnabled());
    EXPECT_EQ(d.lblTitle[2]->text(), "Num.");
    EXPECT_EQ(d.lblMsg->text(), "If overlapped printed items, please select minimum items.");

    tSettings().Language = 0;
    // Kind 3 changes both the kind named in the title and the item titles, such as item 14.
    tSettings().TestKind = 3;
    FrmSpec ko(dir.path(), prompts, lot);
    EXPECT_EQ(ko.windowTitle(), "Spec 및 표시 설정 [굴곡시험(3점)]");
    EXPECT_EQ(ko.chkSpec[14]->text(), "굽힘강도");
    EXPECT_EQ(ko.cmdOk->text(), "확인");
    EXPECT_EQ(ko.cmdAdapt->text(), "적용");
}

TEST_F(ResultDialogs, UntickingEveryItemLeavesTheGridItsCaptionColumnAndChangesOnlyThisKind) {
    tSettings().TestKind = 2;
    // The settings are saved once so there is a file whose bytes can be compared after OK.
    ASSERT_TRUE(SaveSettings(dir.path()));
    const Bytes before = *File();
    BuildResultGrid(lot);
    // Caption column plus the seven items ticked for kind 2.
    ASSERT_EQ(lot.grid.Cols(), 8);
    {
        FrmSpec d(dir.path(), prompts, lot);
        d.show();
        for (QCheckBox* c : d.chkSpec)
            if (c->isChecked()) QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
        for (QCheckBox* c : d.chkSpec) EXPECT_FALSE(c->isChecked());
        EXPECT_TRUE(d.cmdAdapt->isEnabled());
        d.cmdOk->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // With no item ticked, only the caption column is left.
    EXPECT_EQ(lot.grid.Cols(), 1);
    const Bytes after = *File();
    ASSERT_EQ(after.size(), before.size());
    // The file holds the settings record followed by one spec table per kind, so kind 2's table
    // starts after two tables. Any byte that changed outside that table is a failure.
    const std::size_t start = kSettingsRecordBytes + 2 * kSpecTableBytes;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i] && (i < start || i >= start + kSpecTableBytes)) ADD_FAILURE() << "byte " << i;
    for (int i = 0; i < kSetupItems; ++i) EXPECT_EQ(tSettings().Spec[2].Show[static_cast<std::size_t>(i)], 0);
    // The default kind's table keeps its ticks.
    EXPECT_EQ(tSettings().Spec[0].Show[4], 1);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ResultDialogs, SpecSetupCancelAndAnUnchangedOkWriteNothing) {
    const SettingsRecord before = tSettings();
    {
        FrmSpec d(dir.path(), prompts, lot);
        d.chkSpec[0]->click();
        d.cboSpec[1]->setCurrentIndex(0);
        EXPECT_TRUE(d.cmdAdapt->isEnabled());
        d.cmdCancel->click();
    }
    {
        FrmSpec d(dir.path(), prompts, lot);
        // Clicking a disabled button does nothing, so this Adapt stores nothing.
        d.cmdOk->click();  // nothing changed: Adapt is disabled and does nothing
        d.cmdAdapt->click();
    }
    EXPECT_FALSE(File());
    EXPECT_EQ(EncodeSettings(tSettings()), EncodeSettings(before));
}

TEST_F(ResultDialogs, SpecBoxesKeepTheirBytesAndMoveWithTheArrows) {
    FrmSpec d(dir.path(), prompts, lot);
    // Twenty Hangul syllables keep their first fourteen (28 bytes).
    TypeAndLeave(d, d.txtBuff[0], QString::fromUtf8("가나다라마바사아자차카타파하가나다라마바"));
    EXPECT_EQ(d.txtBuff[0]->text(), QString::fromUtf8("가나다라마바사아자차카타파하"));
    EXPECT_TRUE(d.cmdAdapt->isEnabled());

    // Enter trims, Esc restores the text the box had and enables nothing.
    FrmSpec e(dir.path(), prompts, lot);
    Focus(e, e.txtBuff[3]);
    e.txtBuff[3]->insert("  max 9 ");
    QTest::keyClick(e.txtBuff[3], Qt::Key_Return);
    EXPECT_EQ(e.txtBuff[3]->text(), "max 9");
    EXPECT_TRUE(e.txtBuff[3]->hasSelectedText());
    // Adapt is turned off by hand, so the check below shows that neither Esc nor Tab turns it back
    // on.
    e.cmdAdapt->setEnabled(false);
    e.txtBuff[3]->insert("typed");
    QTest::keyClick(e.txtBuff[3], Qt::Key_Escape);
    EXPECT_EQ(e.txtBuff[3]->text(), "max 9");
    EXPECT_TRUE(e.isVisible());  // Esc in a box does not close the dialog
    QTest::keyClick(e.txtBuff[3], Qt::Key_Tab);
    EXPECT_FALSE(e.cmdAdapt->isEnabled());

    struct Case {
        int box;
        Qt::Key key;
        int next;
    } cases[] = {{0, Qt::Key_Up, 68}, {68, Qt::Key_Down, 0}, {0, Qt::Key_Right, 1}, {1, Qt::Key_Left, 0},
                 {5, Qt::Key_Down, 7}};
    for (const Case& c : cases) {
        Focus(e, e.txtBuff[c.box]);
        QTest::keyClick(e.txtBuff[c.box], c.key);
        EXPECT_TRUE(e.txtBuff[c.next]->hasFocus()) << c.box << " " << c.key;
    }

    // Adapt stores the texts, trimmed and padded, for the kind in use.
    d.cmdAdapt->click();
    EXPECT_FALSE(d.cmdAdapt->isEnabled());
    EXPECT_EQ(tSettings().Spec[0].SpecA[0].clean(), "가나다라마바사아자차카타파하");
    EXPECT_EQ(tSettings().Spec[0].SpecA[0].raw().back(), ' ');
}

TEST_F(ResultDialogs, TwoItemsOfOneOrderBothBecomeColumnsLowerItemFirst) {
    FrmSpec d(dir.path(), prompts, lot);
    // Index 4 is order 5, which item 4 already has by default. Item 3 is given order 5 as well, so
    // items 3, 4 and 20 share it and appear in item number order before item 5, which has order 6.
    d.cboSpec[20]->setCurrentIndex(4);  // item 20 takes item 4's place
    d.chkSpec[3]->click();
    d.cboSpec[3]->setCurrentIndex(4);
    d.cmdAdapt->click();
    const std::span<const std::int16_t> items = lot.ShownItems();
    EXPECT_EQ(std::vector<std::int16_t>(items.begin(), items.end()),
              (std::vector<std::int16_t>{3, 4, 20, 5, 7, 9, 12, 14}));
}

// ---------------------------------------------------------------------------
// frmSpecName

TEST_F(ResultDialogs, ItemNamesShowTheKindChosenInTheCurrentLanguage) {
    tSettings().Language = 0;
    {
        FrmSpecName d(dir.path(), prompts, lot);
        EXPECT_EQ(d.windowTitle(), "SPEC 명칭설정");
        // The kind chosen at first is the test kind in use. Clicking another kind swaps the names
        // shown, and that alone does not enable Adapt.
        EXPECT_TRUE(d.optKind[0]->isChecked());
        EXPECT_EQ(d.optKind[1]->text(), "압축시험");
        EXPECT_EQ(d.lblItem[8]->text(), "변위:");
        EXPECT_EQ(d.txtBuff[14]->text(), "인장강도");
        d.optKind[1]->click();
        EXPECT_EQ(d.EditKind(), 1);
        EXPECT_EQ(d.txtBuff[14]->text(), "압축강도");
        EXPECT_FALSE(d.cmdAdapt->isEnabled());
    }
    tSettings().Language = 1;
    tSettings().TestKind = 1;
    FrmSpecName d(dir.path(), prompts, lot);
    EXPECT_EQ(d.windowTitle(), "SPEC. NAME SETUP");
    EXPECT_TRUE(d.optKind[1]->isChecked());
    EXPECT_EQ(d.txtBuff[14]->text(), "Max Strength");
    d.optKind[0]->click();
    // In English, item 14 has the same name for kinds 0 and 1, so the switch leaves the text as it
    // was.
    EXPECT_EQ(d.txtBuff[14]->text(), "Max Strength");
    EXPECT_EQ(d.lblItem[24]->text(), "Mudulus:");
}

TEST_F(ResultDialogs, EditsInTwoKindsAreStoredByOneOkAndTheOtherLanguageStays) {
    const SpecNameTable before = tSettings().SpecNames;
    {
        FrmSpecName d(dir.path(), prompts, lot);
        // The kind 0 edit stays pending while kind 1 is shown and edited, and OK stores both.
        TypeAndLeave(d, d.txtBuff[7], "Yield Load");
        QTest::mouseClick(d.optKind[1], Qt::LeftButton, {}, QPoint(6, d.optKind[1]->height() / 2));
        ASSERT_EQ(d.EditKind(), 1);
        // Name takes item, kind and language, where 1 is English; kind 1's name for item 7 is
        // shown as stored.
        EXPECT_EQ(d.txtBuff[7]->text().toStdString(), before.Name(7, 1, 1));
        TypeAndLeave(d, d.txtBuff[14], "Crush");
        EXPECT_TRUE(d.cmdAdapt->isEnabled());
        d.cmdOk->click();
    }
    EXPECT_EQ(tSettings().SpecNames.Name(7, 0, 1), "Yield Load");
    EXPECT_EQ(tSettings().SpecNames.Name(14, 1, 1), "Crush");
    // Every Korean cell must be unchanged, and so must every English cell except the two that were
    // edited.
    for (int kind = 0; kind < 10; ++kind)
        for (int item = 0; item < 100; ++item) {
            EXPECT_EQ(tSettings().SpecNames.Cell(item, kind, 0), before.Cell(item, kind, 0));
            if ((item == 7 && kind == 0) || (item == 14 && kind == 1)) continue;
            EXPECT_EQ(tSettings().SpecNames.Cell(item, kind, 1), before.Cell(item, kind, 1)) << item << " " << kind;
        }
    // The file holds both, and the grid shows the tension name at once.
    SettingsRecord read;
    ASSERT_TRUE(File());
    ASSERT_TRUE(DecodeSettings(*File(), read));
    EXPECT_EQ(read.SpecNames.Name(7, 0, 1), "Yield Load");
    EXPECT_EQ(read.SpecNames.Name(14, 1, 1), "Crush");
    // The default kind is 0, so the grid shows the new item 7 name at once.
    EXPECT_EQ(lot.grid.Text(0, 3), "Yield Load");
}

TEST_F(ResultDialogs, ItemNamesCancelKeepsEveryNameAndWritesNothing) {
    const SpecNameTable before = tSettings().SpecNames;
    {
        // Edits in two kinds, then Cancel: the name table must come out unchanged.
        FrmSpecName d(dir.path(), prompts, lot);
        TypeAndLeave(d, d.txtBuff[0], "W");
        d.optKind[4]->click();
        TypeAndLeave(d, d.txtBuff[1], "T");
        d.cmdCancel->click();
    }
    EXPECT_TRUE(tSettings().SpecNames.Cells == before.Cells);
    EXPECT_FALSE(File());
}

TEST_F(ResultDialogs, NameBoxesKeepTwentyBytesAndEscRestores) {
    tSettings().Language = 0;
    FrmSpecName d(dir.path(), prompts, lot);
    // The name boxes keep 20 bytes: 15 Hangul syllables are cut to 10, and 25 ASCII letters to 20.
    TypeAndLeave(d, d.txtBuff[2], QString::fromUtf8("가나다라마바사아자차카타파하가"));  // 15 syllables
    EXPECT_EQ(d.txtBuff[2]->text(), QString::fromUtf8("가나다라마바사아자차"));
    TypeAndLeave(d, d.txtBuff[3], QString(25, 'x'));
    EXPECT_EQ(d.txtBuff[3]->text(), QString(20, 'x'));

    FrmSpecName e(dir.path(), prompts, lot);
    Focus(e, e.txtBuff[5]);
    const QString old = e.txtBuff[5]->text();
    e.txtBuff[5]->insert("typed");
    // Escape restores the name that was shown before typing.
    QTest::keyClick(e.txtBuff[5], Qt::Key_Escape);
    EXPECT_EQ(e.txtBuff[5]->text(), old);
    QTest::keyClick(e.txtBuff[5], Qt::Key_Up);
    EXPECT_TRUE(e.txtBuff[4]->hasFocus());
    EXPECT_FALSE(e.cmdAdapt->isEnabled());
    Focus(e, e.txtBuff[0]);
    // Up from the first name box wraps to box 34, the last one.
    QTest::keyClick(e.txtBuff[0], Qt::Key_Up);
    EXPECT_TRUE(e.txtBuff[34]->hasFocus());
}

}  // namespace
