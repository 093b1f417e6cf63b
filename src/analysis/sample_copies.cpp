#include "analysis/sample_copies.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <system_error>

#include "analysis/sample_reading.h"
#include "analysis/yield.h"
#include "core/calibration_records.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"

namespace qirel {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string s) {
    for (char& c : s) c = LowerAscii(c);
    return s;
}

// path less its last four characters, the mark ("_f" or "_c"), then those
// four characters (".dat" for a text sample); the path itself when it
// already is such a copy.
std::string CopyName(const std::string& path, std::int16_t format, const char* mark) {
    if (path.size() < 4) return path + mark + ".dat";
    const std::string head = path.substr(0, path.size() - 4);
    const std::string tail = path.substr(path.size() - 4);
    if (format == kFormatText) return head + mark + ".dat";
    if (Lower(path).ends_with(std::string(mark) + Lower(tail))) return path;
    return head + mark + tail;
}

std::int32_t PointCount(const SampleCurve& c) {
    const std::size_t held = c.StoredInShown ? c.Shown.size() : c.Stored.size();
    return static_cast<std::int32_t>(std::min<std::size_t>(held, static_cast<std::size_t>(std::max(c.Count, 0))));
}

// The sample's records in its stored units, ready for a file.
void StoredRecords(const LoadedSample& sample, DataInfoRecord& info, ResultRecord& result) {
    info = sample.Info;
    result = sample.Result;
    ConvertInfoToStored(info);
    ConvertResultToStored(info, result);
}

// The check points of a copy holding the points begin..end of its source:
// a check point inside counts from the copy's first point, one outside it is
// cleared (its point is not in the copy).
void MoveCheckPointsIntoCut(ResultRecord& result, std::int32_t begin, std::int32_t end) {
    for (std::size_t k = 0; k < result.CheckOn.size(); ++k) {
        if (result.CheckOn[k] == 0) continue;
        const std::int32_t index = result.CheckIndex[k];
        if (index >= begin && index <= end) {
            result.CheckIndex[k] = index - begin;
        } else {
            result.CheckOn[k] = 0;
            result.CheckIndex[k] = 0;
        }
    }
}

void SwitchToCopy(LoadedSample& sample, std::string& path, const std::string& copy) {
    path = copy;
    sample.File = copy;
    sample.Format = kFormatBinary;
}

}  // namespace

void SmoothRings::ResetSmoothRing(std::int16_t channel) {
    if (channel < 0 || channel >= kChannels) return;
    rings_[static_cast<std::size_t>(channel)] = Ring{};
}

double SmoothRings::StepMovingAverage(std::int32_t last, std::int32_t i, std::int16_t channel, double value) {
    if (channel < 0 || channel >= kChannels) return value;
    Ring& ring = rings_[static_cast<std::size_t>(channel)];
    const int n = std::clamp<std::int32_t>(tMachineSetup().SmoothLen[static_cast<std::size_t>(channel)], 1, kPlaces);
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

bool CopyNameTaken(const std::string& copy) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(Utf8Path(copy), ec));
}

namespace {

// What a symbolic link named `path` points to, as a path of its own (made
// whole against the link's folder); none when `path` is no link.
std::optional<std::string> LinkTarget(const std::string& path) {
    std::error_code ec;
    const fs::path link = Utf8Path(path);
    if (!fs::is_symlink(fs::symlink_status(link, ec))) return std::nullopt;
    fs::path to = fs::read_symlink(link, ec);
    if (ec) return std::string();
    if (to.is_relative()) to = link.parent_path() / to;
    const std::u8string u = to.lexically_normal().u8string();
    return std::string(u.begin(), u.end());
}

}  // namespace

bool AskToReplaceByCopy(Prompts& prompts, CopyKind kind, const std::string& source, const std::string& copy) {
    const bool smoothed = kind == CopyKind::Smoothed;
    static constexpr LanguageText kTitle[2] = {{"데이터 필터링", "Smoothing"}, {"데이터 편집", "Data Cutting"}};
    // The sample's own file: its path goes before the text.
    static constexpr LanguageText kOwn[2] = {
        {" 파일 이름이 이미 _f로 끝납니다: 필터링한 데이터로 바꾸겠습니까?",
         " already ends in _f: replace it with its smoothed copy?"},
        {" 파일 이름이 이미 _c로 끝납니다: 자른 데이터로 바꾸겠습니까?", " already ends in _c: replace it with its cut copy?"}};
    // Another file of the copy's name: the copy's path, the text, the
    // sample's path, the end.
    static constexpr LanguageText kOther[2][2] = {
        {{" 파일이 이미 있습니다: ", " already exists: replace it with the smoothed copy of "},
         {"의 필터링한 데이터로 바꾸겠습니까?", "?"}},
        {{" 파일이 이미 있습니다: ", " already exists: replace it with the cut copy of "},
         {"의 자른 데이터로 바꾸겠습니까?", "?"}}};
    // A link: what it points to goes between the two parts.
    static constexpr LanguageText kLink[2] = {
        {"\r\n(링크입니다: 링크만 바뀌고 가리키는 파일 ", "\r\n(It is a link: the link is replaced, and "},
        {"은(는) 그대로입니다.)", ", which it points to, stays as it is.)"}};
    const int language = tSettings().Language;
    const auto in = [language](const LanguageText& t) { return std::string(t.In(language)); };
    const int k = smoothed ? 0 : 1;
    std::string text = copy == source ? copy + in(kOwn[k])
                                      : copy + in(kOther[k][0]) + source + in(kOther[k][1]);
    if (const auto target = LinkTarget(copy)) text += in(kLink[0]) + *target + in(kLink[1]);
    return prompts.Ask(text, in(kTitle[k]));
}

