// Qirel: control and analysis program of a motor-driven materials testing machine.
#include <QApplication>

#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/program_folder.h"
#include "mainwindow/ui/program_look.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Qirel");
    QApplication::setOrganizationName("Qirel");
    qirel::ApplyProgramLook(app);

    qirel::MainWindowServices services;
    services.folder = qirel::ProgramFolder();
    qirel::FrmMain window(std::move(services));
    if (!window.Load()) return 0;  // another copy runs
    window.show();
    return app.exec();
}
