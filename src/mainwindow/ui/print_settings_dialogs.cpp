// The preview window, the print setup and the folder settings dialogs,
// opened from the File menu over the main window (the window re-applies the
// language after the print setup itself).
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/prompts_qt.h"
#include "report/ui/dlg_prn_user.h"
#include "report/ui/dlg_surrounding.h"
#include "report/ui/preview_window.h"

namespace qirel {

namespace {

// The dialog's messages stand over the dialog itself; a test's scripted
// operator answers in their place.
template <typename Dialog, typename... Args>
void ShowSettingsDialog(FrmMain& main, Args&&... args) {
    QtPrompts own(&main);
    auto* onScreen = dynamic_cast<QtPrompts*>(&main.OperatorPrompts());
    Prompts& prompts = onScreen ? static_cast<Prompts&>(own) : main.OperatorPrompts();
    Dialog dialog(main.Folder(), prompts, std::forward<Args>(args)..., &main);
    own.SetParent(&dialog);
    dialog.exec();
}

}  // namespace

void AddReportWindows(DialogTable& table, ReportLogo* logo) {
    table.Add(Command::PrintSet, [](FrmMain& main) { ShowSettingsDialog<DlgPrnUser>(main); });
    table.Add(Command::Surrounding, [](FrmMain& main) { ShowSettingsDialog<DlgSurrounding>(main); });
    table.Add(Command::Preview, [logo](FrmMain& main) {
        ShowSettingsDialog<FrmPreview>(main, ReportParts{&main.Screen(), logo, &main.Lot()});
    });
}

}  // namespace qirel
