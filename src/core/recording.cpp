#include "core/recording.h"

#include <algorithm>
#include <new>

#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/pc_time.h"
#include "core/record_point.h"
#include "core/settings.h"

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
std::string sDataFile;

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

void ADsaveOpen() {
    nLiveCount = 0;
    nLiveCapacity = kLiveCapacityStep;
    aLivePoints.assign(static_cast<std::size_t>(nLiveCapacity) + 1, CurvePoint{});
}

std::size_t RecordedLoadChannel() {
    return tSettings.LoadChannel >= 0 && tSettings.LoadChannel <= 2 ? static_cast<std::size_t>(tSettings.LoadChannel)
                                                                    : 0;
}

std::size_t RecordedDispChannel() {
    return tSettings.DispSource >= 0 && tSettings.DispSource <= 1 ? static_cast<std::size_t>(tSettings.DispSource + 1)
                                                                  : 1;
}

void ADsaveWrite() {
    if (!bRecording) return;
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
    const auto points = RecordedPoints();
    const auto n = static_cast<std::int32_t>(points.size());
    FillSegmentIndex(tDataInfo, n);
    // The points the test kept (yield, maximum, break) say what the sizes the
    // file carries give, whatever sizes were current while it ran.
    for (int point = kResultYield; point <= kResultBreak; ++point) RestatePoint(tResult, tDataInfo, point);
    if (n > 0) {
        const CurvePoint& last = points[static_cast<std::size_t>(n) - 1];
        tResult.Load[kResultLast] = last.Load;
        tResult.Disp[kResultLast] = last.Disp;
        tResult.Time[kResultLast] = last.Time;
    }
    const std::filesystem::path path = folder / kTempDataFileName;
    sDataFile = path.string();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // Deleted again at once: written without waiting for the disk.
    AtomicFileWriter file(path);
    const bool ok = WriteDataFileBytes(tDataInfo, tResult, points,
                                       [&file](std::span<const std::uint8_t> piece) { return file.Write(piece); }) &&
                    file.Commit(FileFlush::None);
    std::filesystem::remove(path, ec);
    return ok;
}

void ADsaveErase() {
    aLivePoints.clear();
    aLivePoints.shrink_to_fit();
    nLiveCount = 0;
    nLiveCapacity = 0;
}

}  // namespace qirel
