#include "core/loaded_samples.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <new>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "analysis/strength.h"
#include "analysis/yield.h"
#include "core/codepage.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/settings.h"
#include "core/units.h"

namespace qirel {

std::vector<std::string> aSampleFile;
std::vector<DataInfoRecord> aSampleInfo;
std::vector<ResultRecord> aSampleResult;
std::vector<SampleCurve> aSampleCurve;
std::vector<PeelPeakSet> aPeelPeaks;
std::vector<std::int16_t> aSampleFormat;
std::int16_t nSampleCount = 0;
std::int16_t nLoadedFormat = 0;

namespace {

bool SlotExists(int slot) {
    return slot >= 0 && slot < nSampleCount && static_cast<std::size_t>(slot) < aSampleCurve.size() &&
           static_cast<std::size_t>(slot) < aSampleInfo.size() && static_cast<std::size_t>(slot) < aSampleResult.size();
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string LowerTail(std::string_view s, std::size_t n) {
    std::string t(s.substr(s.size() >= n ? s.size() - n : 0));
    for (char& c : t) c = LowerAscii(c);
    return t;
}

// Converts stored-unit points of one sample into display points. Built once
// per sample; each conversion gives exactly what ConvertPointToDisplay gives.
class DisplayConverter {
public:
    explicit DisplayConverter(const DataInfoRecord& info)
        : strength_(info, tSettings.Units.Stress),
          loadFactor_(ChangeForceUnit(1, info.LoadUnit, tSettings.Units.Load)),
          lengthFactor_(ChangeLengthUnit(1, info.LengthUnit, tSettings.Units.Length)),
          gauge_(info.GaugeLength),
          timeTo_(tSettings.Units.Time) {}

    CurvePoint operator()(const CurvePoint& p) const {
        CurvePoint q;
        // The unit conversions are one multiplication by the table factor.
        q.Load = p.Load * loadFactor_;
        q.Disp = p.Disp * lengthFactor_;
        q.Strength = strength_(p.Load);
        q.Elong = ComputePercent(q.Disp, gauge_);
        q.Time = timeTo_ == 0 ? p.Time : ChangeTimeUnit(p.Time, 0, timeTo_);
        return q;
    }

private:
    StrengthFormula strength_;
    double loadFactor_;
    double lengthFactor_;
    double gauge_;
    int timeTo_;
};

// Running extremes of the shown points and the index of the highest load
// (of equal highest loads the first).
struct Extremes {
    std::array<double, 5> max{}, min{};
    std::int32_t maxIndex = 0;
    std::int32_t seen = 0;

    static void Update(double v, double& hi, double& lo) {
        if (v > hi) hi = v;
        if (v < lo) lo = v;
    }
    void add(const CurvePoint& p) {
        if (seen == 0) {
            maxIndex = 0;
            max = min = {p.Load, p.Disp, p.Strength, p.Elong, p.Time};
        } else {
            if (p.Load > max[0]) maxIndex = seen;
            Update(p.Load, max[0], min[0]);
            Update(p.Disp, max[1], min[1]);
            Update(p.Strength, max[2], min[2]);
            Update(p.Elong, max[3], min[3]);
            Update(p.Time, max[4], min[4]);
        }
        ++seen;
    }
};

// Asks the system to back a large array with huge pages (fewer page faults
// and address translations for a long curve); a hint that may be ignored.
void AdviseHugePages(const void* p, std::size_t bytes) {
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Sizes both arrays of a curve to n points, releasing a much larger buffer
// left from an earlier, longer curve (memory already there is reused).
void PrepareCurve(SampleCurve& curve, std::size_t n) {
    for (auto* v : {&curve.Stored, &curve.Shown}) {
        if (v->capacity() > n + n / 8 + 1024) std::vector<CurvePoint>().swap(*v);
        if (v->capacity() < n) {
            v->clear();
            v->reserve(n);  // not yet touched: the hint applies to every page
            AdviseHugePages(v->data(), n * sizeof(CurvePoint));
        }
        v->resize(n);
    }
}

// The yield and the result points 0 to 2 of a freshly read slot (its points,
// indices and records in place). `fromCurveOnly` also takes the maximum's load
// and strength and the break elongation from the curve (a sample without a
// stored result record).
void FinishReadSlot(int slot, bool fromCurveOnly) {
    DataInfoRecord& info = aSampleInfo[slot];
    ResultRecord& res = aSampleResult[slot];
    const double base =
        tSettings.Yield.OffsetBasis != 0 ? info.GaugeLength : GetSamplePoint(slot, res.BreakIndex).Disp;
    const double offset = tSettings.Yield.Offset * base;
    DetectYield(slot, res, info, tSettings.Yield.LowerRatio, tSettings.Yield.UpperRatio, tSettings.Yield.MaxRatio,
                offset);

    const CurvePoint y = GetSamplePoint(slot, res.YieldIndex);
    res.Load[kResultYield] = y.Load;
    res.Disp[kResultYield] = y.Disp;
    res.Strength[kResultYield] = y.Strength;
    res.Elong[kResultYield] = y.Elong;
    res.Time[kResultYield] = y.Time;
    const CurvePoint m = GetSamplePoint(slot, res.MaxIndex);
    res.Disp[kResultMax] = m.Disp;
    res.Elong[kResultMax] = m.Elong;
    res.Time[kResultMax] = m.Time;
    const CurvePoint b = GetSamplePoint(slot, res.BreakIndex);
    res.Load[kResultBreak] = b.Load;
    res.Disp[kResultBreak] = b.Disp;
    res.Strength[kResultBreak] = b.Strength;
    res.Time[kResultBreak] = b.Time;
    if (fromCurveOnly) {
        res.Load[kResultMax] = m.Load;
        res.Strength[kResultMax] = m.Strength;
        res.Elong[kResultBreak] = b.Elong;
    }
}

// Sets the indices a reader derives from the number of points.
void SetReadIndices(int slot, std::int32_t n, std::int32_t maxIndex) {
    DataInfoRecord& info = aSampleInfo[slot];
    ResultRecord& res = aSampleResult[slot];
    info.CutBegin = 0;
    info.CutEnd = n - 1;
    res.BreakIndex = n - 2;
    res.LastIndex = n - 1;
    res.ZeroShift = 0;
    res.ZeroIndex = 0;
    res.MaxIndex = maxIndex;
}

class FileHandle {
public:
    explicit FileHandle(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    // The length of a regular file, or -1.
    long long length() const {
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        return static_cast<long long>(st.st_size);
    }
    // Reads up to n bytes (fewer only at the end of the file); -1 on error.
    long long readFully(std::uint8_t* buf, std::size_t n) {
        std::size_t got = 0;
        while (got < n) {
            ssize_t r = ::read(fd_, buf + got, n - got);
            if (r < 0) {
                if (errno == EINTR) continue;
                return -1;
            }
            if (r == 0) break;
            got += static_cast<std::size_t>(r);
        }
        return static_cast<long long>(got);
    }

private:
    int fd_;
};

}  // namespace

std::int16_t SampleFormatOfPath(std::string_view path) {
    const std::string ext = LowerTail(path, 3);
    if (ext == "dat") return kFormatBinary;
    if (ext == "csv") return kFormatText;
    return nLoadedFormat;
}

int AddSampleSlot(const std::string& path) { return AddSampleSlot(path, SampleFormatOfPath(path)); }

int AddSampleSlot(const std::string& path, std::int16_t format) {
    if (nSampleCount >= std::numeric_limits<std::int16_t>::max()) return -1;
    const std::size_t n = static_cast<std::size_t>(nSampleCount);
    try {
        aSampleFile.resize(n + 1);
        aSampleInfo.resize(n + 1);
        aSampleResult.resize(n + 1);
        aSampleCurve.resize(n + 1);
        aPeelPeaks.resize(n + 1);
        aSampleFormat.resize(n + 1);
    } catch (const std::bad_alloc&) {
        aSampleFile.resize(n);
        aSampleInfo.resize(n);
        aSampleResult.resize(n);
        aSampleCurve.resize(n);
        aPeelPeaks.resize(n);
        aSampleFormat.resize(n);
        return -1;
    }
    aSampleFile[n] = path;
    aSampleInfo[n] = DataInfoRecord{};
    aSampleResult[n] = ResultRecord{};
    aSampleCurve[n] = SampleCurve{};
    aPeelPeaks[n] = PeelPeakSet{};
    aSampleFormat[n] = format;
    if (format == kFormatBinary || format == kFormatText) nLoadedFormat = format;
    ++nSampleCount;
    return static_cast<int>(n);
}

void RemoveSampleSlot(int slot) {
    if (!SlotExists(slot)) return;
    auto erase = [slot](auto& v) {
        if (static_cast<std::size_t>(slot) < v.size()) v.erase(v.begin() + slot);
    };
    erase(aSampleFile);
    erase(aSampleInfo);
    erase(aSampleResult);
    erase(aSampleCurve);
    erase(aPeelPeaks);
    erase(aSampleFormat);
    --nSampleCount;
}

void ClearSampleSlots() {
    aSampleFile.clear();
    aSampleInfo.clear();
    aSampleResult.clear();
    aSampleCurve.clear();
    aPeelPeaks.clear();
    aSampleFormat.clear();
    nSampleCount = 0;
    nLoadedFormat = 0;
}

bool LoadCurveFile(const std::string& path, int slot) {
    if (!SlotExists(slot) || static_cast<std::size_t>(slot) >= aSampleFormat.size()) return false;
    switch (aSampleFormat[slot]) {
        case kFormatBinary: return ReadDataFileCurve(path, slot);
        case kFormatText: return ReadTextExportCurve(path, slot);
        default: return false;
    }
}

bool ReadDataFileCurve(const std::string& path, int slot) {
    if (!SlotExists(slot)) return false;
    SampleCurve& curve = aSampleCurve[slot];
    curve.Count = 0;
    FileHandle file(path);
    if (!file.isOpen()) return false;
    const long long length = file.length();
    const long long b = length - static_cast<long long>(kDataHeaderSize);
    if (length < 0 || b <= 0) return false;

    std::array<std::uint8_t, kDataHeaderSize> head{};
    if (file.readFully(head.data(), head.size()) != static_cast<long long>(head.size())) return false;
    DataInfoRecord& info = aSampleInfo[slot];
    ResultRecord& res = aSampleResult[slot];
    {
        ByteReader r(head);
        info.read(r);
        ReadResultRecord(r, res);
    }
    ConvertInfoToDisplay(info);
    ConvertResultToDisplay(info, res);

    const long long nFile = b / static_cast<long long>(kCurvePointSize);
    if (nFile < 1) return false;
    if (nFile > std::numeric_limits<std::int32_t>::max() - 1) return false;
    const auto n = static_cast<std::int32_t>(nFile);
    SetReadIndices(slot, n, 0);

    try {
        PrepareCurve(curve, static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        curve.Stored.clear();
        curve.Shown.clear();
        return false;
    }
    curve.Count = n;

    const DisplayConverter convert(info);
    Extremes ext;
    // Read in pieces small enough to come from the heap the process already holds.
    constexpr std::size_t kChunkPoints = 3072;
    std::vector<std::uint8_t> chunk(kChunkPoints * kCurvePointSize);
    CurvePoint* stored = curve.Stored.data();
    CurvePoint* shown = curve.Shown.data();
    std::int32_t i = 0;
    bool ok = true;
    while (i < n) {
        const std::size_t want = std::min<std::size_t>(kChunkPoints, static_cast<std::size_t>(n - i));
        const long long got = file.readFully(chunk.data(), want * kCurvePointSize);
        const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / kCurvePointSize : 0;
        const std::uint8_t* src = chunk.data();
        for (std::size_t k = 0; k < whole; ++k, ++i, src += kCurvePointSize) {
            const CurvePoint p = DecodeCurvePoint(src);
            const CurvePoint q = convert(p);
            stored[i] = p;
            shown[i] = q;
            ext.add(q);
        }
        if (whole < want) {  // the file shrank or could not be read further
            ok = false;
            break;
        }
    }
    if (i < n) {
        curve.Stored.resize(static_cast<std::size_t>(i));
        curve.Shown.resize(static_cast<std::size_t>(i));
    }
    curve.Count = i;
    if (i > 0) {
        curve.Max = ext.max;
        curve.Min = ext.min;
        res.MaxIndex = ext.maxIndex;
    }
    if (!ok) return false;
    FinishReadSlot(slot, false);
    return true;
}

namespace {

// The fields of one text line: split at commas, at most 21 fields; the text
// after the 21st comma is not looked at.
std::vector<std::string_view> SplitFields(std::string_view line) {
    constexpr std::size_t kMaxFields = 21;
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (fields.size() < kMaxFields) {
        const std::size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(pos));
            break;
        }
        fields.push_back(line.substr(pos, comma - pos));
        pos = comma + 1;
    }
    return fields;
}

// Column quantity from its title (exact comparison, either language).
int QuantityOfTitle(const std::string& title) {
    if (title == "하중" || title == "Load") return kQuantityLoad;
    if (title == "변위" || title == "Disp") return kQuantityDisp;
    if (title == "강도" || title == "Strength") return kQuantityStrength;
    if (title == "신율" || title == "Elong") return kQuantityElong;
    if (title == "시간" || title == "Time") return kQuantityTime;
    return -1;
}

std::string CleanField(std::string_view cp949) {
    std::string s(cp949);
    std::replace(s.begin(), s.end(), '\0', ' ');
    return TrimBlanks(FromCp949(s));
}

}  // namespace

bool ReadTextExportCurve(const std::string& path, int slot) {
    if (!SlotExists(slot)) return false;
    SampleCurve& curve = aSampleCurve[slot];
    curve.Count = 0;
    std::optional<Bytes> data = ReadWholeFile(path);
    if (!data) return false;

    DataInfoRecord& info = aSampleInfo[slot];
    ResultRecord& res = aSampleResult[slot];
    info = tDataInfo;
    // A text sample carries no results: they are derived from its own points
    // below, never taken over from another sample.
    res = ResultRecord{};

    std::array<int, 21> column;
    column.fill(-1);
    CurvePoint work;
    bool perLength = false;
    std::optional<DisplayConverter> convert;
    Extremes ext;
    curve.Stored.clear();
    curve.Shown.clear();

    const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    std::size_t pos = 0;
    std::int64_t lineNo = 0;
    try {
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
            pos = end == std::string_view::npos ? text.size() : end + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const std::vector<std::string_view> fields = SplitFields(line);

            if (lineNo == 0) {
                const std::string name = FromCp949(fields[0]);
                for (int kind = 0; kind < kTestKindCount; ++kind) {
                    if (EqualsNoCase(name, GetTestKindName(kind))) {
                        info.TestKind = static_cast<std::int16_t>(kind);
                        break;
                    }
                }
                const int firstKind = aSampleInfo.empty() ? -1 : aSampleInfo[0].TestKind;
                perLength = firstKind == 4 || firstKind == 5;
            } else if (lineNo == 1) {
                for (std::size_t j = 0; j < fields.size(); ++j) column[j] = QuantityOfTitle(FromCp949(fields[j]));
            } else if (lineNo == 2) {
                for (std::size_t j = 0; j < fields.size(); ++j) {
                    const std::string unit = CleanField(fields[j]);
                    switch (column[j]) {
                        case kQuantityLoad:
                            for (int c = 0; c < 7; ++c)
                                if (EqualsNoCase(unit, ForceUnitName(c))) {
                                    info.LoadUnit = static_cast<std::int16_t>(c);
                                    break;
                                }
                            break;
                        case kQuantityDisp:
                            for (int c = 0; c < 5; ++c)
                                if (EqualsNoCase(unit, LengthUnitName(c))) {
                                    info.LengthUnit = static_cast<std::int16_t>(c);
                                    break;
                                }
                            break;
                        case kQuantityStrength:
                            for (int c = 0; c <= 35; ++c)
                                if (EqualsNoCase(unit, GetStressUnitName(c, 0, perLength ? 1 : 0, tSettings.Language))) {
                                    info.StressUnit = static_cast<std::int16_t>(c);
                                    break;
                                }
                            break;
                        case kQuantityTime:
                            for (int c = 0; c < 3; ++c)
                                if (EqualsNoCase(unit, TimeUnitName(c))) {
                                    info.TimeUnit = static_cast<std::int16_t>(c);
                                    break;
                                }
                            break;
                        default: break;
                    }
                }
            } else {
                if (!convert) convert.emplace(info);
                for (std::size_t j = 0; j < fields.size(); ++j) {
                    switch (column[j]) {
                        case kQuantityLoad: work.Load = ParseLeadingNumber(fields[j]); break;
                        case kQuantityDisp: work.Disp = ParseLeadingNumber(fields[j]); break;
                        case kQuantityTime: {
                            // Points keep their time in seconds.
                            const double t = ParseLeadingNumber(fields[j]);
                            work.Time = (info.TimeUnit > 0 && info.TimeUnit < 5) ? ChangeTimeUnit(t, info.TimeUnit, 0) : t;
                            break;
                        }
                        default: break;
                    }
                }
                if (curve.Stored.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1))
                    break;
                const CurvePoint s = (*convert)(work);
                curve.Stored.push_back(work);
                curve.Shown.push_back(s);
                ext.add(s);
            }
            ++lineNo;
        }
    } catch (const std::bad_alloc&) {
        curve.Stored.clear();
        curve.Shown.clear();
        return false;
    }

