/*
 * Writes new sample data files derived from a loaded slot: a smoothed copy, whose load and
 * displacement pass through a per-channel moving average before the yield is detected again, and a
 * cut copy holding only the points CutBegin..CutEnd. Each converts the slot's records to their
 * stored units, writes the whole file, and only then points the slot at the copy as a binary
 * sample. The smoothing rings are shared state, reset before each curve.
 */
#include "core/sample_copies.h"

#include <algorithm>
#include <array>
#include <new>

#include "analysis/yield.h"
#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/result_items.h"
#include "core/settings.h"

namespace qirel {

namespace {

// Each ring keeps at most 100 of the latest values of one channel; the window in use comes from
// the machine setup's SmoothLen for that channel, clamped to 1..100.
constexpr int kRingPlaces = 100;
constexpr int kRingChannels = 8;

struct SmoothRing {
    std::array<double, kRingPlaces> place{};
    int next = 0;
    int count = 0;
};
std::array<SmoothRing, kRingChannels> gRings;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string s) {
    for (char& c : s) c = LowerAscii(c);
    return s;
}

// path less its last four characters, the mark ("_f" or "_c"), then those
// four characters (".dat" for a text sample); the path itself when it
// already is such a copy.
std::string CopyName(const std::string& path, std::int16_t format, const char* mark) {
    // A path shorter than four characters has no tail to keep: "ab" becomes "ab_f.dat".
    if (path.size() < 4) return path + mark + ".dat";
    const std::string head = path.substr(0, path.size() - 4);
    const std::string tail = path.substr(path.size() - 4);
    // A text sample's copy is written as binary, so "s1.csv" gives "s1_f.dat".
    if (format == kFormatText) return head + mark + ".dat";
    // A case-blind match keeps a copy from gaining a second mark: "run_F.DAT" with "_f" comes back
    // unchanged, so smoothing a smoothed copy rewrites that copy.
    if (Lower(path).ends_with(std::string(mark) + Lower(tail))) return path;
    return head + mark + tail;
}

// The slot must lie below nSampleCount and inside every per-slot array the copies read or change.
bool SlotExists(int slot) {
    return slot >= 0 && slot < nSampleCount && static_cast<std::size_t>(slot) < aSampleCurve.size() &&
           static_cast<std::size_t>(slot) < aSampleInfo.size() && static_cast<std::size_t>(slot) < aSampleResult.size() &&
           static_cast<std::size_t>(slot) < aSampleFile.size() && static_cast<std::size_t>(slot) < aSampleFormat.size();
}

// Count, taken as 0 when negative, but never more than the stored points.
std::int32_t PointCount(const SampleCurve& c) {
    return static_cast<std::int32_t>(std::min<std::size_t>(c.Stored.size(), static_cast<std::size_t>(std::max(c.Count, 0))));
}

// The slot's records in its stored units, ready for a file.
void StoredRecords(int slot, DataInfoRecord& info, ResultRecord& result) {
    info = aSampleInfo[slot];
    result = aSampleResult[slot];
    ConvertInfoToStored(info);
    ConvertResultToStored(info, result);
}

void SwitchSlotToCopy(int slot, std::string& path, const std::string& copy) {
    path = copy;
    aSampleFile[slot] = copy;
    aSampleFormat[slot] = kFormatBinary;
}

}  // namespace

void ResetSmoothRing(std::int16_t channel) {
    if (channel < 0 || channel >= kRingChannels) return;
    gRings[static_cast<std::size_t>(channel)] = SmoothRing{};
}

// Puts value into the channel's ring and returns an average ending at it. While at least the
// window n remains after point i, it averages every filled place: window 3 and values 1,2,3,4 give
// (2+3+4)/3 = 3 at the fourth. Nearer the end it averages only the e latest values, so at i =
// last-1 the value itself comes back.
double StepMovingAverage(std::int32_t last, std::int32_t i, std::int16_t channel, double value) {
    if (channel < 0 || channel >= kRingChannels) return value;
    SmoothRing& ring = gRings[static_cast<std::size_t>(channel)];
    const int n = std::clamp<std::int32_t>(tMachineSetup.SmoothLen[static_cast<std::size_t>(channel)], 1, kRingPlaces);
    const std::int64_t e = static_cast<std::int64_t>(last) - i;  // points still to come after point i
    ring.next %= n;
    ring.place[static_cast<std::size_t>(ring.next)] = value;
    ring.next = (ring.next + 1) % n;
    ring.count = std::min(ring.count + 1, n);
    if (e >= n) {
        double sum = 0;
        for (int k = 0; k < ring.count; ++k) sum += ring.place[static_cast<std::size_t>(k)];
        return sum / ring.count;
    }
    const int w = static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(e, ring.count)));
    double sum = 0;
    int k = ring.next;
    for (int j = 0; j < w; ++j) {
        k = (k - 1 + n) % n;
        sum += ring.place[static_cast<std::size_t>(k)];
    }
    return sum / w;
}

std::string SmoothedCopyName(const std::string& path, std::int16_t format) { return CopyName(path, format, "_f"); }

std::string CutCopyName(const std::string& path, std::int16_t format) { return CopyName(path, format, "_c"); }

