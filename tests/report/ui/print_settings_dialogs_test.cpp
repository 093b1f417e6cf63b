// The print setup and folder settings dialogs as an operator uses them: the
// rules while they are open, OK writing the settings file and Cancel writing
// nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "core/fileio.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "report/ui/dlg_prn_user.h"
#include "report/ui/dlg_surrounding.h"
#include "support/dialog_typing.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// Each test starts from a blank record with the defaults for its own temporary folder, and no
// settings file is written until a test saves one. The record that tSettings() returns is shared
// across tests, so TearDown puts Language back to 1 for the tests that switch it to 0.
struct SettingsDialogTest : ::testing::Test {
    TempDir dir;
    ScriptedPrompts prompts;
    void SetUp() override {
        tSettings() = SettingsRecord{};
        SetSettingsDefaults(dir.path());
    }
    void TearDown() override { tSettings().Language = 1; }
    // This is the settings file's path. The Cancel tests compare its bytes, or check that it
    // exists, to prove that nothing was written.
    fs::path SetCh() const { return dir.path() / kSettingsFileName; }
    // The settings file as a record of its own.
    SettingsRecord Stored() const {
        // The in-memory record is set aside and cleared before loading, so the result holds only
        // what is on disk. The test's own record is restored afterwards, and a missing or
        // unreadable file fails the EXPECT instead of passing silently.
        const SettingsRecord now = tSettings();
        tSettings() = SettingsRecord{};
        EXPECT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
        const SettingsRecord stored = tSettings();
        tSettings() = now;
        return stored;
    }
    std::string P(const std::string& rel) const { return (dir.path() / rel).string(); }
};

// This gives n copies of one syllable. The tests type 60 of them to run past the 99-byte limit and
// expect 49 back.
QString Hangul(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QString::fromUtf8("가");
    return s;
}

// Each control is set or typed, then OK is clicked, and the stored file is checked field by field.
// Leading and trailing blanks are trimmed from the title, and a ticked signature box is stored as
// -1 while the other ticks are stored as 1.
TEST_F(SettingsDialogTest, PrintSetupOkStoresEveryControlAndWritesTheFile) {
    DlgPrnUser d(dir.path(), prompts);
    d.chkPrnUserTitle->setChecked(true);
    TypeAndLeave(d, d.txtBuff[0], "  Tensile report  ");
    // Item 7 of the size list stands for 12, as the TitleSize check below shows.
    d.cboFontSize->setCurrentIndex(7);
    d.optLanguage[0]->setChecked(true);
    d.chkPrnHori->setChecked(true);
    d.chkLotGraph->setChecked(true);
    d.chkDecision->setChecked(true);
    // Box 1 holds the signature count and box 2 holds the first signature title.
    TypeAndLeave(d, d.txtBuff[1], "2");
    TypeAndLeave(d, d.txtBuff[2], QString::fromUtf8("담당"));
    d.chkRstStan->setChecked(false);
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const SettingsRecord s = Stored();
    EXPECT_EQ(s.Print.OwnTitleOn, 1);
    EXPECT_EQ(s.Print.OwnTitle.clean(), "Tensile report");
    EXPECT_EQ(s.Print.TitleSize[0], 12);
    EXPECT_EQ(s.Language, 0);
    EXPECT_EQ(s.Print.Landscape, 1);
    EXPECT_EQ(s.Print.DivisionGraph, 1);
    EXPECT_EQ(s.Print.ApprovalOn, -1);
    EXPECT_EQ(s.Print.ApprovalCount, 2);
    EXPECT_EQ(s.Print.ApprovalTitle[0].clean(), "담당");
    // Unticking the standard deviation row clears only StdDev; Average keeps its value of 1.
    EXPECT_EQ(s.ResultRows.StdDev, 0);
    EXPECT_EQ(s.ResultRows.Average, 1);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SettingsDialogTest, PrintSetupCancelWritesNothing) {
    // The file is saved first so there are bytes to compare after Cancel.
    ASSERT_TRUE(SaveSettings(dir.path()));
    const auto before = ReadWholeFile(SetCh());
    // The record stays as it was, its titles' NUL characters too: only Ok
    // turns them into blanks.
    const SettingsRecord inMemory = tSettings();
    DlgPrnUser d(dir.path(), prompts);
    d.optLanguage[0]->setChecked(true);
    d.chkPrnHori->setChecked(true);
    TypeAndLeave(d, d.txtBuff[1], "1");
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(ReadWholeFile(SetCh()), before);
    // The encoded bytes are compared, so even the NUL padding of the titles must be unchanged.
    EXPECT_EQ(EncodeSettings(tSettings()), EncodeSettings(inMemory));
}

