// Qirel: control and analysis program of a motor-driven materials testing machine.
#include <QApplication>
#include <cstdio>
#include <memory>

#include "core/fileio.h"
#include "core/records.h"
#include "machine/ui/end_signals.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/program_folder.h"
#include "mainwindow/ui/program_look.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/start_up_wait.h"

int main(int argc, char** argv) {
    // Every signal that would end the program, a crash and an exit that
    // skips the window's end still stop a crosshead that may move; a write
    // to a closed pipe or past a file-size limit fails and is told. First,
    // before any other thread exists: every thread made from here on (Qt's
    // too) blocks the orderly end signals, which the signal thread takes.
    qirel::InstallEndSignals();

    QApplication app(argc, argv);
    QApplication::setApplicationName("Qirel");
    QApplication::setOrganizationName("Qirel");

    // Before the lock and before any file of the program folder: the stop
    // of a crosshead that a program killed outright left moving, from the
    // last-stop record on local storage; then the start-up waits, the event
    // loop running and a window saying what for, until every file of the
    // folder it reads has answered (a share that hangs).
    const std::filesystem::path folder = qirel::ProgramFolder();
    if (!qirel::StartUpBeforeTheLock(folder, [&app] { qirel::ApplyProgramLook(app); })) return 0;

    // The records of the run: made once here, in use until the program ends.
    auto records = std::make_unique<qirel::Records>();
    qirel::RecordsInUse recordsInUse(*records);

    // The installation's passwords, before the settings take their defaults.
    if (!qirel::ReadInstallationSettings())
        std::fprintf(stderr,
                     "qirel: %s is missing or unreadable: the calibration password is empty and the "
                     "calibration dialogs stay locked (README, \"Passwords of the installation\").\n",
                     qirel::InstallationSettingsFile().string().c_str());

    qirel::ProgramParts parts = qirel::MakeProgramParts(folder);
    qirel::FrmMain window(parts.Services(folder));
    parts.AttachTo(window);
    // From the moment the lock is taken, the system's end signals end the
    // program as File > Exit does, without questions.
    std::unique_ptr<qirel::EndSignals> endSignals;
    if (!window.Load([&] { endSignals = std::make_unique<qirel::EndSignals>([&window] { window.EndBySignal(); }); }))
        return 0;  // another copy runs, or the folder cannot be written
    window.show();
    return app.exec();
}
