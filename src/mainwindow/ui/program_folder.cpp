#include "mainwindow/ui/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "core/password.h"

namespace qirel {

std::filesystem::path ProgramFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return std::filesystem::path(dir.toStdString());
}

std::filesystem::path InstallationSettingsFile() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / kInstallationFileName;
}

bool ReadInstallationSettings() { return LoadInstallationSettings(InstallationSettingsFile()); }

}  // namespace qirel