TEST_F(SettingsDialogTest, AveragesExcludeEachOtherOnlyWhenTicked) {
    // With KsAverage set, the dialog opens with only the KS box ticked.
    tSettings().ResultRows.KsAverage = 1;  // both on in the file
    DlgPrnUser d(dir.path(), prompts);
    EXPECT_FALSE(d.chkRstAver->isChecked());
    EXPECT_TRUE(d.chkKS_Aver->isChecked());
    // Ticking either average box unticks the other, but unticking one leaves the other alone. So
    // both can end up off, and OK then stores two zeros.
    d.chkRstAver->setChecked(true);
    EXPECT_FALSE(d.chkKS_Aver->isChecked());
    d.chkKS_Aver->setChecked(true);
    EXPECT_FALSE(d.chkRstAver->isChecked());
    d.chkKS_Aver->setChecked(false);  // unticking changes nothing else
    EXPECT_FALSE(d.chkRstAver->isChecked());
    EXPECT_FALSE(d.chkRstDiff->isVisible());
    d.cmdOk_Click();
    EXPECT_EQ(Stored().ResultRows.Average, 0);
    EXPECT_EQ(Stored().ResultRows.KsAverage, 0);
}

TEST_F(SettingsDialogTest, ApprovalBoxesFollowTheirSwitchAndTheCountStaysWithinFive) {
    DlgPrnUser d(dir.path(), prompts);
    // The dialog is shown so that the focus checks at the end can land.
    ShowDialog(d);
    // While the signature switch is off, boxes 1 to 6 are disabled and painted grey (224, 224,
    // 224). Box 0 is disabled as well, because the own-title box is unticked.
    for (int i = 1; i < 7; ++i) {
        EXPECT_FALSE(d.txtBuff[static_cast<std::size_t>(i)]->isEnabled());
        EXPECT_EQ(d.txtBuff[static_cast<std::size_t>(i)]->palette().color(QPalette::Base), QColor(224, 224, 224));
    }
    EXPECT_FALSE(d.txtBuff[0]->isEnabled());
    d.chkDecision->setChecked(true);
    EXPECT_TRUE(d.txtBuff[1]->isEnabled());
    EXPECT_NE(d.txtBuff[1]->palette().color(QPalette::Base), QColor(224, 224, 224));
    // On leaving the box, a count of 9 is brought down to 5, and 2.5 becomes 2.
    TypeAndLeave(d, d.txtBuff[1], "9");
    EXPECT_EQ(d.txtBuff[1]->text(), "5");
    TypeAndLeave(d, d.txtBuff[1], "2.5");
    EXPECT_EQ(d.txtBuff[1]->text(), "2");
    // Up from the count box passes over the disabled title box 0 to box 6.
    Focus(d, d.txtBuff[1]);
    // Up from box 1 skips the disabled box 0 and wraps to box 6. Down from box 6 comes back to box
    // 1.
    QTest::keyClick(d.txtBuff[1], Qt::Key_Up);
    EXPECT_TRUE(d.txtBuff[6]->hasFocus());
    QTest::keyClick(d.txtBuff[6], Qt::Key_Down);
    EXPECT_TRUE(d.txtBuff[1]->hasFocus());
}

TEST_F(SettingsDialogTest, OwnTitleIsCutTo99Bytes) {
    DlgPrnUser d(dir.path(), prompts);
    d.chkPrnUserTitle->setChecked(true);
    // Sixty characters are typed and 49 are kept. The box shows the cut text and the file stores
    // the same text.
    TypeAndLeave(d, d.txtBuff[0], Hangul(60));
    EXPECT_EQ(d.txtBuff[0]->text(), Hangul(49));
    d.cmdOk_Click();
    EXPECT_EQ(Stored().Print.OwnTitle.clean(), Hangul(49).toStdString());
}

