// The preview, the print setup and the folder settings on the main window:
// their File menu items open them, and the language chosen in the print setup re-captions
// the window at once (after Cancel too, with the language unchanged) and is
// the language of the next start.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/settings_record.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_parts.h"
#include "report/ui/dlg_prn_user.h"
#include "report/ui/dlg_surrounding.h"
#include "report/ui/preview_window.h"
#include "graph/output_surface.h"
#include "support/when_shown.h"
#include "mainwindow/ui/frm_main_panel.h"

namespace qirel {
namespace {

struct SettingsWindowRig {
    WindowRig rig;
    std::unique_ptr<DialogTable> dialogs = MakeProgramDialogs();
    SettingsWindowRig() { AddReportWindows(*dialogs); }
    std::unique_ptr<FrmMain> Make() {
        MainWindowServices s;
        s.reports = &rig.reports;
        s.folder = rig.dir.path();
        s.prompts = &rig.messages;
        s.link = &rig.link;
        s.curves = &rig.curves;
        s.results = &rig.results;
        s.dialogs = dialogs.get();
        return std::make_unique<FrmMain>(s);
    }
};

TEST(PrintSettingsWindow, LanguageSwitchReCaptionsTheWindowAtOnceAndSurvivesARestart) {
    SettingsWindowRig r;
    {
        auto w = r.Make();
        ASSERT_TRUE(w->Load());
        ASSERT_EQ(tSettings().Language, 1);
        EXPECT_TRUE(w->menuItems["mnuPrintSet"]->isEnabled());
        EXPECT_TRUE(w->menuItems["mnuSurrounding"]->isEnabled());
        EXPECT_EQ(w->menuItems["mnuPrintSet"]->text(), "Print Setup");
        WhenShown<DlgPrnUser>([](DlgPrnUser* d) {
            d->optLanguage[0]->setChecked(true);
            d->cmdOk->click();
        });
        QWidget* had = w->TestColumn().ForTests().cboSetKind;
        had->setFocus();
        w->menuItems["mnuPrintSet"]->trigger();
        EXPECT_EQ(tSettings().Language, 0);
        EXPECT_EQ(w->menuItems["mnuPrintSet"]->text(), QString::fromUtf8("인쇄설정"));
        EXPECT_EQ(w->TestColumn().ForTests().cboSetKind->itemText(0), QString::fromUtf8("인장시험"));
        EXPECT_EQ(w->Conditions().ForTests().optLoad[0]->text(), QString::fromUtf8("1단"));
        EXPECT_EQ(w->focusWidget(), had);
    }
    // A new start in the same program folder comes up in Korean.
    tSettings() = SettingsRecord{};
    auto again = r.Make();
    ASSERT_TRUE(again->Load());
    EXPECT_EQ(tSettings().Language, 0);
    EXPECT_EQ(again->menuItems["mnuPrintSet"]->text(), QString::fromUtf8("인쇄설정"));
    again.reset();
    tSettings().Language = 1;
}

TEST(PrintSettingsWindow, CancelLeavesTheLanguageAndStillReappliesIt) {
    SettingsWindowRig r;
    auto w = r.Make();
    ASSERT_TRUE(w->Load());
    // A caption changed behind the window's back comes back from the language.
    w->menuItems["mnuPrintSet"]->setText("stale");
    WhenShown<DlgPrnUser>([](DlgPrnUser* d) {
        d->optLanguage[0]->setChecked(true);
        d->cmdCancel->click();
    });
    w->RunCommand(Command::PrintSet);
    EXPECT_EQ(tSettings().Language, 1);
    EXPECT_EQ(w->menuItems["mnuPrintSet"]->text(), "Print Setup");
}

TEST(PrintSettingsWindow, FolderSettingsOpenFromTheFileMenu) {
    SettingsWindowRig r;
    auto w = r.Make();
    ASSERT_TRUE(w->Load());
    bool shown = false;
    WhenShown<DlgSurrounding>([&shown](DlgSurrounding* d) {
        shown = true;
        d->cmdCancel->click();
    });
    w->menuItems["mnuSurrounding"]->trigger();
    EXPECT_TRUE(shown);
}

TEST(PrintSettingsWindow, PreviewOpensWithThePageDrawn) {
    SettingsWindowRig r;
    auto w = r.Make();
    ASSERT_TRUE(w->Load());
    ASSERT_TRUE(w->menuItems["mnuPreview"]->isEnabled());
    int renders = -1;
    bool pageDrawn = false;
    WhenShown<FrmPreview>([&](FrmPreview* p) {
        renders = p->RenderCount();
        // The report's page is on the preview's picture: the frame's lines.
        const QImage& picture = p->Picture();
        for (int y = 0; y < picture.height() && !pageDrawn; y += 4)
            for (int x = 0; x < picture.width() && !pageDrawn; x += 2) pageDrawn = qGray(picture.pixel(x, y)) < 128;
        p->reject();
    });
    w->menuItems["mnuPreview"]->trigger();
    EXPECT_GE(renders, 1);
    EXPECT_TRUE(pageDrawn);
}

}  // namespace
}  // namespace qirel
