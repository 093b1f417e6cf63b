// The recording buffer of a running test and the recording file.
//
// While a test records, every reading becomes one CurvePoint appended to
// the buffer (ADsaveWrite), and the recording file "ANALOG.$$$" in the
// program folder journals the points at least twice a second (see
// core/recording_journal.h), so that a program killed during a test leaves
// its sample behind. With the program's file-work thread set, every write of
// the recording file (the journal's updates, the whole sample at the end,
// its removal) is made there, in order, and the caller never waits for it. At the end of the test ADsaveClose completes the
// sample's records and writes the whole sample as that file. The points stay
// in the buffer, and the file on disk, until ADsaveErase: the end of the test
// erases them only once the sample has been saved or the operator declined to
// save it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "core/program_files.h"
#include "core/recording_journal.h"
#include "core/result_record.h"

namespace qirel {

struct DataInfoRecord;
struct SettingsRecord;

inline constexpr std::int32_t kLiveCapacityStep = 1000;

// Where the sample of a recording file is being saved: noted beside the
// recording file, in the file "qirel.saving" (core/program_files.h), before
// the sample's data file is written, again as each later step of the save is
// done, and gone with the recording file. The next start of a program killed
// after the data file was written finds the sample standing whole there: it
// is not offered again, and the steps of the save that were not done yet are
// done then, each once.
struct RecordingSaveNote {
    std::string dataFile;  // the data file the sample is written as (UTF-8)
    std::string lotFile;   // the automatic lot list that takes its line; empty: none
    // The twelve digits (MakeTimeStampName) of the moment of the save, which
    // name its ERP line's file; empty: no ERP line is wanted.
    std::string erpStamp{};
    bool picture = false;  // a graph picture is wanted beside the data file
    bool erpWritten = false;
    bool pictureWritten = false;
    bool operator==(const RecordingSaveNote&) const = default;
};
// The most a save note ever holds: larger notes are none of this program's.
inline constexpr std::uint64_t kSaveNoteMaxBytes = 64 * 1024;
std::filesystem::path RecordingSaveNoteFile(const std::filesystem::path& recordingFile);
// Replaces the note through a temporary file and a rename (a link in its
// place is replaced, never followed). False when it could not be written
// (the reason in LastFileError()).
bool WriteRecordingSaveNote(const std::filesystem::path& recordingFile, const RecordingSaveNote& note);
// The note beside `recordingFile`; nothing when there is none, or when it is
// refused (then `why` says why): larger than kSaveNoteMaxBytes, not a
// regular file, not of the note's form, a data file that is no plain
// absolute path, or a lot list that is not the automatic lot list of that
// data file (IsAutoLotFileOf).
std::optional<RecordingSaveNote> ReadRecordingSaveNote(const std::filesystem::path& recordingFile,
                                                       std::string* why = nullptr);

// The readings recorded as the load (settings.LoadChannel) and as the
// displacement (settings.DispSource + 1); a setting outside its range gives
// the default channel (load 0, crosshead displacement 1).
std::size_t RecordedLoadChannel(const SettingsRecord& settings);
std::size_t RecordedDispChannel(const SettingsRecord& settings);

// The latest readings, their times and the recording buffer of the program.
// The program makes one (with the live readings, machine/live_readings.h) and
// passes it to what reads or records them.
class Recording {
public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // The buffer: places 0..nLiveCapacity, points 0..nLiveCount - 1 valid;
    // 0 <= nLiveCount <= nLiveCapacity after every call.
    std::vector<CurvePoint> aLivePoints;
    std::int32_t nLiveCapacity = 0;
    std::int32_t nLiveCount = 0;

    // True while readings are recorded (set and cleared by the test run).
    bool bRecording = false;
    // Latest readings in display units by channel (0 load, 1 displacement,
    // 2 extension) and the seconds since the start of recording; set by the
    // reading handler just before it calls ADsaveWrite.
    std::array<double, 3> aCurValue{};
    double dCurTime = 0;
    // The time origin of the recording (stopwatch seconds) and the elapsed
    // time of the reading before the latest one.
    double dStartTime = 0;
    double dPrevTime = 0;
    // -1 while the Graph Try box restarts the live time count (0 at every start).
    std::int16_t bGraphTry = 0;

