// The limit dialog, offscreen: what it shows for the kind and the load range
// in force, its captions by language, the boxes' keys, OK writing only the
// limits of that range into "SetCh.cfg", and Cancel keeping everything.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/calibration_records.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "machine/ui/dlg_limit.h"
#include "support/screenshots.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

// Each test starts from a settings file written by SetUp into a fresh temporary folder, holding
// kind 1, English, kgf and known limits; TearDown puts the global records back to their defaults
// so no test sees another's changes.
class DlgLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        SetCalibrationDefaults();
        tSettings().TestKind = 1;
        tSettings().Language = 1;
        tSettings().Units.Load = 1;  // kgf
        // Load boxes take Decimals[0] (2 places, "3.00") and displacement boxes Decimals[1] (3
        // places, "10.000").
        tSettings().Graph[1].Decimals[0] = 2;
        tSettings().Graph[1].Decimals[1] = 3;
        LimitSetup& l = tSettings().Limit[1];
        l.LoadMax = {1, 2, 3, 4};
        l.LoadMin = {-1, -2, -3, -4};
        l.DispMax = 10;
        l.DispMin = -5;
        l.Enable = {1, 0, 0, 5};  // a flag written elsewhere: shown ticked
        // The load limits are arrays indexed by load range, so range 2 picks LoadMax[2] = 3 and
        // LoadMin[2] = -3 for the two load boxes.
        tRangeOutput().LoadRange = 2;
        // Saving here lets later tests clear the in-memory record and reload, so they check what
        // reached the file.
        ASSERT_TRUE(SaveSettings(dir.path()));
    }
    void TearDown() override {
        tSettings() = SettingsRecord{};
        SetCalibrationDefaults();
    }

    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        // Selecting all first makes the typed keys replace the box's text instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Order is +load, -load, +disp, -disp, matching the check boxes' captions.
    static QStringList Boxes(const dlgLimit& d) {
        QStringList s;
        for (QLineEdit* b : d.txtLimit) s << b->text();
        return s;
    }

    TempDir dir;
};

TEST_F(DlgLimitTest, ShowsTheLimitsOfTheKindAndTheRangeInForce) {
    dlgLimit d(dir.path());
    d.show();
    EXPECT_EQ(d.windowTitle(), "Limit Setting (Compression)");
    EXPECT_EQ(d.cmdOk->text(), "Ok");
    EXPECT_EQ(d.cmdCancel->text(), "Cancel");
    EXPECT_EQ(Boxes(d), (QStringList{"3.00", "-3.00", "10.000", "-5.000"}));
    EXPECT_EQ(d.lblLoadUnit[0]->text(), "kgf");
    EXPECT_EQ(d.lblLoadUnit[1]->text(), "kgf");
    EXPECT_EQ(d.lblDispUnit[0]->text(), "mm");
    EXPECT_EQ(d.chkLimit[0]->text(), "+Load Limit:");
    EXPECT_EQ(d.chkLimit[3]->text(), "-Disp Limit:");
    // Enable {1, 0, 0, 5}: any nonzero flag shows ticked, so the 5 does too.
    const std::vector<bool> ticked = {true, false, false, true};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.chkLimit[i]->isChecked(), ticked[i]) << i;
        // The check boxes do not switch the boxes.
        EXPECT_TRUE(d.txtLimit[i]->isEnabled()) << i;
    }
    // The tool tips stay Korean even with Language 1, where the captions are English.
    EXPECT_EQ(d.txtLimit[0]->toolTip().toStdString(), "최대 하중값");
    EXPECT_EQ(d.chkLimit[2]->toolTip().toStdString(), "시험 중에만 사용합니다.");
    EXPECT_EQ(d.txtLimit[0]->alignment() & Qt::AlignRight, Qt::AlignRight);
}

TEST_F(DlgLimitTest, CaptionsByLanguage) {
    tSettings().Language = 0;
    {
        dlgLimit d(dir.path());
        EXPECT_EQ(d.windowTitle().toStdString(), "Limit 설정 (압축시험)");
        EXPECT_EQ(d.cmdOk->text().toStdString(), "확인");
        EXPECT_EQ(d.chkLimit[1]->text(), "-Load Limit:");
    }
    tSettings().Language = 2;
    dlgLimit d(dir.path());
    EXPECT_EQ(d.windowTitle().toStdString(), "LIMIT 설정");
    EXPECT_EQ(d.cmdCancel->text().toStdString(), "취소");
}

