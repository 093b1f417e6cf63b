/*
 * Finds the writable data folder and the installation settings file, and loads that file.
 */
#include "mainwindow/ui/program_folder.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "core/password.h"

namespace qirel {

std::filesystem::path ProgramFolder() {
    return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}

std::filesystem::path InstallationSettingsFile() {
    // Looked for beside the executable, not in the writable data folder.
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / kInstallationFileName;
}

bool ReadInstallationSettings() { return LoadInstallationSettings(InstallationSettingsFile()); }

}  // namespace qirel