    // The Graph Try box: ticked (value 1), the live time counts again from 0
    // from this moment (dStartTime the stopwatch's present reading, dCurTime
    // and dPrevTime 0); unticked (0), only the flag is cleared; any other
    // value changes nothing.
    void GraphTryClicked(int value);

    // Empties the buffer: no point, 1001 zero places.
    void ADsaveOpen();
    // The same, for a recording journalled to folder/"ANALOG.$$$".
    void ADsaveOpen(const std::filesystem::path& journalFolder);

    // Appends the current reading while bRecording is set (the journal first
    // takes the points before it, with `info` and `result` as the readings
    // before left them, when its update is due): load =
    // aCurValue(settings.LoadChannel), displacement = aCurValue(settings.DispSource
    // + 1), time = dCurTime, strength and elongation 0. A channel setting
    // outside its range records the default channel (load 0, crosshead
    // displacement). When memory runs out the reading is not recorded.
    void ADsaveWrite(const SettingsRecord& settings, const DataInfoRecord& info, const ResultRecord& result);

    // Completes the records for the file (segment index of `info` for
    // nLiveCount points; the strength and elongation of the yield, maximum
    // and break of `result` from the sizes `info` now holds; result point 3
    // of `result` from the last recorded point), writes the sample to folder/"ANALOG.$$$" in place of the
    // journal, and sets `dataFile` to that path. The file stays until
    // ADsaveErase, so that a program killed while the operator is asked where
    // to save still leaves the sample. False (and a history line) when the
    // file could not be written.
    bool ADsaveClose(const std::filesystem::path& folder, DataInfoRecord& info, ResultRecord& result,
                     std::string& dataFile);

    // Erases the buffer (after a save, or when the operator chose not to save)
    // and removes the recording file of this recording, with its save note.
    void ADsaveErase();

    // The program ends during a recording: the journal takes the last points
    // (with `info` and `result` as the test has them) and is closed; the
    // recording file stays for the next start, which offers it.
    void ADsaveKeepJournal(const DataInfoRecord& info, const ResultRecord& result);

    // Whether "ANALOG.$$$" holds a recording of this run that has been neither
    // saved nor declined (the exit leaves it then).
    bool RecordingFilePending() const;

    // The recorded points 0..nLiveCount - 1.
    std::span<const CurvePoint> RecordedPoints() const;
    // The recorded points, taken out of the buffer (which is then empty) for
    // the save at the end of the test, which owns them: nothing that runs
    // while the operator is asked can free or change what it writes. The
    // recording file stays until ADsaveErase.
    std::vector<CurvePoint> TakeRecordedPoints();
    // The recording file of this recording (empty when there is none).
    const std::filesystem::path& RecordingFile() const { return pendingFile_; }

    // What the journal has to tell, once each per recording (the history has
    // the file and the reason): it failed to be written (the points go on in
    // memory only, and a crash would lose them), or it does not keep up (a
    // crash would lose the points it has not written yet).
    enum class JournalNews { None, Failed, Behind };
    JournalNews TakeJournalNews() { return std::exchange(journalNews_, JournalNews::None); }

    // The file-work thread that writes the recording file (none: written at
    // once); for the recordings opened from now on.
    void SetFileWorker(FileWorker* worker) { journal_.SetWorker(worker); }
    // Waits at most `seconds` until the recording file holds everything
    // handed to the file-work thread; true when it does.
    bool WaitRecordingFile(double seconds) { return journal_.WaitWritten(seconds); }

private:
    void UpdateJournal(const DataInfoRecord& info, const ResultRecord& result, bool force);

    RecordingJournal journal_;
    // The recording file of this run while it holds a recording that was
    // neither saved nor declined.
    std::filesystem::path pendingFile_;
    // The program ends and the file stays for the next start.
    bool fileKept_ = false;
    // The journal's news of this recording, not yet taken.
    JournalNews journalNews_ = JournalNews::None;
};

}  // namespace qirel