TEST_F(SettingsDialogTest, FolderSettingsOkMakesNestedFoldersInTheProgramFolder) {
    DlgSurrounding d(dir.path(), prompts);
    // By default, box 0 points to Data, box 7 to ERP and box 8 to Company.bmp, all under the
    // program folder.
    EXPECT_EQ(d.txtBuff[0]->text().toStdString(), P("Data"));
    EXPECT_EQ(d.txtBuff[7]->text().toStdString(), P("ERP"));
    EXPECT_EQ(d.txtBuff[8]->text().toStdString(), P("Company.bmp"));
    TypeAndLeave(d, d.txtBuff[4], QString::fromStdString(P("lab/tear/2026")));
    d.chkERP_Folder->setChecked(true);
    TypeAndLeave(d, d.txtBuff[7], QString::fromStdString(P("exports/erp")));
    // OK creates every missing level of a nested path, here lab, tear and 2026. It then stores box
    // 4 in Data[4], box 7 in Erp, and the ERP tick in ErpOn.
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(fs::is_directory(P("lab/tear/2026")));
    EXPECT_TRUE(fs::is_directory(P("exports/erp")));
    const SettingsRecord s = Stored();
    EXPECT_EQ(s.Folders.Data[4].clean(), P("lab/tear/2026"));
    EXPECT_EQ(s.Folders.Erp.clean(), P("exports/erp"));
    EXPECT_EQ(s.Folders.ErpOn, 1);
}

TEST_F(SettingsDialogTest, FolderSettingsCancelWritesNothingAndMakesNoFolder) {
    DlgSurrounding d(dir.path(), prompts);
    TypeAndLeave(d, d.txtBuff[0], QString::fromStdString(P("one/two")));
    d.chkCommFolder->setChecked(true);
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    // Cancel leaves the file absent and creates no folder. The record keeps Data[0] and leaves
    // Sync at 0, even though the sync box was ticked.
    EXPECT_FALSE(fs::exists(SetCh()));
    EXPECT_FALSE(fs::exists(P("one")));
    EXPECT_EQ(tSettings().Folders.Data[0].clean(), P("Data"));
    EXPECT_EQ(tSettings().Folders.Sync, 0);
}

TEST_F(SettingsDialogTest, FolderButtonOpensTheChooserWhereTheBoxPoints) {
    DlgSurrounding d(dir.path(), prompts);
    // The folder answers are taken in order. The second answer, nullopt, stands for a chooser that
    // is closed without a choice.
    prompts.folders.push_back(P("picked"));
    TypeAndLeave(d, d.txtBuff[1], QString::fromStdString(P("compression")));
    QTest::mouseClick(d.cmdGetFolder[1], Qt::LeftButton);
    ASSERT_EQ(prompts.folderRequests.size(), 1u);
    EXPECT_EQ(prompts.folderRequests[0].start, P("compression"));
    // The chooser starts at the folder named in the box, and that folder is created first. The
    // chooser's title is the caption of box 1.
    EXPECT_TRUE(fs::is_directory(P("compression")));  // made at once
    EXPECT_EQ(prompts.folderRequests[0].title, "Compression Folder");
    EXPECT_EQ(d.txtBuff[1]->text().toStdString(), P("picked"));
    // A missing folder above: the message, the stored folder, the chooser there.
    prompts.folders.push_back(std::nullopt);
    // The path here has a missing parent. The code shows the message (its trailing blanks are
    // checked), puts the stored folder back in the box and opens the chooser there.
    TypeAndLeave(d, d.txtBuff[2], QString::fromStdString(P("no/such")));
    d.cmdGetFolder_Click(2);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Path not found.     ");
    ASSERT_EQ(prompts.folderRequests.size(), 2u);
    EXPECT_EQ(prompts.folderRequests[1].start, P("Data"));
    EXPECT_EQ(d.txtBuff[2]->text().toStdString(), P("Data"));
    // Cancelling the settings afterwards stores nothing.
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    // Box 1 shows the picked folder, but Cancel leaves Data[1] as it was.
    EXPECT_EQ(tSettings().Folders.Data[1].clean(), P("Data"));
}