bool WriteSmoothedCopy(int slot, std::string& path, const ProgressFn& progress) {
    if (!SlotExists(slot)) return false;
    SampleCurve& curve = aSampleCurve[slot];
    const std::int32_t n = PointCount(curve);
    // Channel 0 smooths the load and channel 1 the displacement; both start empty for each curve.
    ResetSmoothRing(0);
    ResetSmoothRing(1);
    if (progress) progress(0);
    const std::string copy = SmoothedCopyName(path, aSampleFormat[slot]);

    std::vector<CurvePoint> smoothed;
    try {
        smoothed.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            CurvePoint p = curve.Stored[static_cast<std::size_t>(i)];
            if (progress && i % 100 == 0) progress(static_cast<double>(i) / n * 100);
            if (i < n - 1) {
                p.Load = StepMovingAverage(n - 1, i, 0, p.Load);
                p.Disp = StepMovingAverage(n - 1, i, 1, p.Disp);
            }
            smoothed.push_back(p);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }

    // The smoothed points go into the slot so that the yield is detected on
    // the smoothed curve in display units; the originals are kept aside until
    // the copy is on disk.
    std::vector<CurvePoint> keepStored = std::move(curve.Stored);
    std::vector<CurvePoint> keepShown = std::move(curve.Shown);
    const std::array<double, 5> keepMax = curve.Max, keepMin = curve.Min;
    const std::int32_t keepCount = curve.Count;
    // Every member the steps below replace is saved, so a failure anywhere can put the slot back
    // as it was.
    const ResultRecord keepResult = aSampleResult[slot];
    bool ok = false;
    try {
        curve.Stored = std::move(smoothed);
        curve.Count = n;
        RebuildDisplayCurve(slot);
        curve.Max = keepMax;  // the extremes stay as they were
        curve.Min = keepMin;

        ResultRecord& res = aSampleResult[slot];
        const DataInfoRecord& info = aSampleInfo[slot];
        // The yield offset is a fraction of the gauge length when OffsetBasis is set, else of the
        // displacement at break: offset 0.002 on a 50 mm gauge gives 0.1 mm.
        const double base =
            tSettings.Yield.OffsetBasis != 0 ? info.GaugeLength : GetSamplePoint(slot, res.BreakIndex).Disp;
        DetectYield(slot, res, info, tSettings.Yield.LowerRatio, tSettings.Yield.UpperRatio, tSettings.Yield.MaxRatio,
                    tSettings.Yield.Offset * base);

        DataInfoRecord fileInfo;
        ResultRecord fileResult;
        StoredRecords(slot, fileInfo, fileResult);
        ok = WriteDataFile(copy, fileInfo, fileResult, curve.Stored);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Points, extremes, count and results return to their values before the call, and the caller's
    // path is left as it was.
    if (!ok) {
        curve.Stored = std::move(keepStored);
        curve.Shown = std::move(keepShown);
        curve.Max = keepMax;
        curve.Min = keepMin;
        curve.Count = keepCount;
        aSampleResult[slot] = keepResult;
        return false;
    }
    SwitchSlotToCopy(slot, path, copy);
    return true;
}

// Each slot is smoothed from its own path; the indices of slots whose copy failed are returned,
// none when all succeed.
std::vector<int> SmoothAllCurves(const ProgressFn& progress) {
    std::vector<int> failed;
    for (int slot = 0; slot < nSampleCount && static_cast<std::size_t>(slot) < aSampleFile.size(); ++slot) {
        std::string path = aSampleFile[slot];
        if (!WriteSmoothedCopy(slot, path, progress)) failed.push_back(slot);
    }
    return failed;
}

bool WriteCutCopy(int slot, std::string& path, const ProgressFn& progress) {
    if (!SlotExists(slot)) return false;
    const SampleCurve& curve = aSampleCurve[slot];
    const std::int32_t n = PointCount(curve);
    const std::int32_t begin = aSampleInfo[slot].CutBegin;
    const std::int32_t end = aSampleInfo[slot].CutEnd;
    // The range CutBegin..CutEnd is inclusive; a reversed range or one past the last counted point
    // writes nothing.
    if (begin < 0 || end < begin || end >= n) return false;
    if (progress) progress(0);
    const std::string copy = CutCopyName(path, aSampleFormat[slot]);

    DataInfoRecord fileInfo;
    ResultRecord fileResult;
    StoredRecords(slot, fileInfo, fileResult);
    // The written header carries kDataInfoSignature whatever signature the loaded information
    // held.
    fileInfo.Signature.assign(kDataInfoSignature);

    const CurvePoint zero = curve.Stored[static_cast<std::size_t>(begin)];
    // EditChannel 0, 1 and 2 choose whether load, displacement and time become relative to the
    // first cut point; strength and elongation are copied as stored.
    const bool zeroLoad = tSettings.EditChannel[0] != 0;
    const bool zeroDisp = tSettings.EditChannel[1] != 0;
    const bool zeroTime = tSettings.EditChannel[2] != 0;
    // Progress runs over end + TailCut + 1 points: end 999 with TailCut 0 shows 50 at point 500.
    const double progressSpan = static_cast<double>(end) + tSettings.TailCut + 1;
    bool ok = false;
    try {
        std::vector<CurvePoint> points;
        points.reserve(static_cast<std::size_t>(end - begin) + 1);
        for (std::int32_t i = begin; i <= end; ++i) {
            CurvePoint p = curve.Stored[static_cast<std::size_t>(i)];
            if (zeroLoad) p.Load -= zero.Load;
            if (zeroDisp) p.Disp -= zero.Disp;
            if (zeroTime) p.Time -= zero.Time;
            if (progress && i % 100 == 0 && progressSpan != 0) progress(i / progressSpan * 100);
            points.push_back(p);
        }
        ok = WriteDataFile(copy, fileInfo, fileResult, points);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Unlike the smoothed copy, the loaded curve and results stay as they were; only the slot's
    // file moves to the copy.
    if (!ok) return false;
    SwitchSlotToCopy(slot, path, copy);
    return true;
}

}  // namespace qirel
