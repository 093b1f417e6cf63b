#include "core/leftover_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/data_file.h"
#include "core/data_info.h"
#include "core/recording_journal.h"
#include "core/settings_record.h"

namespace qirel {

namespace fs = std::filesystem;

namespace {

// Whether a file of `size` bytes may hold a sample (`exact`: a temporary
// copy, which counts only when complete).
bool MayHoldASample(std::uint64_t size, bool exact) {
    if (size < kDataHeaderSize + kCurvePointSize) return false;
    return !exact || (size - kDataHeaderSize) % kCurvePointSize == 0;
}

// The sample the recording file holds, when it holds one.
std::optional<Bytes> RecordingSample(const fs::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (!MayHoldASample(static_cast<std::uint64_t>(st.st_size), false)) return std::nullopt;
    const std::optional<Bytes> bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    return RecoverableSampleBytes(*bytes, false);
}

// The complete sample a noted temporary file holds (read through its open
// folder, never through a link), when it holds one.
std::optional<Bytes> CompleteSampleIn(const EndedTemporary& t) {
    const int fd = ::openat(t.dir, t.file.filename().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<Bytes> out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && MayHoldASample(static_cast<std::uint64_t>(st.st_size), true)) {
        Bytes bytes(static_cast<std::size_t>(st.st_size));
        std::size_t have = 0;
        while (have < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            have += static_cast<std::size_t>(n);
        }
        if (have == bytes.size()) out = RecoverableSampleBytes(bytes, true);
    }
    ::close(fd);
    return out;
}

// Whether `file` holds exactly `bytes`.
bool HoldsExactly(const std::string& file, const Bytes& bytes) {
    if (file.empty()) return false;
    const fs::path path = Utf8Path(file);
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec)) || fs::file_size(path, ec) != bytes.size() || ec)
        return false;
    const std::optional<Bytes> held = ReadWholeFile(path);
    return held && *held == bytes;
}

// Whether the save note `file` is there as a file this program may have
// written (a regular file no larger than a note), which goes with its recording.
bool IsOwnSaveNoteFile(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::uint64_t>(st.st_size) <= kSaveNoteMaxBytes;
}

bool InFolders(const fs::path& file, const std::vector<fs::path>& folders) {
    const fs::path folder = file.parent_path();
    return std::any_of(folders.begin(), folders.end(),
                       [&](const fs::path& f) { return NotedFormOf(f / "x").parent_path() == folder; });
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

LeftoverSweep SweepLeftoverFiles(const fs::path& programFolder, const std::vector<fs::path>& sampleFolders) {
    LeftoverSweep out;
    try {
        // A complete sample in a folder of samples stays to be offered; a
        // copy elsewhere (Save As, smoothing) has its source still.
        const NotesSweep notes =
            SweepNotedTemporaryFiles(programFolder / kTemporaryNotesFileName, [&](const EndedTemporary& t) {
                return !(InFolders(t.file, sampleFolders) && CompleteSampleIn(t));
            });
        out.removed = notes.removed;
        out.notRemoved = notes.notRemoved;
        out.refused = notes.refused;
        // A save note without its recording says nothing; one that is no
        // file of this program (a link, larger than notes are) stays as it is.
        const fs::path recording = programFolder / kTempDataFileName;
        const fs::path saveNote = RecordingSaveNoteFile(recording);
        if (!IsOwnSaveNoteFile(saveNote)) {
            std::string why;
            ReadRecordingSaveNote(recording, &why);
            if (!why.empty()) out.refused.push_back({saveNote.string(), {}, why});
        } else if (!RecordingSample(recording)) {
            std::error_code ec;
            if (fs::remove(saveNote, ec)) out.saveNoteRemoved = saveNote;
        }
    } catch (...) {
        // What cannot be looked at stays as it is.
    }
    return out;
}

std::vector<std::string> LeftoverSweepHistory(const LeftoverSweep& sweep, int language) {
    const auto in = [language](const LanguageText& text) { return std::string(text.In(language)); };
    std::vector<std::string> lines;
    for (const fs::path& f : sweep.removed)
        lines.push_back(in(kLeftoverRemoved) + f.string() + in(kLeftoverKilledWrite));
    for (const FailedWrite& f : sweep.notRemoved)
        lines.push_back(in(kLeftoverNotRemoved) + f.file + (f.reason.empty() ? "" : " (" + f.reason + ")"));
    for (const RefusedNote& r : sweep.refused)
        lines.push_back(in(kLeftoverNoteRefused) + r.notes + (r.entry.empty() ? "" : ": " + r.entry) + " (" + r.reason + ")");
    if (sweep.saveNoteRemoved)
        lines.push_back(in(kLeftoverRemoved) + sweep.saveNoteRemoved->string() + in(kLeftoverNothingToSave));
    return lines;
}

bool RecordingFileHoldsASample(const fs::path& programFolder) {
    try {
        return RecordingSample(programFolder / kTempDataFileName).has_value();
    } catch (...) {
        return false;
    }
}

std::vector<LeftSample> FindLeftSamples(const fs::path& programFolder, std::vector<RefusedNote>* refused) {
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
        if (auto bytes = RecordingSample(recording)) {
            // A save under way when the program ended: its data file may
            // hold the sample whole already.
            std::string why;
            const std::optional<RecordingSaveNote> note = ReadRecordingSaveNote(recording, &why);
            const fs::path noteFile = RecordingSaveNoteFile(recording);
            if (!why.empty() && refused) refused->push_back({noteFile.string(), {}, why});
            const bool saved = note && HoldsExactly(note->dataFile, *bytes);
            LeftSample& s = take(recording, std::move(*bytes));
            // A note refused for what it says goes with its recording.
            if (IsOwnSaveNoteFile(noteFile)) s.files.push_back(noteFile);
            if (saved) s.saved = note;
        }
        VisitNotedTemporaryFiles(programFolder / kTemporaryNotesFileName, [&](const EndedTemporary& t) {
            if (auto bytes = CompleteSampleIn(t)) take(t.file, std::move(*bytes));
        });
    } catch (...) {
        // What could not be read stays where it is.
    }
    std::vector<LeftSample> out;
    for (const std::string& key : order) out.push_back(std::move(byTest[key]));
    return out;
}

}  // namespace qirel
