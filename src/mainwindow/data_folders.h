// The program folders and the data folder of each test kind, made where
// missing at start-up, and the removal of the empty ones at exit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/prompts.h"

namespace qirel {

// Makes "ERP" (only while the ERP export is on), "Message" and "Data" in the
// program folder, then the data folder of each test kind 0..6: an empty
// setting takes the default data folder, a configured folder is made with
// every missing parent. A folder setting that cannot name a folder here (not
// an absolute path, for instance one written on another system as "C:\...",
// or bytes that are no printable text, as a damaged file gives) is replaced
// by the default data folder; the Korean interface says so in a box, the
// English one silently, and the history says so in both. The other folder
// settings (the data folders of places 7..9, the result, ERP and
// automatic-name folders) are checked the same way and, when damaged, take
// their defaults with a history line. A folder that cannot be made is
// passed over. Finally the settings file is written.
void CheckDataFolders(const std::filesystem::path& folder, Prompts& prompts);

// Removes the data folder of each test kind 0..6 and the ERP folder where
// they are empty folders; a folder that still holds anything stays, and a
// setting that names anything but a folder is left alone. Never throws.
void RemoveEmptyDataFolders();
// The same in two steps, for a removal made on another thread: the folders
// the settings name (read here), then the removal of those that are empty.
std::vector<std::string> DataFoldersToTidy();
void RemoveEmptyFolders(const std::vector<std::string>& folders);

}  // namespace qirel