    const auto n = static_cast<std::int32_t>(curve.Stored.size());
    curve.Count = n;
    if (n > 0) {
        curve.Max = ext.max;
        curve.Min = ext.min;
        SetReadIndices(slot, n, ext.maxIndex);
        FinishReadSlot(slot, true);
    }
    return true;
}

void RebuildDisplayCurve(int slot) {
    if (!SlotExists(slot)) return;
    SampleCurve& curve = aSampleCurve[slot];
    const DisplayConverter convert(aSampleInfo[slot]);
    const std::size_t n = std::min(curve.Stored.size(), static_cast<std::size_t>(std::max(curve.Count, 0)));
    curve.Shown.resize(n);
    Extremes ext;
    for (std::size_t i = 0; i < n; ++i) {
        curve.Shown[i] = convert(curve.Stored[i]);
        ext.add(curve.Shown[i]);
    }
    if (n > 0) {
        curve.Max = ext.max;
        curve.Min = ext.min;
    }
}

CurvePoint ConvertPointToDisplay(int slot, const CurvePoint& point) {
    if (!SlotExists(slot)) return CurvePoint{};
    return DisplayConverter(aSampleInfo[slot])(point);
}

void ConvertPointToStored(int slot, CurvePoint& point) {
    if (!SlotExists(slot)) return;
    const DataInfoRecord& info = aSampleInfo[slot];
    const auto& u = tSettings.Units;
    point.Load = ChangeForceUnit(point.Load, u.Load, info.LoadUnit);
    point.Disp = ChangeLengthUnit(point.Disp, u.Length, info.LengthUnit);
    point.Time = ChangeTimeUnit(point.Time, u.Time, 0);
}

CurvePoint GetSamplePoint(int slot, std::int32_t index) {
    if (!SlotExists(slot)) return CurvePoint{};
    const SampleCurve& curve = aSampleCurve[slot];
    const auto count = static_cast<std::int64_t>(std::min<std::size_t>(curve.Shown.size(), std::max(curve.Count, 0)));
    if (index < 0 || index >= count) return CurvePoint{};
    CurvePoint p = curve.Shown[static_cast<std::size_t>(index)];
    const ResultRecord& res = aSampleResult[slot];
    if (res.ZeroShift == -1) {
        if (res.ZeroIndex < 0 || res.ZeroIndex >= count) return CurvePoint{};
        const CurvePoint& z = curve.Shown[static_cast<std::size_t>(res.ZeroIndex)];
        p.Load -= z.Load;
        p.Disp -= z.Disp;
        p.Strength -= z.Strength;
        p.Elong -= z.Elong;
        p.Time -= z.Time;
    }
    return p;
}

std::int32_t GetUsablePointCount(int slot) {
    if (!SlotExists(slot)) return 0;
    const std::int64_t count = aSampleCurve[slot].Count;
    const std::int64_t usable =
        count - (static_cast<std::int64_t>(tSettings.TailCut) + static_cast<std::int64_t>(aSampleResult[slot].ZeroIndex));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(usable, 0, std::max<std::int64_t>(count, 0)));
}

std::string GetFileStem(std::string_view path) {
    const std::size_t sep = path.find_last_of("/\\");
    std::string_view name = sep == std::string_view::npos ? path : path.substr(sep + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        const std::string ext = LowerTail(name.substr(dot + 1), std::string_view::npos);
        if (ext == "dat" || ext == "lot" || ext == "mtd") name = name.substr(0, dot);
    }
    return std::string(name);
}

}  // namespace qirel
