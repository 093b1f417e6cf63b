// The break detection dialog, offscreen: what it shows for the kind's
// settings, its captions and pictures by language, the check boxes' rule, the
// boxes' keys, OK writing "SetCh.cfg" and Cancel keeping everything.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/settings.h"
#include "core/settings_defaults.h"
#include "machine/ui/dlg_break.h"
#include "support/screenshots.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

class DlgBreakTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        // Index 1 of every per-kind array below is the kind under test, and the title check
        // expects "(Compression)" for it; the values are chosen so each box shows a different
        // text.
        tSettings().TestKind = 1;
        tSettings().Language = 1;
        tSettings().Units.Load = 1;  // kgf
        auto& b = tSettings().Break;
        b.LoadOn[1] = 1;
        b.LoadDrop[1] = 50;
        // DropRatio is stored as a fraction and shown as a percent, so 0.25 appears as "25.00" in
        // box 1.
        b.DropRatio[1] = 0.25;
        b.ArmLoad[1] = 12.5;
        // With DispOn at 0 the displacement box starts disabled, which the grey-colour check and
        // the Up/Down wrapping in BoxKeys rely on.
        b.DispOn[1] = 0;
        b.DispJump[1] = 1.5;
        tSettings().Graph[1].Decimals[0] = 2;
        tSettings().Graph[1].Decimals[1] = 3;
        // Saving here gives the OK and Cancel tests a file on disk to reload and compare against.
        ASSERT_TRUE(SaveSettings(dir.path()));
    }
    // tSettings() is shared state, so resetting it keeps one test's edits from leaking into the
    // next.
    void TearDown() override { tSettings() = SettingsRecord{}; }

    // Focus comes first so the box records its text on focus-in, which Esc later restores;
    // selectAll makes keyClicks replace the text rather than append to it.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    TempDir dir;
};

TEST_F(DlgBreakTest, ShowsTheKindsSettings) {
    dlgBreak d(dir.path());
    d.show();
    EXPECT_EQ(d.windowTitle(), "BREAK POINT SETUP (Compression)");
    EXPECT_EQ(d.fraLoad->title(), "Load Detect");
    EXPECT_EQ(d.fraDisp->title(), "Disp Detect");
    EXPECT_EQ(d.chkBrk[0]->text(), "Load Check");
    EXPECT_EQ(d.cmdOk->text(), "Ok");
    const QStringList boxes{d.txtBrk[0]->text(), d.txtBrk[1]->text(), d.txtBrk[2]->text(), d.txtBrk[3]->text()};
    // The load-side boxes show two decimals and the displacement box three, matching the Decimals
    // values set in SetUp.
    EXPECT_EQ(boxes, (QStringList{"50.00", "25.00", "12.50", "1.500"}));
    EXPECT_EQ(d.lblUnit[0]->text(), "kgf");
    EXPECT_EQ(d.lblUnit[1]->text(), "%");
    EXPECT_EQ(d.lblUnit[3]->text(), "mm");
    EXPECT_TRUE(d.chkBrk[0]->isChecked());
    EXPECT_FALSE(d.chkBrk[1]->isChecked());
    // The displacement box is off and grey; the English pictures are shown.
    EXPECT_TRUE(d.txtBrk[0]->isEnabled());
    EXPECT_FALSE(d.txtBrk[3]->isEnabled());
    // The disabled colour is compared as an exact RGB value, so changing that colour breaks this
    // check and the one at the end of the test.
    EXPECT_EQ(d.txtBrk[3]->palette().color(QPalette::Base), QColor(224, 224, 224));
    EXPECT_FALSE(d.imgInfo[0]->isVisible());
    EXPECT_TRUE(d.imgInfo[2]->isVisible());
    EXPECT_TRUE(d.imgInfo[3]->isVisible());

    // The check boxes switch their boxes.
    d.chkBrk[0]->setChecked(false);
    // Unchecking the load check disables all three load boxes 0 to 2, while box 3 follows
    // chkBrk[1] alone.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(d.txtBrk[static_cast<std::size_t>(i)]->isEnabled()) << i;
    d.chkBrk[1]->setChecked(true);
    EXPECT_TRUE(d.txtBrk[3]->isEnabled());
    EXPECT_NE(d.txtBrk[3]->palette().color(QPalette::Base), QColor(224, 224, 224));
}

