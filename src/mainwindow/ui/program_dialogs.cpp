// The main window's own dialogs.
#include "mainwindow/ui/dialog_launcher.h"
#include "mainwindow/ui/dlg_in_data_sub.h"
#include "mainwindow/ui/frm_main.h"

namespace qirel {

// Builds the table holding only the data title dialog; other subsystems add their dialogs to the
// returned table.
std::unique_ptr<DialogTable> MakeProgramDialogs() {
    auto table = std::make_unique<DialogTable>();
    table->Add(Command::DataTitle, [](FrmMain& main) {
        DlgInDataSub dialog(main);
        dialog.exec();
    });
    return table;
}

}  // namespace qirel
