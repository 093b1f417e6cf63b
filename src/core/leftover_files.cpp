#include "core/leftover_files.h"

#include <set>
#include <string>

#include "core/fileio.h"
#include "core/settings.h"

namespace qirel {

namespace fs = std::filesystem;

int SweepLeftoverFiles(const fs::path& programFolder) {
    std::set<fs::path> folders{programFolder, programFolder / "Data", programFolder / "ERP",
                               programFolder / "Message"};
    auto add = [&](const std::string& utf8) {
        if (utf8.empty()) return;
        const fs::path p(std::u8string(utf8.begin(), utf8.end()));
        if (p.is_absolute()) folders.insert(p.lexically_normal());
    };
    for (const auto& data : tSettings.Folders.Data) add(data.clean());
    add(tSettings.Folders.Result.clean());
    add(tSettings.Folders.Erp.clean());
    int removed = 0;
    for (const fs::path& folder : folders) {
        try {
            removed += SweepTemporaryFiles(folder);
        } catch (...) {
            // A folder that cannot be listed is passed over.
        }
    }
    return removed;
}

}  // namespace qirel
