/*
 * Counts the test kind an opening chooses over distinct samples instead of over the names that
 * give them. Each path, normalised lexically, enters the count once. Each lot line not found where
 * it says is tried in the data folders of the kinds other than the current one. The resulting list
 * goes to KindOfOpening together with the loaded set's kind and the current kind.
 */
#include "analysis/opening_kind.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "analysis/open_sample.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/lot_list.h"
#include "core/settings_record.h"
#include "core/test_kinds.h"

namespace qirel {

int KindOfOpeningOnce(std::span<const std::string> files, std::span<const int> named,
                      std::span<const std::string> dataFolderLines) {
    std::vector<std::string> seen;
    std::vector<int> kinds;
    const auto add = [&](const std::string& path, int kind) {
        // The key is the lexically normal path, so a/./b.dat and a/b.dat count as one file;
        // nothing on disk is consulted for it.
        std::string key = Utf8Path(path).lexically_normal().string();
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
        seen.push_back(std::move(key));
        kinds.push_back(kind);
    };
    // The shorter of the two spans bounds the loop, so a file without an entry in `named` does not
    // count.
    for (std::size_t i = 0; i < files.size() && i < named.size(); ++i) add(files[i], named[i]);

    const int current = tSettings().TestKind;
    const LoadedSampleSet& set = LoadedSamples();
    for (const std::string& line : dataFolderLines) {
        if (IsLotPathLine(line)) continue;  // found where it says or nowhere
        for (int kind = 0; kind < kTestKindCount; ++kind) {
            if (kind == current) continue;
            const std::string folder = tSettings().Folders.Data[static_cast<std::size_t>(kind)].clean();
            if (folder.empty()) continue;
            const std::string file = ResolveLotLine(line, folder, {});
            if (file.empty()) continue;
            // A line counts only when the file found there names that folder's kind, and the break
            // makes the first such kind in 0..6 order the only one it counts for.
            if (NamedTestKind(file, set.FormatOfPath(file), tSettings().Language).value_or(-1) == kind) {
                add(file, kind);
                break;
            }
        }
    }
    return KindOfOpening(LoadedSetKind(), current, kinds);
}

std::string DataFolderOfOpening(int kind) { return tSettings().Folders.Data[KindPlace(kind)].clean(); }

}  // namespace qirel
