// The test-information titles dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/data_info.h"
#include "core/settings_record.h"
#include "mainwindow/ui/dlg_in_data_sub.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/frm_main_panel.h"

using namespace qirel;
namespace fs = std::filesystem;

namespace {

// Concatenates n copies of s; with a Hangul syllable it makes text longer than a title box keeps,
// e.g. Repeat("가", 20) is 20 syllables, which the box later cuts to 14.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Members are built in declaration order and destroyed in reverse, so main is made from rig, and
// dlg, built over *main, goes before that window.
struct TitlesRig {
    WindowRig rig;
    std::unique_ptr<FrmMain> main = rig.Make();
    std::unique_ptr<DlgInDataSub> dlg;

    // Must run before Focus or Text, since dlg is empty until here; processing events lets the
    // dialog finish showing and activating.
    void Open() {
        dlg = std::make_unique<DlgInDataSub>(*main);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        QApplication::processEvents();
    }
    // Processing events lets the box losing focus run its leave handling before the test reads
    // text or flags.
    void Focus(int box) {
        dlg->txtBuff[box]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    std::string Text(int box) const { return dlg->txtBuff[box]->text().toStdString(); }
};

}  // namespace

// Removing both files and setting every InfoInList entry to -1 first shows that OK writes both
// files and sets each entry to 0 with no title edited.
TEST(TitlesDialog, OkWithoutEditRewritesBothFilesAndSetsNoFlag) {
    TitlesRig t;
    ASSERT_TRUE(t.main->Load());
    aInfoChanged().fill(false);
    tSettings().InfoInList.fill(-1);
    fs::remove(t.rig.dir.path() / "SetCh.cfg");
    fs::remove(t.rig.dir.path() / "Datainfo.cfg");
    const auto titles = tDataInfo().Title;
    t.Open();
    EXPECT_EQ(t.dlg->windowTitle().toStdString(), "Set Title");
    EXPECT_EQ(t.dlg->cmdOk->text().toStdString(), "Ok");
    EXPECT_EQ(t.Text(0), tDataInfo().Title[0].clean());
    for (auto* c : t.dlg->chkLot) EXPECT_TRUE(c->isHidden());
    // Moving between boxes without typing must raise no changed flag.
    t.Focus(3);
    t.Focus(5);
    t.dlg->cmdOk->click();
    EXPECT_TRUE(fs::exists(t.rig.dir.path() / "SetCh.cfg"));
    EXPECT_TRUE(fs::exists(t.rig.dir.path() / "Datainfo.cfg"));
    for (bool f : aInfoChanged()) EXPECT_FALSE(f);
    for (auto f : tSettings().InfoInList) EXPECT_EQ(f, 0);
    for (int i = 0; i <= kRemarkTitleBox; ++i)
        EXPECT_EQ(tDataInfo().Title[static_cast<std::size_t>(i)].clean(), titles[static_cast<std::size_t>(i)].clean());
}

TEST(TitlesDialog, LeavingABoxKeepsItsBytesAndMarksChangedTitles) {
    TitlesRig t;
    ASSERT_TRUE(t.main->Load());
    aInfoChanged().fill(false);
    t.Open();
    t.Focus(kRemarkTitleBox);
    // Twenty syllables go in; leaving the box keeps 14 and flags it, as the company box below
    // keeps 24 of 30.
    t.dlg->txtBuff[kRemarkTitleBox]->setText(QString::fromStdString(Repeat("가", 20)));
    t.Focus(kCompanyBox);
    EXPECT_EQ(t.Text(kRemarkTitleBox), Repeat("가", 14));
    EXPECT_TRUE(aInfoChanged()[kRemarkTitleBox]);
    t.dlg->txtBuff[kCompanyBox]->setText(QString::fromStdString(Repeat("회", 30)));
    t.Focus(2);
    EXPECT_EQ(t.Text(kCompanyBox), Repeat("회", 24));
    // Changed and changed back before leaving: no flag.
    const std::string before = t.Text(2);
    t.dlg->txtBuff[2]->setText("Other");
    t.dlg->txtBuff[2]->setText(QString::fromStdString(before));
    t.Focus(4);
    EXPECT_FALSE(aInfoChanged()[2]);
    // Blanks around a title are not kept.
    t.dlg->txtBuff[4]->setText("  Operator  ");
    // Return acts as leaving the box: it trims the blanks, flags box 4 and leaves the trimmed text
    // selected.
    QTest::keyClick(t.dlg->txtBuff[4], Qt::Key_Return);
    EXPECT_EQ(t.Text(4), "Operator");
    EXPECT_TRUE(aInfoChanged()[4]);
    EXPECT_EQ(t.dlg->txtBuff[4]->selectedText().toStdString(), "Operator");

    // OK carries the edits out of the dialog: titles into tDataInfo and the conditions panel
    // labels, the company text into tSettings and status panel 3.
    t.dlg->cmdOk->click();
    EXPECT_EQ(tDataInfo().Title[kRemarkTitleBox].clean(), Repeat("가", 14));
    EXPECT_EQ(tDataInfo().Title[4].clean(), "Operator");
    EXPECT_EQ(t.main->Conditions().ForTests().lblDataTitle[4]->text().toStdString(), "Operator");
    EXPECT_EQ(tSettings().CompanyText.clean(), Repeat("회", 24));
    EXPECT_EQ(t.main->StatusPanel(3).toStdString(), Repeat("회", 24));
}

TEST(TitlesDialog, CancelKeepsTheFlagsOfAnEarlierConfirmedEdit) {
    TitlesRig t;
    ASSERT_TRUE(t.main->Load());
    aInfoChanged().fill(false);
    aInfoChanged()[2] = true;  // confirmed by an earlier OK
    const std::string title4 = tDataInfo().Title[4].clean();
    t.Open();
    t.Focus(4);
    t.dlg->txtBuff[4]->setText("Changed");
    t.Focus(5);
    EXPECT_TRUE(aInfoChanged()[4]);
    // Cancel clears only the flag raised in this dialog (box 4) and leaves box 2's earlier flag
    // and the stored title.
    t.dlg->cmdCancel->click();
    EXPECT_TRUE(aInfoChanged()[2]);
    EXPECT_FALSE(aInfoChanged()[4]);
    EXPECT_EQ(tDataInfo().Title[4].clean(), title4);
}

TEST(TitlesDialog, ArrowsWrapEscapeRestoresAndKoreanCaptions) {
    TitlesRig t;
    ASSERT_TRUE(t.main->Load());
    // Language 0 selects the Korean captions; it is put back to 1 at the end because tSettings()
    // is shared by later tests.
    tSettings().Language = 0;
    t.Open();
    EXPECT_EQ(t.dlg->windowTitle().toStdString(), "데이터 항목 설정");
    EXPECT_EQ(t.dlg->fraCompany->title().toStdString(), "회사명");
    EXPECT_EQ(t.dlg->cmdCancel->text().toStdString(), "취소");
    t.Focus(0);
    // Up from the first box wraps to the company box, and Down from the company box wraps back to
    // box 0.
    QTest::keyClick(t.dlg->txtBuff[0], Qt::Key_Up);
    EXPECT_TRUE(t.dlg->txtBuff[kCompanyBox]->hasFocus());
    QTest::keyClick(t.dlg->txtBuff[kCompanyBox], Qt::Key_Down);
    EXPECT_TRUE(t.dlg->txtBuff[0]->hasFocus());
    const std::string old = t.Text(0);
    QTest::keyClicks(t.dlg->txtBuff[0], "zzz");
    // Escape undoes the typed zzz, returning the box to the text it showed before typing.
    QTest::keyClick(t.dlg->txtBuff[0], Qt::Key_Escape);
    EXPECT_EQ(t.Text(0), old);
    EXPECT_TRUE(t.dlg->isVisible());  // Esc in a box does not close the dialog
    tSettings().Language = 1;
}
