#include "core/recording.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <mutex>
#include <new>
#include <system_error>

#include "core/data_file.h"
#include "core/data_info.h"
#include "core/file_work.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/numfmt.h"
#include "core/pc_time.h"
#include "core/record_point.h"
#include "core/recording_journal.h"
#include "core/save_path.h"
#include "core/settings_record.h"
#include "core/write_failure.h"

namespace qirel {

namespace {

// The save notes written: a removal of a note handed to the file-work
// thread removes it only when no note was written since it was handed over.
struct SaveNoteGenerations {
    std::mutex lock;
    std::uint64_t generation = 0;
};
SaveNoteGenerations& SaveNotes() {
    static SaveNoteGenerations notes;
    return notes;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Recording::Recording() = default;
Recording::~Recording() = default;

void Recording::GraphTryClicked(int value) {
    if (value == 0) {
        bGraphTry = 0;
    } else if (value == 1) {
        bGraphTry = -1;
        dStartTime = ReadStopwatch(1);
        dCurTime = 0;
        dPrevTime = 0;
    }
}

// Brings the journal up to the points recorded so far; its first failure in
// a recording, and the first time it does not keep up, reach the history (a
// box would hide the Stop button).
void Recording::UpdateJournal(const DataInfoRecord& info, const ResultRecord& result, bool force) {
    if (!journal_.Active()) return;
    try {
        journal_.Update(info, result, RecordedPoints(), SteadySeconds(), force);
    } catch (const std::bad_alloc&) {
        // The journal waits for the next update; the recording goes on.
        return;
    }
    DateTime failedAt;
    if (std::optional<FailedWrite> failed = journal_.TakeFailure(&failedAt); failed && !journal_.FailureReported()) {
        journal_.FailureReported() = true;
        journalNews_ = JournalNews::Failed;
        // Told with the time it happened on the file-work thread.
        const HistoryStamp at(failedAt);
        RecordWriteFailure(*failed);
    }
    if (journal_.TakeBehind()) {
        const std::filesystem::path held = journal_.HeldBy();
        const std::string waits = FormatNumber(RecordingJournal::kBehindSeconds, "#0.0") + " s";
        if (held.empty() || held == pendingFile_) {
            if (journalNews_ == JournalNews::None) journalNews_ = JournalNews::Behind;
            RecordWriteFailure(
                FailedWrite{pendingFile_.string(), "the disk does not keep up: an update waits for more than " + waits});
        } else {
            // Another file's write holds the thread: that file is named, not
            // the recording file, whose disk may be well.
            RecordWriteFailure(FailedWrite{held.string(), "the disk does not answer: the recording file's update waits "
                                                          "behind it for more than " + waits});
            ShowFileWorkNotice(FileHeldUpText(held, tSettings().Language));
        }
    }
}

void Recording::ADsaveOpen() {
    journal_.Close();
    journalNews_ = JournalNews::None;
    fileKept_ = false;
    nLiveCount = 0;
    nLiveCapacity = kLiveCapacityStep;
    aLivePoints.assign(static_cast<std::size_t>(nLiveCapacity) + 1, CurvePoint{});
}

void Recording::ADsaveOpen(const std::filesystem::path& journalFolder) {
    ADsaveOpen();
    pendingFile_ = journalFolder / kTempDataFileName;
    journal_.Begin(pendingFile_);
}

std::size_t RecordedLoadChannel(const SettingsRecord& settings) {
    return settings.LoadChannel >= 0 && settings.LoadChannel <= 2 ? static_cast<std::size_t>(settings.LoadChannel)
                                                                  : 0;
}

std::size_t RecordedDispChannel(const SettingsRecord& settings) {
    return settings.DispSource >= 0 && settings.DispSource <= 1 ? static_cast<std::size_t>(settings.DispSource + 1)
                                                                : 1;
}

void Recording::ADsaveWrite(const SettingsRecord& settings, const DataInfoRecord& info, const ResultRecord& result) {
    if (!bRecording) return;
    UpdateJournal(info, result, false);
    CurvePoint p;
    p.Load = aCurValue[RecordedLoadChannel(settings)];
    p.Disp = aCurValue[RecordedDispChannel(settings)];
    p.Time = dCurTime;
    try {
        // A buffer not opened by ADsaveOpen (or erased) is opened first.
        if (aLivePoints.size() < static_cast<std::size_t>(nLiveCapacity) + 1 || nLiveCount > nLiveCapacity ||
            nLiveCount < 0) {
            nLiveCount = std::clamp<std::int32_t>(nLiveCount, 0, static_cast<std::int32_t>(aLivePoints.size()));
            nLiveCapacity = std::max(nLiveCount, kLiveCapacityStep);
            aLivePoints.resize(static_cast<std::size_t>(nLiveCapacity) + 1);
        }
        aLivePoints[static_cast<std::size_t>(nLiveCount)] = p;
        ++nLiveCount;
        if (nLiveCount > nLiveCapacity) {
            // The last place has just been filled: grow by one step, keeping the points.
            aLivePoints.resize(static_cast<std::size_t>(nLiveCapacity) + kLiveCapacityStep + 1);
            nLiveCapacity += kLiveCapacityStep;
        }
    } catch (const std::bad_alloc&) {
        // Out of memory: this reading is not recorded; the points so far stay.
        if (nLiveCount > nLiveCapacity) --nLiveCount;
    }
}

std::span<const CurvePoint> Recording::RecordedPoints() const {
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(nLiveCount, 0)), aLivePoints.size());
    return {aLivePoints.data(), n};
}

std::vector<CurvePoint> Recording::TakeRecordedPoints() {
    std::vector<CurvePoint> points = std::move(aLivePoints);
    points.resize(std::min(static_cast<std::size_t>(std::max(nLiveCount, 0)), points.size()));
    aLivePoints.clear();
    nLiveCount = 0;
    nLiveCapacity = 0;
    return points;
}

bool Recording::ADsaveClose(const std::filesystem::path& folder, DataInfoRecord& info, ResultRecord& result,
                            std::string& dataFile) {
    journal_.Close();
    const auto points = RecordedPoints();
    // The points the test kept (yield, maximum, break) say what the sizes the
    // file carries give, whatever sizes were current while it ran.
    for (int point = kResultYield; point <= kResultBreak; ++point) RestatePoint(result, info, point);
    CompleteSampleRecords(info, result, points);
    const std::filesystem::path path = folder / kTempDataFileName;
    dataFile = path.string();
    pendingFile_ = path;
    if (journal_.HasWorker()) {
        // The file-work thread writes it after the journal's last update.
        journal_.WriteSample(path, EncodeDataFile(info, result, points));
        return true;
    }
    std::error_code ec;
    // The journal is replaced whole; anything else of that name goes first.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
        std::filesystem::remove(path, ec);
    AtomicFileWriter file(path);
    const bool ok = WriteDataFileBytes(info, result, points,
                                       [&file](std::span<const std::uint8_t> piece) { return file.Write(piece); }) &&
                    file.Commit();
    if (!ok) RecordWriteFailure(path);
    return ok;
}

void Recording::ADsaveErase() {
    journal_.Close();
    // The note first: one left without its recording file says nothing.
    if (!pendingFile_.empty() && !fileKept_) {
        // The note goes only while it is the one of this recording: a later
        // test's save may write its own before this removal is made.
        const std::uint64_t note = SaveNotes().generation;
        journal_.Remove(pendingFile_, [note, file = RecordingSaveNoteFile(pendingFile_)] {
            std::lock_guard<std::mutex> hold(SaveNotes().lock);
            if (SaveNotes().generation != note) return;
            std::error_code ec;
            std::filesystem::remove(file, ec);
        });
    }
    pendingFile_.clear();
    fileKept_ = false;
    aLivePoints.clear();
    aLivePoints.shrink_to_fit();
    nLiveCount = 0;
    nLiveCapacity = 0;
}

void Recording::ADsaveKeepJournal(const DataInfoRecord& info, const ResultRecord& result) {
    UpdateJournal(info, result, true);
    journal_.Close();
    fileKept_ = !pendingFile_.empty();
}

bool Recording::RecordingFilePending() const { return !pendingFile_.empty(); }

std::filesystem::path RecordingSaveNoteFile(const std::filesystem::path& recordingFile) {
    return recordingFile.parent_path() / kSaveNoteFileName;
}

namespace {

// The note's fields, each followed by a zero byte: the data file, the lot
// list, the ERP line's stamp, then "1" or "" for the picture wanted, the
// ERP line written and the picture written. A note of two fields (the data
// file and the lot list) is one of an earlier version: no ERP line and no
// picture wanted.
constexpr std::size_t kNoteFields = 6;

bool Flag(const std::string& field) { return field == "1"; }

}  // namespace

bool WriteRecordingSaveNote(const std::filesystem::path& recordingFile, const RecordingSaveNote& note) {
    std::string bytes;
    for (const std::string& field :
         {note.dataFile, note.lotFile, note.erpStamp, std::string(note.picture ? "1" : ""),
          std::string(note.erpWritten ? "1" : ""), std::string(note.pictureWritten ? "1" : "")}) {
        bytes += field;
        bytes += '\0';
    }
    {
        std::lock_guard<std::mutex> hold(SaveNotes().lock);
        ++SaveNotes().generation;
    }
    AtomicFileWriter file(RecordingSaveNoteFile(recordingFile), NewFileAccess::Shared, AtLink::ReplaceLink);
    return file.Write(bytes) && file.Commit();
}

std::optional<RecordingSaveNote> ReadRecordingSaveNote(const std::filesystem::path& recordingFile,
                                                       std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<RecordingSaveNote> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (why) why->clear();
    const std::optional<Bytes> bytes = ReadOwnFile(RecordingSaveNoteFile(recordingFile), kSaveNoteMaxBytes);
    if (!bytes) {
        if (LastFileErrorCode() == ENOENT) return std::nullopt;
        if (LastFileErrorCode() == EFBIG)
            return refuse("Is larger than a save note ever is (" + std::to_string(kSaveNoteMaxBytes) + " bytes)");
        if (LastFileErrorCode() == ELOOP) return refuse("Is a symbolic link, not a file");
        return refuse(LastFileError());
    }
    std::vector<std::string> fields;
    std::string field;
    for (const std::uint8_t b : *bytes) {
        if (b != 0) {
            field += static_cast<char>(b);
            continue;
        }
        fields.push_back(std::move(field));
        field.clear();
    }
    if (!field.empty() || (fields.size() != 2 && fields.size() != kNoteFields)) return refuse("Is no save note");
    fields.resize(kNoteFields);
    RecordingSaveNote note{fields[0], fields[1], fields[2], Flag(fields[3]), Flag(fields[4]), Flag(fields[5])};
    const std::filesystem::path data(note.dataFile);
    const bool plain = std::none_of(data.begin(), data.end(), [](const std::filesystem::path& step) {
        return step == "." || step == "..";
    });
    if (note.dataFile.empty() || !data.is_absolute() || !plain || !data.has_filename())
        return refuse("Names no plain absolute data file: " + note.dataFile);
    if (!note.lotFile.empty() && !IsAutoLotFileOf(note.lotFile, note.dataFile))
        return refuse("Names a lot list that is not the one of its data file: " + note.lotFile);
    if (!note.erpStamp.empty() &&
        (note.erpStamp.size() != 12 || note.erpStamp.find_first_not_of("0123456789") != std::string::npos))
        return refuse("Names no moment of its ERP line: " + note.erpStamp);
    return note;
}

}  // namespace qirel
