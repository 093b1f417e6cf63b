#include "core/leftover_files.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/recording.h"
#include "core/recording_journal.h"
#include "core/settings_record.h"

namespace qirel {

namespace fs = std::filesystem;

namespace {

// The temporary files of ended writes in `folder` (regular files only).
std::vector<fs::path> EndedWriteFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsTemporaryFileOfEndedWrite(it->path().filename().string())) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(it->path());
    }
    return out;
}

// The sample a file holds, when it holds one (`exact`: a temporary copy,
// which counts only when complete).
std::optional<Bytes> SampleIn(const fs::path& file, bool exact) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size < kDataHeaderSize + kCurvePointSize) return std::nullopt;
    if (exact && (size - kDataHeaderSize) % kCurvePointSize != 0) return std::nullopt;
    const std::optional<Bytes> bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    return RecoverableSampleBytes(*bytes, exact);
}

}  // namespace

std::vector<fs::path> LeftoverFolders(const fs::path& programFolder) {
    std::set<fs::path> folders{programFolder, programFolder / "Data", programFolder / "ERP",
                               programFolder / "Message"};
    auto add = [&](const std::string& utf8) {
        if (utf8.empty()) return;
        const fs::path p(std::u8string(utf8.begin(), utf8.end()));
        if (p.is_absolute()) folders.insert(p.lexically_normal());
    };
    for (const auto& data : tSettings().Folders.Data) add(data.clean());
    add(tSettings().Folders.Result.clean());
    add(tSettings().Folders.Erp.clean());
    return {folders.begin(), folders.end()};
}

int SweepLeftoverFiles(const fs::path& programFolder) {
    int removed = 0;
    try {
        for (const fs::path& folder : LeftoverFolders(programFolder)) {
            for (const fs::path& file : EndedWriteFiles(folder)) {
                if (SampleIn(file, true)) continue;  // offered at start-up
                if (::unlink(file.c_str()) == 0) ++removed;
            }
        }
    } catch (...) {
        // A folder that cannot be listed is passed over.
    }
    return removed;
}

bool RecordingFileHoldsASample(const fs::path& programFolder) {
    try {
        return SampleIn(programFolder / kTempDataFileName, false).has_value();
    } catch (...) {
        return false;
    }
}

std::vector<LeftSample> FindLeftSamples(const fs::path& programFolder) {
    std::map<std::string, LeftSample> byTest;
    std::vector<std::string> order;
    auto take = [&](const fs::path& file, Bytes bytes) {
        DataInfoRecord info;
        ResultRecord result;
        std::vector<CurvePoint> points;
        DecodeDataFile(std::span<const std::uint8_t>(bytes).first(kDataHeaderSize), info, result, points);
        const std::string key(info.Value[0].raw());
        const auto n = static_cast<std::int32_t>((bytes.size() - kDataHeaderSize) / kCurvePointSize);
        auto [it, fresh] = byTest.try_emplace(key);
        LeftSample& s = it->second;
        if (fresh) order.push_back(key);
        s.files.push_back(file);
        if (fresh || n > s.points) {
            s.bytes = std::move(bytes);
            s.points = n;
            s.testDate = info.Value[0].clean();
        }
    };
    try {
        const fs::path recording = programFolder / kTempDataFileName;
        if (auto bytes = SampleIn(recording, false)) take(recording, std::move(*bytes));
        for (const fs::path& folder : LeftoverFolders(programFolder))
            for (const fs::path& file : EndedWriteFiles(folder))
                if (auto bytes = SampleIn(file, true)) take(file, std::move(*bytes));
    } catch (...) {
        // What could not be read stays where it is.
    }
    std::vector<LeftSample> out;
    for (const std::string& key : order) out.push_back(std::move(byTest[key]));
    return out;
}

}  // namespace qirel