bool WriteSmoothedCopy(int slot, std::string& path, const ProgressFn& progress) {
    LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return false;
    SampleCurve& curve = sample->Curve;
    const std::int32_t n = PointCount(curve);
    SmoothRings rings;
    if (progress) progress(0);
    const std::string copy = SmoothedCopyName(path, sample->Format);

    std::vector<CurvePoint> smoothed;
    try {
        smoothed.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            CurvePoint p = curve.StoredPoint(i);
            if (progress && i % 100 == 0) progress(static_cast<double>(i) / n * 100);
            if (i < n - 1) {
                p.Load = rings.StepMovingAverage(n - 1, i, 0, p.Load);
                p.Disp = rings.StepMovingAverage(n - 1, i, 1, p.Disp);
            }
            smoothed.push_back(p);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }

    // The smoothed points go into the sample so that the yield is detected on
    // the smoothed curve in display units; the original curve is kept aside
    // until the copy is on disk.
    SampleCurve kept = std::move(curve);
    const ResultRecord keptResult = sample->Result;
    bool ok = false;
    try {
        curve = SampleCurve{};
        curve.SetStoredPoints(smoothed);
        RebuildDisplayCurve(*sample, CurrentDisplayConditions());

        const YieldSettings y = CurrentYieldSettings();
        DetectYield(*sample, y, YieldOffset(*sample, y));

        DataInfoRecord fileInfo;
        ResultRecord fileResult;
        StoredRecords(*sample, fileInfo, fileResult);
        ok = WriteDataFile(copy, fileInfo, fileResult, smoothed, AtLink::ReplaceLink);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        curve = std::move(kept);
        sample->Result = keptResult;
        return false;
    }
    SwitchToCopy(*sample, path, copy);
    // The maximum, the break and the yield of the smoothed curve, as an
    // opening of the copy gives them.
    RederiveSample(*sample, CurrentSampleReading(slot));
    return true;
}

std::vector<FailedWrite> SmoothAllCurves(const ProgressFn& progress, const MayReplaceFn& mayReplace) {
    std::vector<FailedWrite> failed;
    for (int slot = 0; slot < nSampleCount(); ++slot) {
        std::string path = aSampleFile(slot);
        const std::string copy = SmoothedCopyName(path, LoadedSamples()[slot].Format);
        if (CopyNameTaken(copy) && !(mayReplace && mayReplace(slot, copy))) continue;
        if (!WriteSmoothedCopy(slot, path, progress)) failed.push_back(FailedWriteOf(copy));
    }
    return failed;
}

bool WriteCutCopy(int slot, std::string& path, const ProgressFn& progress) {
    LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return false;
    const SampleCurve& curve = sample->Curve;
    const std::int32_t n = PointCount(curve);
    const std::int32_t begin = sample->Info.CutBegin;
    const std::int32_t end = sample->Info.CutEnd;
    if (begin < 0 || end < begin || end >= n) return false;
    if (progress) progress(0);
    const std::string copy = CutCopyName(path, sample->Format);

    DataInfoRecord fileInfo;
    ResultRecord fileResult;
    StoredRecords(*sample, fileInfo, fileResult);
    fileInfo.Signature.assign(kDataInfoSignature);
    MoveCheckPointsIntoCut(fileResult, begin, end);

    const CurvePoint zero = curve.StoredPoint(begin);
    const bool zeroLoad = tSettings().EditChannel[0] != 0;
    const bool zeroDisp = tSettings().EditChannel[1] != 0;
    const bool zeroTime = tSettings().EditChannel[2] != 0;
    const double progressSpan = static_cast<double>(end) + tSettings().TailCut + 1;
    bool ok = false;
    try {
        std::vector<CurvePoint> points;
        points.reserve(static_cast<std::size_t>(end - begin) + 1);
        for (std::int32_t i = begin; i <= end; ++i) {
            CurvePoint p = curve.StoredPoint(i);
            if (zeroLoad) p.Load -= zero.Load;
            if (zeroDisp) p.Disp -= zero.Disp;
            if (zeroTime) p.Time -= zero.Time;
            if (progress && i % 100 == 0 && progressSpan != 0) progress(i / progressSpan * 100);
            points.push_back(p);
        }
        ok = WriteDataFile(copy, fileInfo, fileResult, points, AtLink::ReplaceLink);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) return false;
    SwitchToCopy(*sample, path, copy);
    return true;
}

}  // namespace qirel