TEST_F(SettingsDialogTest, LongFolderTextsShowInFullAsTooltipAndAreCutTo99Bytes) {
    DlgSurrounding d(dir.path(), prompts);
    ShowDialog(d);
    // UpdateTip is called directly after each change. A short path gets no tooltip, and a long one
    // gets the whole text as its tip.
    d.UpdateTip(0);
    EXPECT_TRUE(d.txtBuff[0]->toolTip().isEmpty());
    const QString longPath = QString::fromStdString(P(std::string(90, 'w')));
    TypeAndLeave(d, d.txtBuff[0], longPath);
    d.UpdateTip(0);
    EXPECT_EQ(d.txtBuff[0]->toolTip(), d.txtBuff[0]->text());
    // Box 3 is cut to 99 bytes in the same way as the own title.
    TypeAndLeave(d, d.txtBuff[3], Hangul(60));
    EXPECT_EQ(d.txtBuff[3]->text(), Hangul(49));
}

TEST_F(SettingsDialogTest, FolderBoxEnterCommitsAndKeepsTheTextForEsc) {
    DlgSurrounding d(dir.path(), prompts);
    Focus(d, d.txtBuff[5]);
    // The text is set directly, without leaving the box, so only Enter commits it. Enter trims the
    // blanks, selects the whole text and keeps it as the text that Esc restores.
    d.txtBuff[5]->setText("  /lab/peel  ");
    QTest::keyClick(d.txtBuff[5], Qt::Key_Return);
    EXPECT_EQ(d.txtBuff[5]->text(), "/lab/peel");
    EXPECT_EQ(d.txtBuff[5]->selectedText(), "/lab/peel");
    d.txtBuff[5]->setText("/lab/other");
    QTest::keyClick(d.txtBuff[5], Qt::Key_Escape);
    EXPECT_EQ(d.txtBuff[5]->text(), "/lab/peel");
    // Down from the logo box wraps to the first box.
    Focus(d, d.txtBuff[8]);
    // Down from the last box, box 8, wraps to box 0.
    QTest::keyClick(d.txtBuff[8], Qt::Key_Down);
    EXPECT_TRUE(d.txtBuff[0]->hasFocus());
}

TEST_F(SettingsDialogTest, LogoCancelPutsTheStoredLogoBack) {
    DlgSurrounding d(dir.path(), prompts);
    TypeAndLeave(d, d.txtBuff[8], "/somewhere/else.bmp");
    prompts.dialogs.push_back(ScriptedPrompts::Cancel());
    // When the logo chooser is cancelled, the stored logo path replaces the typed one.
    QTest::mouseClick(d.cmdGetLogo, Qt::LeftButton);
    EXPECT_EQ(d.txtBuff[8]->text().toStdString(), P("Company.bmp"));
}

TEST_F(SettingsDialogTest, CaptionsFollowTheLanguageWhenTheDialogsOpen) {
    // The captions are fixed when a dialog is built. The dialogs built under Language 0 keep their
    // Korean captions after the language is switched back to 1.
    tSettings().Language = 0;
    DlgPrnUser korean(dir.path(), prompts);
    DlgSurrounding koreanFolders(dir.path(), prompts);
    tSettings().Language = 1;
    DlgPrnUser english(dir.path(), prompts);
    DlgSurrounding englishFolders(dir.path(), prompts);
    EXPECT_EQ(korean.windowTitle(), QString::fromUtf8("인쇄 설정"));
    EXPECT_EQ(korean.chkDecision->text(), QString::fromUtf8("결재란"));
    EXPECT_EQ(english.windowTitle(), "Print Setup");
    EXPECT_EQ(english.chkDecision->text(), "Signature");
    EXPECT_EQ(koreanFolders.windowTitle(), QString::fromUtf8("데이터 저장폴더"));
    EXPECT_EQ(koreanFolders.lblTitle[0]->text(), QString::fromUtf8("인장시험:"));
    EXPECT_EQ(englishFolders.windowTitle(), "DATA SAVE FOLDER");
    EXPECT_EQ(englishFolders.chkCommFolder->text(), "Folder Synchronize");
}

}  // namespace
}  // namespace qirel
