#include "mainwindow/ui/program_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace qirel {

std::filesystem::path ProgramFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return std::filesystem::path(dir.toStdString());
}

}  // namespace qirel
