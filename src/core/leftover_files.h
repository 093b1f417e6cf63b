// The temporary files of writes that were killed before they finished (a
// power cut, the program ended by force), removed at start-up.
#pragma once

#include <filesystem>

namespace qirel {

// Sweeps the program folder, its "Data", "ERP" and "Message" folders and
// every data, result and ERP folder the settings name (tSettings, read
// before): each loses the temporary files that writes of this program left
// behind (see SweepTemporaryFiles). Returns how many were removed; never
// throws.
int SweepLeftoverFiles(const std::filesystem::path& programFolder);

}  // namespace qirel
