#include "core/loaded_samples.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/codepage.h"
#include "core/fileio.h"
#include "core/language.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "core/test_kinds.h"
#include "core/units.h"

namespace qirel {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Whether the stored point `s` can be told from its shown point `q` alone:
// the same load, displacement and time bit for bit, strength and elongation
// +0 as a test records them.
bool StoredFollowsShown(const CurvePoint& s, const CurvePoint& q) {
    return ((Bits(q.Load) ^ Bits(s.Load)) | (Bits(q.Disp) ^ Bits(s.Disp)) | (Bits(q.Time) ^ Bits(s.Time)) |
            Bits(s.Strength) | Bits(s.Elong)) == 0;
}

// Whether a point read in place, shown in the units of its file, stays as it
// is but for its strength and elongation: a point as a test records it
// (strength and elongation +0) whose load, displacement and time are numbers
// (a conversion by the factor 1 keeps every bit of a number, not always those
// of a NaN).
inline bool Recorded(const CurvePoint& p) {
    return (Bits(p.Strength) | Bits(p.Elong)) == 0 && p.Load == p.Load && p.Disp == p.Disp && p.Time == p.Time;
}

// Doubles in their order as whole numbers (every bit pattern its own, the
// neighbouring doubles one apart).
inline std::int64_t OrderKey(double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits >= 0 ? bits : -(bits & std::numeric_limits<std::int64_t>::max()) - 1;
}
inline double FromOrderKey(std::int64_t key) {
    return std::bit_cast<double>(key >= 0 ? key : (-(key + 1)) | std::numeric_limits<std::int64_t>::min());
}

// Shown values converted back into the stored units (time into seconds).
inline double BackLoad(double v, const ShownConversion& m) { return m.load == 1 ? v : v / m.load; }
inline double BackLength(double v, const ShownConversion& m) { return m.length == 1 ? v : v / m.length; }
inline double BackTime(double v, const ShownConversion& m) { return m.time == 0 ? v : ChangeTimeUnit(v, m.time, 0); }

// The step from a value converted back to the stored one: 0 none, 1 to the
// next double up, 2 down; 3 when it is neither.
inline unsigned StepTo(double back, double stored) {
    if (Bits(back) == Bits(stored)) return 0;
    const std::int64_t k = OrderKey(back);
    if (k != std::numeric_limits<std::int64_t>::max() && Bits(FromOrderKey(k + 1)) == Bits(stored)) return 1;
    if (k != std::numeric_limits<std::int64_t>::min() && Bits(FromOrderKey(k - 1)) == Bits(stored)) return 2;
    return 3;
}
inline double Stepped(double v, unsigned step) {
    return step == 0 ? v : FromOrderKey(OrderKey(v) + (step == 1 ? 1 : -1));
}

// The nudge byte of SampleCurve::StoredNudges that gives stored point `s`
// back from its shown point `q`, or kNoNudge when none does.
constexpr unsigned kNoNudge = 0x100;
inline unsigned NudgeFor(const CurvePoint& s, const CurvePoint& q, const ShownConversion& m) {
    if ((Bits(s.Strength) | Bits(s.Elong)) != 0) return kNoNudge;
    const unsigned load = StepTo(BackLoad(q.Load, m), s.Load);
    const unsigned disp = StepTo(BackLength(q.Disp, m), s.Disp);
    const unsigned time = StepTo(BackTime(q.Time, m), s.Time);
    if (load == 3 || disp == 3 || time == 3) return kNoNudge;
    return load | disp << 2 | time << 4;
}
// The stored point that shown point `q` and its nudge give back.
inline CurvePoint FromShown(const CurvePoint& q, unsigned nudge, const ShownConversion& m) {
    return CurvePoint{Stepped(BackLoad(q.Load, m), nudge & 3), Stepped(BackLength(q.Disp, m), (nudge >> 2) & 3), 0, 0,
                      Stepped(BackTime(q.Time, m), (nudge >> 4) & 3)};
}

// A point copied field by field: the fields of a point just computed are
// stored one by one, never read back as wider words.
inline void CopyPoint(const CurvePoint& from, CurvePoint& to) {
    to.Load = from.Load;
    to.Disp = from.Disp;
    to.Strength = from.Strength;
    to.Elong = from.Elong;
    to.Time = from.Time;
}

// A point written where it is not read again soon: past the processor's
// cache where the processor can do so, so that it does not push out the
// points that are.
inline void StreamPoint(const CurvePoint& p, CurvePoint& to) {
#if defined(__x86_64__) && defined(__SSE2__)
    const auto put = [](double v, double& at) {
        _mm_stream_si64(reinterpret_cast<long long*>(&at), std::bit_cast<long long>(v));
    };
    put(p.Load, to.Load);
    put(p.Disp, to.Disp);
    put(p.Strength, to.Strength);
    put(p.Elong, to.Elong);
    put(p.Time, to.Time);
#else
    CopyPoint(p, to);
#endif
}
// Makes the points written by StreamPoint visible to every later read.
inline void StreamFence() {
#if defined(__x86_64__) && defined(__SSE2__)
    _mm_sfence();
#endif
}

// The extremes of shown points and the index of the highest load (of equal
// highest loads the first), folded in one chunk of a curve after the other;
// within a chunk the running values stay in registers.
class Extremes {
public:
    // Folds in points[0 .. n - 1], the points `first` .. `first + n - 1` of
    // the curve.
    void Fold(const CurvePoint* points, std::size_t n, std::size_t first) {
        if (n == 0) return;
        std::size_t k = 0;
        if (!any_) {
            any_ = true;
            const CurvePoint& p = points[0];
            max_ = min_ = {p.Load, p.Disp, p.Strength, p.Elong, p.Time};
            top_ = first;
            k = 1;
        }
        double maxLoad = max_[0], minLoad = min_[0], maxDisp = max_[1], minDisp = min_[1];
        double maxStrength = max_[2], minStrength = min_[2], maxElong = max_[3], minElong = min_[3];
        double maxTime = max_[4], minTime = min_[4];
        std::size_t top = top_;
        for (; k < n; ++k) {
            const CurvePoint& p = points[k];
            // Without a branch: a noisy rising load would mispredict it often.
            const bool higher = p.Load > maxLoad;
            top = higher ? first + k : top;
            maxLoad = higher ? p.Load : maxLoad;
            minLoad = p.Load < minLoad ? p.Load : minLoad;
            maxDisp = p.Disp > maxDisp ? p.Disp : maxDisp;
            minDisp = p.Disp < minDisp ? p.Disp : minDisp;
            maxStrength = p.Strength > maxStrength ? p.Strength : maxStrength;
            minStrength = p.Strength < minStrength ? p.Strength : minStrength;
            maxElong = p.Elong > maxElong ? p.Elong : maxElong;
            minElong = p.Elong < minElong ? p.Elong : minElong;
            maxTime = p.Time > maxTime ? p.Time : maxTime;
            minTime = p.Time < minTime ? p.Time : minTime;
        }
        max_ = {maxLoad, maxDisp, maxStrength, maxElong, maxTime};
        min_ = {minLoad, minDisp, minStrength, minElong, minTime};
        top_ = top;
    }
    std::int32_t MaxIndex() const { return static_cast<std::int32_t>(top_); }
    // Max and Min of the curve; nothing when no point was folded in.
    void StoreInto(SampleCurve& curve) const {
        if (!any_) return;
        curve.Max = max_;
        curve.Min = min_;
    }

private:
    std::array<double, 5> max_{}, min_{};
    std::size_t top_ = 0;
    bool any_ = false;
};

// Points converted and folded into the extremes a chunk at a time, so that a
// chunk is still in the processor's cache when it is read again.
constexpr std::size_t kChunkPoints = 4096;

// Asks the system to back a large array with huge pages (fewer page faults
// and address translations for a long curve); a hint that may be ignored.
void AdviseHugePages(const void* p, std::size_t bytes) {
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Sizes a point array to n places without filling them, releasing a much
// larger buffer left from an earlier, longer curve (memory already there is
// reused).
void SizeArray(PointArray& v, std::size_t n) {
    if (v.capacity() > n + n / 8 + 1024) PointArray().swap(v);
    if (v.capacity() < n) {
        v.clear();
        v.reserve(n);  // not yet touched: the hint applies to every page
        AdviseHugePages(v.data(), n * sizeof(CurvePoint));
    }
    v.resize(n);
}

void ReleaseArray(PointArray& v) { PointArray().swap(v); }
void ReleaseNudges(std::vector<std::uint8_t>& v) { std::vector<std::uint8_t>().swap(v); }

// Shown, Max and Min of the curve from its stored points, which are then
// had back from the shown ones (with their nudges) wherever all of them can
// be; returns the index of the highest shown load. A stored point is read
// before its shown place is written, so stored points held in Shown convert
// in place.
std::int32_t FillShown(SampleCurve& curve, const DisplayConverter& convert) {
    const ShownConversion made = convert.Conversion();
    auto n = static_cast<std::size_t>(std::max(curve.Count, 0));
    if (!curve.StoredInShown) {
        n = std::min(n, curve.Stored.size());
        SizeArray(curve.Shown, n);
    }
    // The stored points as they are held now.
    const ShownConversion before = curve.Made;
    std::vector<std::uint8_t> beforeNudges = std::move(curve.StoredNudges);
    curve.StoredNudges = {};
    const auto storedBefore = [&](std::size_t i) {
        if (!curve.StoredInShown) return curve.Stored[i];
        return FromShown(curve.Shown[i], beforeNudges.empty() ? 0 : beforeNudges[i], before);
    };
    // Whether every stored point so far is had back from its new shown point.
    bool held = n == static_cast<std::size_t>(std::max(curve.Count, 0));
    std::vector<std::uint8_t> nudges;
    CurvePoint* shown = curve.Shown.data();
    Extremes ext;
    for (std::size_t first = 0; first < n; first += kChunkPoints) {
        const std::size_t end = std::min(n, first + kChunkPoints);
        for (std::size_t i = first; i < end; ++i) {
            const CurvePoint s = storedBefore(i);
            CurvePoint& q = shown[i];
            convert.Convert(s, q);
            if (!held) continue;
            const unsigned nudge = NudgeFor(s, q, made);
            if (nudge == kNoNudge) {
                // From here on the stored points have an array of their own:
                // those before from their new shown points, this one, and
                // those after as they are held still.
                held = false;
                if (curve.StoredInShown) {
                    SizeArray(curve.Stored, n);
                    for (std::size_t k = i + 1; k < n; ++k) curve.Stored[k] = storedBefore(k);
                    for (std::size_t k = 0; k < i; ++k)
                        curve.Stored[k] = FromShown(shown[k], nudges.empty() ? 0 : nudges[k], made);
                    curve.Stored[i] = s;
                    curve.StoredInShown = false;
                    ReleaseNudges(beforeNudges);
                }
                ReleaseNudges(nudges);
                continue;
            }
            if (nudge != 0 && nudges.empty()) nudges.assign(n, 0);
            if (!nudges.empty()) nudges[i] = static_cast<std::uint8_t>(nudge);
        }
        ext.Fold(shown + first, end - first, first);
    }
    ext.StoreInto(curve);
    if (held) {
        ReleaseArray(curve.Stored);
        curve.StoredInShown = true;
        curve.Made = made;
        curve.StoredNudges = std::move(nudges);
    } else {
        curve.Made = ShownConversion{};
    }
    return ext.MaxIndex();
}

// The indices of the results that a curve of n points whose first highest
// load is at maxIndex gives.
void SetPointIndices(ResultRecord& res, std::int32_t n, std::int32_t maxIndex) {
    res.BreakIndex = n - 2;
    res.LastIndex = n - 1;
    res.ZeroShift = 0;
    res.ZeroIndex = 0;
    res.MaxIndex = maxIndex;
}

// Sets the indices a reader derives from the number of points.
void SetReadIndices(LoadedSample& sample, std::int32_t n, std::int32_t maxIndex) {
    sample.Info.CutBegin = 0;
    sample.Info.CutEnd = n - 1;
    SetPointIndices(sample.Result, n, maxIndex);
}

// The records of a data file's header, in display units: its test
// information and results as the file holds them, then converted.
void DecodeHeaderRecords(std::span<const std::uint8_t> head, DataInfoRecord& info, ResultRecord& res,
                         const DisplayConditions& c) {
    ByteReader r(head);
    info.read(r);
    ReadResultRecord(r, res);
    ConvertInfoToDisplay(info, c.units);
    ConvertResultToDisplay(info, res, c.units);
}

class FileHandle {
public:
    // Opened without blocking: a pipe or a terminal named as a sample must
    // not wait for its other end (RegularFileSize() then refuses it).
    explicit FileHandle(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    // The length of a regular file, or -1.
    long long RegularFileSize() const {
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

// The text of a field of a header line, in the file's encoding.
std::string FieldText(std::string_view field, bool utf8) { return utf8 ? std::string(field) : FromCp949(field); }

std::string CleanField(std::string_view field, bool utf8) {
    std::string s(field);
    std::replace(s.begin(), s.end(), '\0', ' ');
    return TrimBlanks(FieldText(s, utf8));
}

// The test kind the first line of a text sample names (its first field), or
// -1. Both languages' names are known whatever the current language: a lab
// that works in both opens the exports of either, and no name of one
// language is a name of the other.
int KindOfTestKindLine(const std::vector<std::string_view>& fields, bool utf8) {
    const std::string name = FieldText(fields[0], utf8);
    for (const int language : {kLanguageKorean, kLanguageEnglish})
        for (int kind = 0; kind < kTestKindCount; ++kind)
            if (EqualsNoCase(name, GetTestKindName(kind, language))) return kind;
    return -1;
}

// The strength unit a unit field names: in `language` first, then in the
// other language (an export of the other language names its area unit in
// that language's spelling); -1 for none.
int StressUnitOfText(const std::string& unit, bool perLength, int language) {
    const int other = language == kLanguageKorean ? kLanguageEnglish : kLanguageKorean;
    for (const int in : {language, other})
        for (int u = 0; u <= 35; ++u)
            if (EqualsNoCase(unit, GetStressUnitName(u, 0, perLength ? 1 : 0, in))) return u;
    return -1;
}

// Whether the texts of a text sample are UTF-8: its three header lines (the
// only lines whose texts are read) are well-formed UTF-8. The program writes
// code page 949, whose Hangul texts are as good as never well-formed UTF-8
// (most of its lead bytes cannot start a UTF-8 sequence); tools on Linux
// write UTF-8.
bool HeaderIsUtf8(std::string_view text) {
    std::size_t end = 0;
    for (int line = 0; line < 3; ++line) {
        const std::size_t newline = text.find('\n', end);
        if (newline == std::string_view::npos) return IsValidUtf8(text);
        end = newline + 1;
    }
    return IsValidUtf8(text.substr(0, end));
}


// Whether every number a sample read holds is a number: the sizes, speed and
// after-break values of its test information and the load, displacement and
// time of each point, as shown and (when kept apart) as the file holds them.
// A file of other bytes, or a damaged one, seldom passes; a shown value that
// its display conversion took beyond the range of numbers does not either.
bool HoldsNumbersOnly(const LoadedSample& sample) {
    const DataInfoRecord& i = sample.Info;
    for (const double v : {i.Width, i.Thickness, i.Diameter, i.Wall, i.Area, i.GaugeLength, i.Speed, i.DiameterAfter,
                           i.GaugeAfter})
        if (!std::isfinite(v)) return false;
    // v - v is 0 for a finite v, NaN otherwise: one test for the three
    // values, without a branch per point.
    const auto finite = [](const PointArray& points, std::size_t n) {
        bool all = true;
        for (std::size_t k = 0; k < n; ++k) {
            const CurvePoint& p = points[k];
            all &= (p.Load - p.Load) + (p.Disp - p.Disp) + (p.Time - p.Time) == 0;
        }
        return all;
    };
    const SampleCurve& c = sample.Curve;
    const auto n = static_cast<std::size_t>(std::max(c.Count, 0));
    if (!finite(c.Shown, std::min(n, c.Shown.size()))) return false;
    return c.StoredInShown || finite(c.Stored, std::min(n, c.Stored.size()));
}

// A sample refused after its points were read: it keeps none.
void DropPoints(SampleCurve& curve) {
    ReleaseArray(curve.Stored);
    ReleaseArray(curve.Shown);
    ReleaseNudges(curve.StoredNudges);
    curve.StoredInShown = false;
    curve.Count = 0;
}

}  // namespace

// ---- The set ----

int LoadedSampleSet::Add(const std::string& path) { return Add(path, FormatOfPath(path)); }

int LoadedSampleSet::Add(const std::string& path, std::int16_t format) {
    if (Count() >= std::numeric_limits<std::int16_t>::max()) return -1;
    try {
        samples_.emplace_back();
    } catch (const std::bad_alloc&) {
        return -1;
    }
    LoadedSample& s = samples_.back();
    s.File = path;
    s.Format = format;
    if (format == kFormatBinary || format == kFormatText) lastFormat_ = format;
    return Count() - 1;
}

void LoadedSampleSet::Remove(int slot) {
    if (Has(slot)) samples_.erase(samples_.begin() + slot);
}

void LoadedSampleSet::Clear() {
    samples_.clear();
    lastFormat_ = 0;
}

std::int16_t LoadedSampleSet::FormatOfPath(std::string_view path) const {
    const std::string ext = LowerTail(path, 3);
    if (ext == "dat") return kFormatBinary;
    if (ext == "csv") return kFormatText;
    return lastFormat_;
}

LoadedSampleSet& LoadedSamples() {
    // The one set of the program: the sample accessors (aSampleFile(), ...)
    // of the callers that are not given the set yet reach it here.
    static LoadedSampleSet set;
    return set;
}

// ---- Curves ----

std::vector<CurvePoint> SampleCurve::StoredPoints() const {
    std::vector<CurvePoint> out(static_cast<std::size_t>(std::max(Count, 0)));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = StoredPoint(static_cast<std::int32_t>(i));
    return out;
}

CurvePoint SampleCurve::StoredFromShown(std::int32_t i) const {
    const auto k = static_cast<std::size_t>(i);
    return FromShown(Shown[k], StoredNudges.empty() ? 0 : StoredNudges[k], Made);
}

void SampleCurve::KeepStoredApart() {
    if (!StoredInShown) return;
    const auto n = static_cast<std::size_t>(std::max(Count, 0));
    SizeArray(Stored, n);
    for (std::size_t i = 0; i < n; ++i) Stored[i] = StoredPoint(static_cast<std::int32_t>(i));
    StoredInShown = false;
    Made = ShownConversion{};
    ReleaseNudges(StoredNudges);
}

void SampleCurve::SetStoredPoints(std::span<const CurvePoint> points) {
    StoredInShown = false;
    Made = ShownConversion{};
    ReleaseNudges(StoredNudges);
    Stored.assign(points.begin(), points.end());
    Count = static_cast<std::int32_t>(points.size());
}

void SampleCurve::SetPoint(std::int32_t i, const CurvePoint& stored, const CurvePoint& shown) {
    if (i < 0 || i >= Count) return;
    const auto k = static_cast<std::size_t>(i);
    if (StoredInShown) {
        const unsigned nudge = NudgeFor(stored, shown, Made);
        if (nudge != kNoNudge) {
            if (nudge != 0 && StoredNudges.empty()) StoredNudges.assign(static_cast<std::size_t>(Count), 0);
            if (!StoredNudges.empty()) StoredNudges[k] = static_cast<std::uint8_t>(nudge);
            if (k < Shown.size()) Shown[k] = shown;
            return;
        }
        KeepStoredApart();
    }
    if (k < Stored.size()) Stored[k] = stored;
    if (k < Shown.size()) Shown[k] = shown;
}

std::size_t SampleCurve::PointBytes() const {
    return (Shown.capacity() + Stored.capacity()) * sizeof(CurvePoint) + StoredNudges.capacity();
}

DisplayConditions CurrentDisplayConditions() { return DisplayConditions{SettingsUnits(), tSettings().TestKind}; }

DisplayConverter::DisplayConverter(const DataInfoRecord& info, const DisplayConditions& c)
    : strength_(info, c.units.Stress, c.kind, c.units.Length, c.units.Area),
      loadFactor_(ChangeForceUnit(1, info.LoadUnit, c.units.Load)),
      lengthFactor_(ChangeLengthUnit(1, info.LengthUnit, c.units.Length)),
      gauge_(info.GaugeLength),
      timeTo_(c.units.Time) {}

double DisplayConverter::ChangeTime(double seconds) const { return ChangeTimeUnit(seconds, 0, timeTo_); }

void RebuildDisplayCurve(LoadedSample& sample, const DisplayConditions& c) {
    FillShown(sample.Curve, DisplayConverter(sample.Info, c));
}

void RebuildDisplayCurve(int slot) {
    if (LoadedSample* s = LoadedSamples().Find(slot)) RebuildDisplayCurve(*s, CurrentDisplayConditions());
}

CurvePoint ConvertPointToDisplay(int slot, const CurvePoint& point) {
    const LoadedSample* s = LoadedSamples().Find(slot);
    return s ? DisplayConverter(s->Info, CurrentDisplayConditions())(point) : CurvePoint{};
}

void ConvertPointToStored(const DataInfoRecord& info, const InfoUnits& display, CurvePoint& point) {
    point.Load = ChangeForceUnit(point.Load, display.Load, info.LoadUnit);
    point.Disp = ChangeLengthUnit(point.Disp, display.Length, info.LengthUnit);
    point.Time = ChangeTimeUnit(point.Time, display.Time, 0);
}

void ConvertPointToStored(int slot, CurvePoint& point) {
    if (const LoadedSample* s = LoadedSamples().Find(slot)) ConvertPointToStored(s->Info, SettingsUnits(), point);
}

CurvePoint SamplePoint(const LoadedSample& sample, std::int32_t index) {
    const SampleCurve& curve = sample.Curve;
    const auto count = static_cast<std::int64_t>(std::min<std::size_t>(curve.Shown.size(), std::max(curve.Count, 0)));
    if (index < 0 || index >= count) return CurvePoint{};
    CurvePoint p = curve.Shown[static_cast<std::size_t>(index)];
    const ResultRecord& res = sample.Result;
    if (res.ZeroShift == -1) {
        if (res.ZeroIndex < 0 || res.ZeroIndex >= count) return CurvePoint{};
        p.Subtract(curve.Shown[static_cast<std::size_t>(res.ZeroIndex)]);
    }
    return p;
}

std::int32_t UsablePointCount(const LoadedSample& sample, int tailCut) {
    const std::int64_t count = sample.Curve.Count;
    const std::int64_t usable =
        count - (static_cast<std::int64_t>(tailCut) + static_cast<std::int64_t>(sample.Result.ZeroIndex));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(usable, 0, std::max<std::int64_t>(count, 0)));
}

CurvePoint GetSamplePoint(int slot, std::int32_t index) {
    const LoadedSample* s = LoadedSamples().Find(slot);
    return s ? SamplePoint(*s, index) : CurvePoint{};
}

std::int32_t GetUsablePointCount(int slot) {
    const LoadedSample* s = LoadedSamples().Find(slot);
    return s ? UsablePointCount(*s, tSettings().TailCut) : 0;
}

// ---- Readers ----

SampleReadConditions CurrentReadConditions(int slot) {
    SampleReadConditions c;
    c.display = CurrentDisplayConditions();
    c.textInfo = tDataInfo();
    c.language = tSettings().Language;
    if (slot > 0 && nSampleCount() > 0) c.firstKind = aSampleInfo(0).TestKind;
    return c;
}

bool ReadBinarySample(const std::string& path, LoadedSample& sample, const DisplayConditions& c) {
    SampleCurve& curve = sample.Curve;
    curve.Count = 0;
    FileHandle file(path);
    if (!file.isOpen()) return false;
    const long long length = file.RegularFileSize();
    const long long b = length - static_cast<long long>(kDataHeaderSize);
    if (length < 0 || b < 0) return false;

    std::array<std::uint8_t, kDataHeaderSize> head{};
    if (file.readFully(head.data(), head.size()) != static_cast<long long>(head.size())) return false;
    DataInfoRecord& info = sample.Info;
    ResultRecord& res = sample.Result;
    DecodeHeaderRecords(head, info, res, c);

    const long long nFile = b / static_cast<long long>(kCurvePointSize);
    if (nFile < 1) {
        // The records alone: a sample without points.
        SetReadIndices(sample, 0, 0);
        ReleaseArray(curve.Stored);
        ReleaseArray(curve.Shown);
        ReleaseNudges(curve.StoredNudges);
        curve.StoredInShown = false;
        curve.Made = ShownConversion{};
        curve.Max.fill(0);
        curve.Min.fill(0);
        return HoldsNumbersOnly(sample);
    }
    if (nFile > std::numeric_limits<std::int32_t>::max() - 1) return false;
    const auto n = static_cast<std::int32_t>(nFile);
    SetReadIndices(sample, n, 0);

    // The bytes of the points go straight into Shown, where each point is
    // converted in its place. The stored points are had back from the shown
    // ones: as they are where the units are the file's ("same"), else with
    // a nudge a point ("nudged"); only where some point cannot be had back
    // does Stored take each point as the file holds it ("apart").
    const DisplayConverter convert(info, c);
    const ShownConversion made = convert.Conversion();
    enum class Keep { Same, Nudged, Apart };
    Keep keep = convert.KeepsLoadDispTime() ? Keep::Same : Keep::Nudged;
    std::vector<std::uint8_t> nudges;
    unsigned anyNudge = 0;
    try {
        ReleaseArray(curve.Stored);
        ReleaseNudges(curve.StoredNudges);
        SizeArray(curve.Shown, static_cast<std::size_t>(n));
        if (keep == Keep::Nudged) nudges.assign(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        ReleaseArray(curve.Stored);
        ReleaseArray(curve.Shown);
        return false;
    }
    curve.StoredInShown = true;
    curve.Made = made;
    static_assert(sizeof(CurvePoint) == kCurvePointSize);

    // The file is read a chunk at a time straight into its place; each chunk
    // is decoded, converted and folded into the extremes while it is still in
    // the processor's cache.
    const auto bytesOf = [](std::size_t points) { return points * kCurvePointSize; };
    auto* raw = reinterpret_cast<std::uint8_t*>(curve.Shown.data());
    CurvePoint* shown = curve.Shown.data();
    // From point `at` on the stored points have an array of their own: those
    // before it are had back from their shown points.
    const auto goApart = [&](std::size_t at) {
        SizeArray(curve.Stored, static_cast<std::size_t>(n));
        for (std::size_t k = 0; k < at; ++k)
            curve.Stored[k] = FromShown(shown[k], nudges.empty() ? 0 : nudges[k], made);
        curve.StoredInShown = false;
        curve.Made = ShownConversion{};
        ReleaseNudges(nudges);
        keep = Keep::Apart;
    };
    Extremes ext;
    std::size_t done = 0;
    bool complete = true;
    try {
        while (done < static_cast<std::size_t>(n)) {
            const std::size_t want = std::min(kChunkPoints, static_cast<std::size_t>(n) - done);
            const long long got = file.readFully(raw + bytesOf(done), bytesOf(want));
            const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / kCurvePointSize : 0;
            const std::size_t end = done + whole;
            std::size_t i = done;
            if (keep == Keep::Same) {
                // Two points at a time while both follow from their shown
                // points; the point-by-point loop below takes over at the
                // first pair that does not.
                for (; i + 1 < end; i += 2) {
                    CurvePoint& p = shown[i];
                    CurvePoint& p2 = shown[i + 1];
                    if constexpr (std::endian::native == std::endian::little) {
                        // The bytes in place are the points; load,
                        // displacement and time stay, strength and
                        // elongation are derived.
                        if (!Recorded(p) || !Recorded(p2)) break;
                        convert.DerivePair(p, p2);
                    } else {
                        break;
                    }
                }
                for (; i < end; ++i) {
                    const CurvePoint p = DecodeCurvePoint(raw + bytesOf(i));
                    CurvePoint q;
                    convert.Convert(p, q);
                    if (!StoredFollowsShown(p, q)) {
                        // This point must be kept as the file holds it.
                        goApart(i);
                        break;
                    }
                    CopyPoint(q, shown[i]);
                }
            } else if (keep == Keep::Nudged) {
                std::uint8_t* nudge = nudges.data();
                for (; i + 1 < end; i += 2) {
                    const CurvePoint p = DecodeCurvePoint(raw + bytesOf(i));
                    const CurvePoint p2 = DecodeCurvePoint(raw + bytesOf(i + 1));
                    convert.ConvertPair(p, p2, shown[i], shown[i + 1]);
                    const unsigned a = NudgeFor(p, shown[i], made);
                    const unsigned b = NudgeFor(p2, shown[i + 1], made);
                    if ((a | b) >= kNoNudge) {
                        // Both points are converted; the file's own go to Stored.
                        goApart(i);
                        curve.Stored[i] = p;
                        curve.Stored[i + 1] = p2;
                        i += 2;
                        break;
                    }
                    nudge[i] = static_cast<std::uint8_t>(a);
                    nudge[i + 1] = static_cast<std::uint8_t>(b);
                    anyNudge |= a | b;
                }
                if (keep == Keep::Nudged && i < end && i + 1 == end) {
                    const CurvePoint p = DecodeCurvePoint(raw + bytesOf(i));
                    convert.Convert(p, shown[i]);
                    const unsigned a = NudgeFor(p, shown[i], made);
                    if (a >= kNoNudge) {
                        goApart(i);
                        curve.Stored[i] = p;
                    } else {
                        nudge[i] = static_cast<std::uint8_t>(a);
                        anyNudge |= a;
                    }
                    ++i;
                }
            }
            if (keep == Keep::Apart) {
                // Each point goes to Stored as the file holds it, past the
                // cache (the display points are the ones read next), and is
                // converted in its place in Shown.
                CurvePoint* stored = curve.Stored.data();
                for (; i + 1 < end; i += 2) {
                    const CurvePoint p = DecodeCurvePoint(raw + bytesOf(i));
                    const CurvePoint p2 = DecodeCurvePoint(raw + bytesOf(i + 1));
                    StreamPoint(p, stored[i]);
                    StreamPoint(p2, stored[i + 1]);
                    convert.ConvertPair(p, p2, shown[i], shown[i + 1]);
                }
                for (; i < end; ++i) {
                    const CurvePoint p = DecodeCurvePoint(raw + bytesOf(i));
                    StreamPoint(p, stored[i]);
                    convert.Convert(p, shown[i]);
                }
                StreamFence();
            }
            ext.Fold(shown + done, whole, done);
            done = end;
            if (whole < want) {  // the file shrank or could not be read further
                complete = false;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        ReleaseArray(curve.Stored);
        ReleaseArray(curve.Shown);
        ReleaseNudges(curve.StoredNudges);
        curve.StoredInShown = false;
        curve.Made = ShownConversion{};
        return false;
    }
    if (!complete) {
        curve.Shown.resize(done);
        if (!curve.StoredInShown) curve.Stored.resize(done);
        if (!nudges.empty()) nudges.resize(done);
    }
    // No point needs a nudge: none is kept.
    if (keep == Keep::Nudged && anyNudge != 0) curve.StoredNudges = std::move(nudges);
    curve.Count = static_cast<std::int32_t>(done);
    if (done > 0) {
        ext.StoreInto(curve);
        res.MaxIndex = ext.MaxIndex();
    }
    if (complete && !HoldsNumbersOnly(sample)) {
        DropPoints(curve);
        return false;
    }
    return complete;
}

bool ReadBinaryResult(const std::string& path, ResultRecord& result, const DisplayConditions& c) {
    FileHandle file(path);
    if (!file.isOpen() || file.RegularFileSize() < static_cast<long long>(kDataHeaderSize)) return false;
    std::array<std::uint8_t, kDataHeaderSize> head{};
    if (file.readFully(head.data(), head.size()) != static_cast<long long>(head.size())) return false;
    DataInfoRecord info;
    DecodeHeaderRecords(head, info, result, c);
    return true;
}

void DerivePointIndices(LoadedSample& sample) {
    SampleCurve& curve = sample.Curve;
    const auto n = std::min(curve.Shown.size(), static_cast<std::size_t>(std::max(curve.Count, 0)));
    Extremes ext;
    for (std::size_t first = 0; first < n; first += kChunkPoints)
        ext.Fold(curve.Shown.data() + first, std::min(kChunkPoints, n - first), first);
    if (n == 0) {
        curve.Max.fill(0);
        curve.Min.fill(0);
    }
    ext.StoreInto(curve);
    SetPointIndices(sample.Result, static_cast<std::int32_t>(n), ext.MaxIndex());
}

bool ReadTextSample(const std::string& path, LoadedSample& sample, const SampleReadConditions& c) {
    SampleCurve& curve = sample.Curve;
    curve.Count = 0;
    std::optional<Bytes> data = ReadWholeFile(path);
    if (!data) return false;

    DataInfoRecord& info = sample.Info;
    info = c.textInfo;
    // A text sample carries no results: they are derived from its own points,
    // never taken over from another sample.
    sample.Result = ResultRecord{};

    std::array<int, 21> column;
    column.fill(-1);
    bool anyQuantity = false;
    std::int32_t maxIndex = 0;
    CurvePoint work;
    bool perLength = false;
    curve.StoredInShown = false;
    ReleaseNudges(curve.StoredNudges);
    curve.Stored.clear();
    curve.Shown.clear();

    std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    // A byte-order mark (written by some tools before UTF-8 text) is no part
    // of the test kind's name.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const bool utf8 = HeaderIsUtf8(text);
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
                if (const int kind = KindOfTestKindLine(fields, utf8); kind >= 0)
                    info.TestKind = static_cast<std::int16_t>(kind);
                perLength = IsPerLengthKind(c.firstKind.value_or(info.TestKind));
            } else if (lineNo == 1) {
                for (std::size_t j = 0; j < fields.size(); ++j) {
                    column[j] = QuantityOfTitle(FieldText(fields[j], utf8));
                    anyQuantity = anyQuantity || column[j] >= 0;
                }
            } else if (lineNo == 2) {
                for (std::size_t j = 0; j < fields.size(); ++j) {
                    const std::string unit = CleanField(fields[j], utf8);
                    switch (column[j]) {
                        case kQuantityLoad:
                            for (int u = 0; u < 7; ++u)
                                if (EqualsNoCase(unit, ForceUnitName(u))) {
                                    info.LoadUnit = static_cast<std::int16_t>(u);
                                    break;
                                }
                            break;
                        case kQuantityDisp:
                            for (int u = 0; u < 5; ++u)
                                if (EqualsNoCase(unit, LengthUnitName(u))) {
                                    info.LengthUnit = static_cast<std::int16_t>(u);
                                    break;
                                }
                            break;
                        case kQuantityStrength:
                            if (const int u = StressUnitOfText(unit, perLength, c.language); u >= 0)
                                info.StressUnit = static_cast<std::int16_t>(u);
                            break;
                        case kQuantityTime:
                            for (int u = 0; u < 3; ++u)
                                if (EqualsNoCase(unit, TimeUnitName(u))) {
                                    info.TimeUnit = static_cast<std::int16_t>(u);
                                    break;
                                }
                            break;
                        default: break;
                    }
                }
            } else {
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
                curve.Stored.push_back(work);
            }
            ++lineNo;
        }
        curve.Count = static_cast<std::int32_t>(curve.Stored.size());
        maxIndex = FillShown(curve, DisplayConverter(info, c.display));
    } catch (const std::bad_alloc&) {
        ReleaseArray(curve.Stored);
        ReleaseArray(curve.Shown);
        curve.StoredInShown = false;
        ReleaseNudges(curve.StoredNudges);
        curve.Count = 0;
        return false;
    }

    const std::int32_t n = curve.Count;
    if (n == 0 || !anyQuantity || !HoldsNumbersOnly(sample)) {
        // No text export, or not one of numbers: the sample holds no points.
        DropPoints(curve);
        return false;
    }
    SetReadIndices(sample, n, maxIndex);
    return true;
}

bool ReadSample(const std::string& path, LoadedSample& sample, const SampleReadConditions& c) {
    switch (sample.Format) {
        case kFormatBinary: return ReadBinarySample(path, sample, c.display);
        case kFormatText: return ReadTextSample(path, sample, c);
        default: return false;
    }
}

std::optional<int> NamedTestKind(const std::string& path, std::int16_t format, int /*language*/) {
    FileHandle file(path);
    const long long length = file.isOpen() ? file.RegularFileSize() : -1;
    if (length < 0) return std::nullopt;
    const auto own = [](int kind) { return IsValidTestKind(kind) ? kind : -1; };
    if (format == kFormatBinary) {
        // The test information at the head of a data file, which its reader
        // needs whole with the results.
        if (length < static_cast<long long>(kDataHeaderSize)) return std::nullopt;
        std::array<std::uint8_t, DataInfoRecord::kFileSize> head{};
        if (file.readFully(head.data(), head.size()) != static_cast<long long>(head.size())) return std::nullopt;
        ByteReader r(head);
        DataInfoRecord info;
        info.read(r);
        return own(info.TestKind);
    }
    if (format != kFormatText) return std::nullopt;
    // The three header lines, as the reader takes them (their texts decide
    // whether the file is UTF-8), read no further than needed.
    constexpr std::size_t kPiece = 4096;
    constexpr std::size_t kMostHeader = std::size_t{1} << 20;
    std::string head;
    while (head.size() < kMostHeader) {
        const std::size_t at = head.size();
        head.resize(at + kPiece);
        const long long got = file.readFully(reinterpret_cast<std::uint8_t*>(head.data() + at), kPiece);
        if (got < 0) return std::nullopt;
        head.resize(at + static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < kPiece || std::count(head.begin(), head.end(), '\n') >= 3) break;
    }
    std::string_view text(head);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const bool utf8 = HeaderIsUtf8(text);
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return own(KindOfTestKindLine(SplitFields(line), utf8));
}

namespace {

// A file name without an extension "dat", "lot" or "mtd" (any case).
std::string_view WithoutDataExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && name.size() - dot == 4) {
        const std::string ext = LowerTail(name, 3);
        if (ext == "dat" || ext == "lot" || ext == "mtd") name = name.substr(0, dot);
    }
    return name;
}

// GetFileStem without a copy.
std::string_view FileStemView(std::string_view path) {
    const std::size_t sep = path.find_last_of("/\\");
    return WithoutDataExtension(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

// The stem a loaded sample is labelled by: its file name on this system
// (where "\\" is part of a name, not a folder's end), without an extension
// "dat", "lot" or "mtd".
std::string_view LabelStemView(std::string_view path) {
    const std::size_t sep = path.rfind('/');
    return WithoutDataExtension(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

// The folders of a path before its file name, innermost first.
std::vector<std::string_view> FoldersInnermostFirst(std::string_view path) {
    std::vector<std::string_view> folders;
    std::size_t end = path.rfind('/');
    while (end != std::string_view::npos && end > 0) {
        const std::size_t sep = path.rfind('/', end - 1);
        const std::size_t begin = sep == std::string_view::npos ? 0 : sep + 1;
        if (end > begin) folders.push_back(path.substr(begin, end - begin));
        end = sep;
    }
    return folders;
}

// The stem after its `depth` innermost folders (as many as there are).
std::string WithFolders(std::string_view stem, const std::vector<std::string_view>& folders, std::size_t depth) {
    std::string label;
    for (std::size_t i = std::min(depth, folders.size()); i-- > 0;) {
        label += folders[i];
        label += '/';
    }
    label += stem;
    return label;
}

}  // namespace

std::string GetFileStem(std::string_view path) { return std::string(FileStemView(path)); }

bool SameFileStem(std::string_view a, std::string_view b) { return FileStemView(a) == FileStemView(b); }

namespace {

// The label of `sample`, whose stem is `stem`, among `others`: the other
// loaded samples of that stem.
std::string LabelAmong(const LoadedSample& sample, std::string_view stem,
                       std::span<const LoadedSample* const> others) {
    if (others.empty()) return std::string(stem);
    // The fewest folders that give every sample of the stem a label of its own.
    std::vector<std::vector<std::string_view>> folders;  // the folders of each other sample of that stem
    folders.reserve(others.size());
    for (const LoadedSample* s : others) folders.push_back(FoldersInnermostFirst(s->File));
    const std::vector<std::string_view> own = FoldersInnermostFirst(sample.File);
    std::size_t deepest = own.size();
    for (const auto& f : folders) deepest = std::max(deepest, f.size());
    for (std::size_t depth = 1; depth <= deepest; ++depth) {
        std::vector<std::string> labels;
        labels.reserve(folders.size() + 1);
        for (const auto& f : folders) labels.push_back(WithFolders(stem, f, depth));
        labels.push_back(WithFolders(stem, own, depth));
        std::sort(labels.begin(), labels.end());
        if (std::adjacent_find(labels.begin(), labels.end()) == labels.end()) return WithFolders(stem, own, depth);
    }
    // Paths that differ only in their spelling (the case of an extension):
    // the path itself.
    return sample.File;
}

}  // namespace

std::string SampleLabel(const LoadedSampleSet& set, int slot) {
    const LoadedSample* sample = set.Find(slot);
    if (!sample) return {};
    const std::string_view stem = LabelStemView(sample->File);
    std::vector<const LoadedSample*> others;
    for (const LoadedSample& s : set)
        if (&s != sample && LabelStemView(s.File) == stem) others.push_back(&s);
    return LabelAmong(*sample, stem, others);
}

std::vector<std::string> SampleLabels(const LoadedSampleSet& set) {
    // The slots of each stem, found once.
    std::vector<std::string_view> stems;
    stems.reserve(static_cast<std::size_t>(set.Count()));
    std::unordered_map<std::string_view, std::vector<const LoadedSample*>> byStem;
    for (const LoadedSample& s : set) {
        stems.push_back(LabelStemView(s.File));
        byStem[stems.back()].push_back(&s);
    }
    std::vector<std::string> labels;
    labels.reserve(stems.size());
    std::vector<const LoadedSample*> others;
    for (int slot = 0; slot < set.Count(); ++slot) {
        const LoadedSample& sample = set[slot];
        const std::string_view stem = stems[static_cast<std::size_t>(slot)];
        others.clear();
        for (const LoadedSample* s : byStem[stem])
            if (s != &sample) others.push_back(s);
        labels.push_back(LabelAmong(sample, stem, others));
    }
    return labels;
}

}  // namespace qirel
