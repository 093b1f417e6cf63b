#include "mainwindow/ui/program_parts.h"

#include "analysis/ui/frm_spec.h"
#include "analysis/ui/frm_spec_name.h"
#include "machine/ui/dlg_comm.h"

namespace qirel {

void AddResultItemDialogs(DialogTable& table) {
    table.Add(Command::Spec, [](FrmMain& main) {
        FrmSpec dialog(main.Folder(), main.OperatorPrompts(), &main);
        dialog.exec();
    });
    table.Add(Command::SpecName, [](FrmMain& main) {
        FrmSpecName dialog(main.Folder(), main.OperatorPrompts(), &main);
        dialog.exec();
    });
}

ProgramParts MakeProgramParts(const std::filesystem::path& folder) {
    ProgramParts parts;
    parts.link = std::make_unique<SerialMachineLink>(folder);
    // Every built dialog; until a subsystem adds its dialog here, the
    // dialog's menu item stays visible and disabled.
    auto table = MakeProgramDialogs();
    SerialLink* serial = &parts.link->Link();
    table->Add(Command::Comm, [serial](FrmMain& main) {
        dlgComm dialog(*serial, &main);
        dialog.exec();
    });
    AddResultItemDialogs(*table);
    parts.dialogs = std::move(table);
    parts.curves = std::make_unique<GraphCurveDisplay>();
    parts.results = std::make_unique<AnalysisResults>();
    parts.files = std::make_unique<QtFileCommands>();
    return parts;
}

MainWindowServices ProgramParts::Services(const std::filesystem::path& folder) {
    MainWindowServices s;
    s.folder = folder;
    s.link = link.get();
    s.dialogs = dialogs.get();
    s.curves = curves.get();
    s.results = results.get();
    s.files = files.get();
    return s;
}

void ProgramParts::AttachTo(FrmMain& window) {
    link->Link().SetPrompts(&window.OperatorPrompts());
    link->Link().ShowPortState = [&window](const std::string& text) {
        window.SetStatusPanel(1, QString::fromStdString(text));
    };
    files->Attach(window, link.get(), curves.get(), results.get(), dialogs.get());
}

}  // namespace qirel