TEST_F(DlgBreakTest, KoreanCaptionsAndPictures) {
    tSettings().Language = 0;
    dlgBreak d(dir.path());
    d.show();
    // Comparing through toStdString checks the UTF-8 bytes against the source literal.
    EXPECT_EQ(d.windowTitle().toStdString(), "파단점 검출설정 (압축시험)");
    EXPECT_EQ(d.chkBrk[1]->text().toStdString(), "변위검사");
    EXPECT_EQ(d.cmdCancel->text().toStdString(), "취소");
    EXPECT_TRUE(d.imgInfo[0]->isVisible());
    EXPECT_TRUE(d.imgInfo[1]->isVisible());
    EXPECT_FALSE(d.imgInfo[2]->isVisible());
}

TEST_F(DlgBreakTest, Screenshots) {
    const QString shots = ScreenshotDir();
    if (shots.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    // Each language gets its own dialog, built after the language is set; qWait lets the window
    // paint before it is saved.
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        dlgBreak d(dir.path());
        d.show();
        QTest::qWait(100);
        Save(&d, shots, language == 0 ? "dlg-break-korean" : "dlg-break-english");
    }
}

TEST_F(DlgBreakTest, PercentBoxAndOkWriteTheSettingsFile) {
    dlgBreak d(dir.path());
    d.show();
    // After Return the percent box is reformatted, and on OK "15" is stored as the fraction 0.15.
    Type(d.txtBrk[1], "15");
    QTest::keyClick(d.txtBrk[1], Qt::Key_Return);
    EXPECT_EQ(d.txtBrk[1]->text(), "15.00");
    // Any number is taken: 0 and negative ones too; text without a number is 0.
    Type(d.txtBrk[0], "-3");
    Type(d.txtBrk[2], "abc");
    d.chkBrk[1]->setChecked(true);
    Type(d.txtBrk[3], "0");
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Clearing the record before reloading shows that the values come from the file, not from
    // memory.
    tSettings() = SettingsRecord{};
    ASSERT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
    const auto& b = tSettings().Break;
    EXPECT_DOUBLE_EQ(b.DropRatio[1], 0.15);
    EXPECT_EQ(b.LoadDrop[1], -3);
    // "abc" has no leading number, so it is stored as 0.
    EXPECT_EQ(b.ArmLoad[1], 0);
    EXPECT_EQ(b.DispJump[1], 0);
    EXPECT_EQ(b.LoadOn[1], 1);
    EXPECT_EQ(b.DispOn[1], 1);
    // The other kinds keep theirs.
    EXPECT_EQ(b.DropRatio[0], 0.2);
}

TEST_F(DlgBreakTest, CancelAfterEditsKeepsTheSettings) {
    const SettingsRecord before = tSettings();
    {
        dlgBreak d(dir.path());
        d.show();
        Type(d.txtBrk[1], "99");
        QTest::keyClick(d.txtBrk[1], Qt::Key_Return);
        d.chkBrk[0]->setChecked(false);
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(tSettings().Break.DropRatio, before.Break.DropRatio);
    EXPECT_EQ(tSettings().Break.LoadOn, before.Break.LoadOn);
    tSettings() = SettingsRecord{};
    ASSERT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
    EXPECT_EQ(tSettings().Break.DropRatio[1], 0.25);
}

TEST_F(DlgBreakTest, BoxKeys) {
    dlgBreak d(dir.path());
    d.show();
    // Making the dialog the active window lets key presses move focus in the offscreen run.
    QApplication::setActiveWindow(&d);
    // Esc puts back the text the box had when it took the focus.
    Type(d.txtBrk[0], "77");
    QTest::keyClick(d.txtBrk[0], Qt::Key_Escape);
    EXPECT_EQ(d.txtBrk[0]->text(), "50.00");
    EXPECT_TRUE(d.isVisible());
    // Up and Down wrap over the enabled boxes (box 3 is off).
    d.txtBrk[0]->setFocus();
    // Up from box 0 wraps to the last enabled box; box 3 is skipped while disabled, so focus lands
    // on box 2.
    QTest::keyClick(d.txtBrk[0], Qt::Key_Up);
    EXPECT_TRUE(d.txtBrk[2]->hasFocus());
    QTest::keyClick(d.txtBrk[2], Qt::Key_Down);
    EXPECT_TRUE(d.txtBrk[0]->hasFocus());
    d.chkBrk[1]->setChecked(true);
    // Once chkBrk[1] enables box 3, the same Up press from box 0 lands on box 3 instead.
    QTest::keyClick(d.txtBrk[0], Qt::Key_Up);
    EXPECT_TRUE(d.txtBrk[3]->hasFocus());
    // Leaving a box writes its leading number in its format.
    Type(d.txtBrk[3], "2.5mm");
    d.txtBrk[0]->setFocus();
    EXPECT_EQ(d.txtBrk[3]->text(), "2.500");
}

}  // namespace
}  // namespace qirel
