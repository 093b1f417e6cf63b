// The dialogs the main window opens. A subsystem that builds a dialog adds
// its line here; until then the dialog's menu item stays disabled.
#include "mainwindow/ui/dialog_launcher.h"
#include "mainwindow/ui/dlg_in_data_sub.h"
#include "mainwindow/ui/frm_main.h"

namespace qirel {

std::unique_ptr<DialogLauncher> MakeProgramDialogs() {
    auto table = std::make_unique<DialogTable>();
    table->Add("dlgInDataSub", [](FrmMain& main) {
        DlgInDataSub dialog(main);
        dialog.exec();
    });
    return table;
}

}  // namespace qirel
