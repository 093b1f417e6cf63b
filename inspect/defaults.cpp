// defaults: the four settings files of a first start, written by the
// program's own defaults and writers.
#include <QJsonArray>

#include <system_error>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_info.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "inspect/commands.h"

namespace qirel::inspect {

namespace fs = std::filesystem;

namespace {

// The folder of this executable: the installation settings file lies beside
// it as it lies beside the program.
fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace

int RunDefaults(const fs::path& dir) {
    const char* names[] = {kSettingsFileName, kDataInfoFileName, kCommFileName, kCalibrationFileName};

    // The folder names the settings hold are absolute, as the program folder is.
    std::error_code ec;
    const fs::path folder = fs::absolute(dir, ec).lexically_normal();
    if (ec) throw CommandError(kExitBadFile, dir.string() + ": not a usable folder name");
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec))
        throw CommandError(kExitBadFile, folder.string() + ": not a folder that can be made or written");
    for (const char* name : names)
        if (fs::exists(folder / name, ec) || ec)
            throw CommandError(kExitBadFile, (folder / name).string() +
                                                 " exists: defaults writes only into a folder without "
                                                 "settings files, as a first start finds it");

    if (const fs::path exeFolder = ExecutableFolder(); !exeFolder.empty())
        LoadInstallationSettings(exeFolder / kInstallationFileName);

    // The start-up order: settings, test information, serial settings, calibration.
    SetSettingsDefaults(folder);
    SetLanguageUnitNames();
    const auto& u = tSettings().Units;
    SetInfoDefaults(InfoUnits{u.Load, u.Length, u.Stress, u.Time, u.Area, u.Temp});
    CommBuffer ring;  // no link: only the settings matter here
    SetCommDefaults(ring);
    SetCalibrationDefaults();

    const bool saved[] = {SaveSettings(folder), SaveDataInfo(folder), SaveCommSettings(folder),
                          SaveCalibration(folder)};

    QJsonObject out;
    out.insert("folder", QString::fromStdString(folder.string()));
    QJsonArray files;
    bool allSaved = true;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        QJsonObject f;
        f.insert("name", names[i]);
        f.insert("written", saved[i]);
        const auto size = fs::file_size(folder / names[i], ec);
        if (!ec) f.insert("bytes", static_cast<qint64>(size));
        files.append(f);
        if (!saved[i]) {
            allSaved = false;
            PrintMessage((folder / names[i]).string() + ": could not be written");
        }
    }
    out.insert("files", files);
    PrintJson(out);
    return allSaved ? kExitOk : kExitBadFile;
}

}  // namespace qirel::inspect