TEST_F(DlgLimitTest, OkStoresOnlyTheRangeInForceAndWritesTheSettingsFile) {
    dlgLimit d(dir.path());
    d.show();
    // "7.5" then Return is rewritten to two places, "7.50", and later stored as LoadMax[2] = 7.5
    // while places 0, 1 and 3 keep 1, 2 and 4.
    Type(d.txtLimit[0], "7.5");
    QTest::keyClick(d.txtLimit[0], Qt::Key_Return);
    EXPECT_EQ(d.txtLimit[0]->text(), "7.50");
    // A minimum above the maximum, and text without a number (0), are taken.
    Type(d.txtLimit[1], "9");
    Type(d.txtLimit[2], "abc");
    // Only the leading number is read, so "-0.25mm" stores -0.25 and "abc" stores 0.
    Type(d.txtLimit[3], "-0.25mm");
    d.chkLimit[1]->setChecked(true);
    d.chkLimit[0]->setChecked(false);
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Clearing the record makes every following check depend on the file OK wrote.
    tSettings() = SettingsRecord{};
    ASSERT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
    const LimitSetup& l = tSettings().Limit[1];
    EXPECT_EQ(l.LoadMax, (std::array<double, 4>{1, 2, 7.5, 4}));
    EXPECT_EQ(l.LoadMin, (std::array<double, 4>{-1, -2, 9, -4}));
    EXPECT_EQ(l.DispMax, 0);
    EXPECT_EQ(l.DispMin, -0.25);
    EXPECT_EQ(l.Enable, (std::array<std::int16_t, 4>{0, 1, 0, 5})) << "a box left as it was keeps its flag";
    // The other kinds keep theirs.
    EXPECT_EQ(tSettings().Limit[0].Enable, (std::array<std::int16_t, 4>{}));
}

TEST_F(DlgLimitTest, ALoadRangeOutsideItsPlacesShowsAndStoresNoLoadLimit) {
    // Range 9 is past the four places: the load boxes show 0.00 and OK leaves LoadMax alone, yet
    // the displacement limit typed still goes in.
    tRangeOutput().LoadRange = 9;  // only a damaged calibration file holds one
    dlgLimit d(dir.path());
    d.show();
    EXPECT_EQ(Boxes(d), (QStringList{"0.00", "0.00", "10.000", "-5.000"}));
    Type(d.txtLimit[0], "5");
    Type(d.txtLimit[3], "-1");
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    const LimitSetup& l = tSettings().Limit[1];
    EXPECT_EQ(l.LoadMax, (std::array<double, 4>{1, 2, 3, 4}));
    EXPECT_EQ(l.DispMin, -1);
}

// Cancel after editing a box and ticking a check box: neither the record in memory nor the file
// may change.
TEST_F(DlgLimitTest, CancelKeepsTheSettings) {
    const SettingsRecord before = tSettings();
    {
        dlgLimit d(dir.path());
        d.show();
        Type(d.txtLimit[0], "99");
        QTest::keyClick(d.txtLimit[0], Qt::Key_Return);
        d.chkLimit[2]->setChecked(true);
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(tSettings().Limit[1].LoadMax, before.Limit[1].LoadMax);
    EXPECT_EQ(tSettings().Limit[1].Enable, before.Limit[1].Enable);
    // Reload from disk to show the file still holds LoadMax[2] = 3, not the 99 typed.
    tSettings() = SettingsRecord{};
    ASSERT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
    EXPECT_EQ(tSettings().Limit[1].LoadMax[2], 3);
}

TEST_F(DlgLimitTest, BoxKeys) {
    dlgLimit d(dir.path());
    d.show();
    // The dialog must be the active window for the focus moves that hasFocus checks below.
    QApplication::setActiveWindow(&d);
    // Esc puts back the text the box had when it took the focus.
    Type(d.txtLimit[1], "77");
    QTest::keyClick(d.txtLimit[1], Qt::Key_Escape);
    EXPECT_EQ(d.txtLimit[1]->text(), "-3.00");
    EXPECT_TRUE(d.isVisible());
    // Enter writes the box in its format and keeps that as its old text.
    Type(d.txtLimit[2], "4");
    QTest::keyClick(d.txtLimit[2], Qt::Key_Enter);
    // After Enter the box holds "4.000"; the extra "8" makes "4.0008", and Esc goes back to
    // "4.000", the text Enter kept.
    QTest::keyClicks(d.txtLimit[2], "8");
    QTest::keyClick(d.txtLimit[2], Qt::Key_Escape);
    EXPECT_EQ(d.txtLimit[2]->text(), "4.000");
    // Up from the first box goes to the last, Down from the last to the first.
    d.txtLimit[0]->setFocus();
    // Wrapping both ways: Up from box 0 lands on box 3, Down from box 3 on box 0, then Down moves
    // normally to box 1.
    QTest::keyClick(d.txtLimit[0], Qt::Key_Up);
    EXPECT_TRUE(d.txtLimit[3]->hasFocus());
    QTest::keyClick(d.txtLimit[3], Qt::Key_Down);
    EXPECT_TRUE(d.txtLimit[0]->hasFocus());
    QTest::keyClick(d.txtLimit[0], Qt::Key_Down);
    EXPECT_TRUE(d.txtLimit[1]->hasFocus());
}

TEST_F(DlgLimitTest, Screenshots) {
    const QString shots = ScreenshotDir();
    // Without a folder named in the environment there is nowhere to save, so the test is skipped.
    if (shots.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        dlgLimit d(dir.path());
        d.show();
        // The short wait lets the shown dialog paint before it is captured.
        QTest::qWait(100);
        Save(&d, shots, language == 0 ? "dlg-limit-korean" : "dlg-limit-english");
    }
}

}  // namespace
}  // namespace qirel
