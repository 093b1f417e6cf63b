// The program folder: where settings, data, history and the other files that
// belong beside the program live. It is the application data location, so
// XDG_DATA_HOME moves it.
#pragma once

#include <filesystem>

namespace qirel {

// The folder. The start-up makes it when missing, and tells why when it
// cannot (FrmMain::Load).
std::filesystem::path ProgramFolder();

// The installation settings file ("Installation.cfg") beside the program's
// executable: the initial calibration password and the master and service
// passwords, in their stored forms.
std::filesystem::path InstallationSettingsFile();
// Reads it into tInstallation() before the settings get their defaults, so
// that a first start stores the initial password. False when the file is
// missing or unreadable: the three passwords are then empty.
bool ReadInstallationSettings();

}  // namespace qirel
