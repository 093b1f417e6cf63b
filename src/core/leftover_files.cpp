#include "core/leftover_files.h"

#include <algorithm>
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

// Whether `folder` holds a temporary file of a writer still running.
bool HoldsRunningWritesFile(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsTemporaryFileName(name) && !IsTemporaryFileOfEndedWrite(name)) return true;
    }
    return false;
}

// The folders the notes name beyond `swept` lose every temporary file of an
// ended write; the notes keep those where one of a running writer stays.
int SweepNotedFolders(const fs::path& programFolder, const std::vector<fs::path>& swept) {
    std::vector<fs::path> sweptForms;
    for (const fs::path& f : swept) sweptForms.push_back(NotedFolderForm(f));
    const fs::path notes = programFolder / kTemporaryNotesFileName;
    std::vector<fs::path> stillNoted;
    int removed = 0;
    for (const fs::path& folder : NotedTemporaryFolders(notes)) {
        const fs::path f = NotedFolderForm(folder);
        if (std::find(sweptForms.begin(), sweptForms.end(), f) != sweptForms.end()) continue;
        for (const fs::path& file : EndedWriteFiles(f))
            if (::unlink(file.c_str()) == 0) ++removed;
        if (HoldsRunningWritesFile(f)) stillNoted.push_back(f);
    }
    WriteTemporaryFolderNotes(notes, stillNoted);
    return removed;
}

// Whether `file` holds exactly `bytes`.
bool HoldsExactly(const std::string& file, const Bytes& bytes) {
    if (file.empty()) return false;
    const fs::path path = Utf8Path(file);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size() || ec) return false;
    const std::optional<Bytes> held = ReadWholeFile(path);
    return held && *held == bytes;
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
        const std::vector<fs::path> folders = LeftoverFolders(programFolder);
        for (const fs::path& folder : folders) {
            for (const fs::path& file : EndedWriteFiles(folder)) {
                if (SampleIn(file, true)) continue;  // offered at start-up
                if (::unlink(file.c_str()) == 0) ++removed;
            }
        }
        removed += SweepNotedFolders(programFolder, folders);
        // A save note without its recording says nothing.
        const fs::path recording = programFolder / kTempDataFileName;
        if (!SampleIn(recording, false)) {
            std::error_code ec;
            fs::remove(RecordingSaveNoteFile(recording), ec);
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
    auto take = [&](const fs::path& file, Bytes bytes) -> LeftSample& {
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
        return s;
    };
    try {
        const fs::path recording = programFolder / kTempDataFileName;
        if (auto bytes = SampleIn(recording, false)) {
            // A save under way when the program ended: its data file may
            // hold the sample whole already.
            const std::optional<RecordingSaveNote> note = ReadRecordingSaveNote(recording);
            const bool saved = note && HoldsExactly(note->dataFile, *bytes);
            LeftSample& s = take(recording, std::move(*bytes));
            const fs::path noteFile = RecordingSaveNoteFile(recording);
            std::error_code ec;
            if (fs::exists(fs::symlink_status(noteFile, ec))) s.files.push_back(noteFile);
            if (saved) {
                s.savedAs = note->dataFile;
                s.lotFile = note->lotFile;
            }
        }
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
