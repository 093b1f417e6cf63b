#include "core/recording.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/pc_time.h"
#include "core/record_point.h"
#include "core/recording_journal.h"
#include "core/settings_record.h"
#include "core/write_failure.h"

namespace qirel {

std::vector<CurvePoint> aLivePoints;
std::int32_t nLiveCapacity = 0;
std::int32_t nLiveCount = 0;
bool bRecording = false;
std::array<double, 3> aCurValue{};
double dCurTime = 0;
double dStartTime = 0;
double dPrevTime = 0;
std::int16_t bGraphTry = 0;

void GraphTryClicked(int value) {
    if (value == 0) {
        bGraphTry = 0;
    } else if (value == 1) {
        bGraphTry = -1;
        dStartTime = ReadStopwatch(1);
        dCurTime = 0;
        dPrevTime = 0;
    }
}

namespace {

RecordingJournal gJournal;
// The recording file of this run while it holds a recording that was
// neither saved nor declined.
std::filesystem::path gPendingFile;
// The program ends and the file stays for the next start.
bool gFileKept = false;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Brings the journal up to the points recorded so far; its first failure in
// a recording reaches the history (a box would hide the Stop button).
void UpdateJournal(bool force) {
    if (!gJournal.Active()) return;
    const auto n = static_cast<std::size_t>(std::max(nLiveCount, 0));
    const std::span<const CurvePoint> points(aLivePoints.data(), std::min(n, aLivePoints.size()));
    try {
        if (gJournal.Update(tDataInfo(), tResult(), points, SteadySeconds(), force)) return;
    } catch (const std::bad_alloc&) {
        // The journal waits for the next update; the recording goes on.
        return;
    }
    if (!gJournal.FailureReported()) {
        gJournal.FailureReported() = true;
        RecordWriteFailure(gPendingFile);
    }
}

}  // namespace

void ADsaveOpen() {
    gJournal.Close();
    gFileKept = false;
    nLiveCount = 0;
    nLiveCapacity = kLiveCapacityStep;
    aLivePoints.assign(static_cast<std::size_t>(nLiveCapacity) + 1, CurvePoint{});
}

void ADsaveOpen(const std::filesystem::path& journalFolder) {
    ADsaveOpen();
    gPendingFile = journalFolder / kTempDataFileName;
    gJournal.Begin(gPendingFile);
}

std::size_t RecordedLoadChannel() {
    return tSettings().LoadChannel >= 0 && tSettings().LoadChannel <= 2 ? static_cast<std::size_t>(tSettings().LoadChannel)
                                                                    : 0;
}

std::size_t RecordedDispChannel() {
    return tSettings().DispSource >= 0 && tSettings().DispSource <= 1 ? static_cast<std::size_t>(tSettings().DispSource + 1)
                                                                  : 1;
}

void ADsaveWrite() {
    if (!bRecording) return;
    UpdateJournal(false);
    CurvePoint p;
    p.Load = aCurValue[RecordedLoadChannel()];
    p.Disp = aCurValue[RecordedDispChannel()];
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

std::span<const CurvePoint> RecordedPoints() {
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(nLiveCount, 0)), aLivePoints.size());
    return {aLivePoints.data(), n};
}

bool ADsaveClose(const std::filesystem::path& folder) {
    gJournal.Close();
    const auto points = RecordedPoints();
    // The points the test kept (yield, maximum, break) say what the sizes the
    // file carries give, whatever sizes were current while it ran.
    for (int point = kResultYield; point <= kResultBreak; ++point) RestatePoint(tResult(), tDataInfo(), point);
    CompleteSampleRecords(tDataInfo(), tResult(), points);
    const std::filesystem::path path = folder / kTempDataFileName;
    sDataFile() = path.string();
    gPendingFile = path;
    std::error_code ec;
    // The journal is replaced whole; anything else of that name goes first.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
        std::filesystem::remove(path, ec);
    AtomicFileWriter file(path);
    const bool ok = WriteDataFileBytes(tDataInfo(), tResult(), points,
                                       [&file](std::span<const std::uint8_t> piece) { return file.Write(piece); }) &&
                    file.Commit();
    if (!ok) RecordWriteFailure(path);
    return ok;
}

void ADsaveErase() {
    gJournal.Close();
    if (!gPendingFile.empty() && !gFileKept) {
        std::error_code ec;
        std::filesystem::remove(gPendingFile, ec);
    }
    gPendingFile.clear();
    gFileKept = false;
    aLivePoints.clear();
    aLivePoints.shrink_to_fit();
    nLiveCount = 0;
    nLiveCapacity = 0;
}

void ADsaveKeepJournal() {
    UpdateJournal(true);
    gJournal.Close();
    gFileKept = !gPendingFile.empty();
}

bool RecordingFilePending() { return !gPendingFile.empty(); }

}  // namespace qirel
