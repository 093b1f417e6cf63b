// Pictures of the main window in both languages, for looking at: written
// only when QIREL_SCREENSHOT_DIR names a folder (run under Xvfb for the real
// window system, e.g. xvfb-run -a -s "-screen 0 1600x1200x24" with
// QT_QPA_PLATFORM=xcb).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QMenu>
#include <QTimer>

#include "core/settings_record.h"
#include "mainwindow/ui/dlg_in_data_sub.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/ui/prompts_qt.h"
#include "support/screenshots.h"
#include "mainwindow/ui/frm_main_panel.h"

using namespace qirel;

// Writes the window, each visible info tab, the results tab, the three menus and the titles
// dialog, once for each language.
TEST(Screenshots, MainWindowInEnglishAndKorean) {
    const QString dir = qEnvironmentVariable("QIREL_SCREENSHOT_DIR");
    // Skipped unless the variable is set, so ordinary test runs write no pictures.
    if (dir.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    ApplyProgramLook(*qApp);
    // EXPECT rather than ASSERT: without a Korean font the pictures are still written, but the
    // test is marked failed.
    EXPECT_TRUE(QFontDatabase::families(QFontDatabase::Korean).size() > 0) << "no Korean font installed";

    TempDir folder;
    WindowOperator messages;
    MainWindowServices s;
    s.folder = folder.path();
    s.prompts = &messages;
    FrmMain w(s);
    ASSERT_TRUE(w.Load());
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();

    // Language 1 gives the "en" tag and 0 gives "ko", so the English pictures come first.
    for (int language : {1, 0}) {
        tSettings().Language = static_cast<std::int16_t>(language);
        // The unit names are set from the new language before the form texts are redone, which may
        // show them.
        SetLanguageUnitNames();
        w.FormLanguage();
        w.FormLanguage_Sub1();
        const QString tag = language == 0 ? "ko" : "en";
        // First tabs are chosen so each whole-window picture starts from the same pages.
        w.Conditions().ForTests().sstInfo->setCurrentIndex(0);
        w.ResultArea().ForTests().sstResult->setCurrentIndex(0);
        Save(&w, dir, "mainwindow_" + tag);
        for (int page = 1; page <= 6; ++page) {
            // Pages the current settings hide are left out, so there is no picture of a tab nobody
            // sees.
            if (!w.Conditions().ForTests().sstInfo->isTabVisible(page)) continue;
            w.Conditions().ForTests().sstInfo->setCurrentIndex(page);
            Save(w.Conditions().ForTests().sstInfo, dir, QString("sstInfo%1_").arg(page) + tag);
        }
        w.TestColumn().ForTests().cboSetKind->setCurrentIndex(6);
        Save(w.Conditions().ForTests().sstInfo, dir, "sstInfo1_" + tag);
        // Kind 0 is put back before the next language's pictures.
        w.TestColumn().ForTests().cboSetKind->setCurrentIndex(0);
        w.ResultArea().ForTests().sstResult->setCurrentIndex(1);
        Save(w.ResultArea().ForTests().sstResult, dir, "sstResult1_" + tag);
        w.ResultArea().ForTests().sstResult->setCurrentIndex(0);
        for (QMenu* m : {w.mnuFile, w.mnuSetup, w.mnuAnalysis}) {
            // Each menu opens 10 pixels in from the window's corner and is hidden again before the
            // next one opens.
            m->popup(w.mapToGlobal(QPoint(10, 10)));
            Save(m, dir, m->objectName() + "_" + tag);
            m->hide();
        }
        // A new dialog is built after each language change, so it takes that language's titles.
        DlgInDataSub titles(w);
        titles.show();
        Save(&titles, dir, "dlgInDataSub_" + tag);
    }
    // English is set back for the tests that run after this one in the same process.
    tSettings().Language = 1;
}

TEST(Screenshots, StandardDialogsInKorean) {
    const QString dir = qEnvironmentVariable("QIREL_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "QIREL_SCREENSHOT_DIR not set";
    ApplyProgramLook(*qApp);
    // Stops here: without the translations, Qt's own buttons would show in English.
    ASSERT_TRUE(ApplyQtLanguage(0)) << "Qt's Korean translations are not installed";

    TempDir folder;
    QtPrompts prompts;
    FileDialogRequest open;
    open.title = "파일열기";
    // Description and pattern pairs, separated by "|".
    open.filter = "데이터 파일(*.dat)|*.dat|Lot파일(*.lot)|*.lot|Csv 파일(*.csv)|*.csv|모든 파일 (*.*)|*.*|";
    open.folder = folder.path().string();
    open.multiSelect = true;
    SaveModal(dir, "fileDialog_ko", [&] { prompts.OpenFiles(open); });
    SaveModal(dir, "question_ko", [&] { prompts.Ask("데이터를 저장하겠습니까?     ", "파일저장 확인창"); });
    // Qt's English texts are restored for the tests that follow.
    ApplyQtLanguage(1);
}
