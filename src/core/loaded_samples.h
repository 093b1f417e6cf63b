// The loaded samples: the stored samples shown together. Each is one
// LoadedSample value (its file, format, test information, results, stored and
// shown points and peel peaks), held in slot order by one LoadedSampleSet; the
// slot of a sample is its place in the set (0 .. nSampleCount() - 1).
//
// A sample's DataInfoRecord and ResultRecord hold display units once read;
// the unit fields of its DataInfoRecord name the units of its file ("stored
// units"). Each sample keeps the format of its own file, so a set that mixes
// binary data files and comma-separated text samples re-reads every sample
// with the right reader.
//
// Also the readers that fill a sample from its file (records and points; the
// yield and the result points taken from the curve are the analysis' part)
// and the point access every other part of the program reads a loaded curve
// through.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_info.h"
#include "core/result_record.h"
#include "core/strength.h"

namespace qirel {

// An allocator whose growth leaves new places as they are: the points of a
// curve are always written right after the array grows, so nothing is filled
// twice (the system already hands out zeroed pages).
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The points of one curve. New places of resize() are not initialised.
using PointArray = std::vector<CurvePoint, UninitializedAllocator<CurvePoint>>;

// How the shown points of a curve were made from its stored points, as far as
// a stored point is had back from its shown point: the factors of load and
// displacement and the display time unit (0: seconds, the points' own).
struct ShownConversion {
    double load = 1;
    double length = 1;
    int time = 0;
    bool operator==(const ShownConversion&) const = default;
};

// The points of one loaded sample (memory only).
//
// Each point is held once. The stored points (the file's, in its units) of a
// sample shown in other units are had back from the shown ones: undoing the
// conversion (a division by the factor, the time unit back to seconds) gives
// each value, or the double next to it, which one byte a point records
// (StoredNudges). Only a sample whose stored points cannot be had back so (a
// strength or elongation in the file other than +0, a value too small or too
// large to come back, not a number) keeps them in an array of its own.
struct SampleCurve {
    std::array<double, 5> Max{};  // largest value per AxisQuantity over Shown
    std::array<double, 5> Min{};  // smallest value per AxisQuantity over Shown
    std::int32_t Count = 0;       // points in Shown (and in Stored while it is kept)
    PointArray Shown;             // display units, strength and elongation computed
    // The points as the file holds them (stored units, time in seconds). Not
    // kept while StoredInShown: every stored point then is its shown point
    // converted back by `Made` and nudged as StoredNudges says, with
    // strength and elongation +0, and Stored is empty.
    PointArray Stored;
    bool StoredInShown = false;
    // While StoredInShown: the conversion Shown was made with, and per point
    // the step to the neighbouring double that each value converted back
    // takes (two bits each for load, displacement and time: 0 none, 1 up,
    // 2 down); empty while no point needs one.
    ShownConversion Made;
    std::vector<std::uint8_t> StoredNudges;

    // Stored point i (0 <= i < Count).
    CurvePoint StoredPoint(std::int32_t i) const {
        if (!StoredInShown) return Stored[static_cast<std::size_t>(i)];
        if (StoredNudges.empty() && Made == ShownConversion{}) {
            const CurvePoint& s = Shown[static_cast<std::size_t>(i)];
            return CurvePoint{s.Load, s.Disp, 0, 0, s.Time};
        }
        return StoredFromShown(i);
    }
    // All stored points, as a copy.
    std::vector<CurvePoint> StoredPoints() const;
    // Makes Stored hold its points itself, so that Shown may change alone.
    void KeepStoredApart();
    // Sets the stored points (Shown is then to be rebuilt).
    void SetStoredPoints(std::span<const CurvePoint> points);
    // Sets stored point i and its shown point (`shown`, made from it with the
    // display conversion of the other shown points); the extremes stay.
    void SetPoint(std::int32_t i, const CurvePoint& stored, const CurvePoint& shown);
    // The bytes the points take (the arrays' capacities).
    std::size_t PointBytes() const;

private:
    CurvePoint StoredFromShown(std::int32_t i) const;
};

// The peel peaks of a sample, found and drawn by the analysis: 20 peak points
// and the number of completed peaks among them (0..20).
struct PeelPeakSet {
    std::array<CurvePoint, 20> Peaks{};
    std::int16_t Count = 0;
};

// File format of a sample.
enum SampleFormat : std::int16_t {
    kFormatNone = 0,
    kFormatBinary = 1,  // sample data file (".dat" and its copies)
    kFormatText = 2,    // comma-separated text export (".csv")
};

// One loaded sample.
struct LoadedSample {
    std::string File;                 // full path of its file
    std::int16_t Format = kFormatNone;  // SampleFormat of its file
    DataInfoRecord Info;
    ResultRecord Result;
    SampleCurve Curve;
    PeelPeakSet Peaks;
};

// The loaded set, in slot order. References to samples stay valid until a
// sample is added or removed.
class LoadedSampleSet {
public:
    int Count() const { return static_cast<int>(samples_.size()); }
    bool Has(int slot) const { return slot >= 0 && slot < Count(); }
    // The sample of a slot; a slot outside the set is a programming error
    // (std::out_of_range).
    LoadedSample& operator[](int slot) { return samples_.at(static_cast<std::size_t>(slot)); }
    const LoadedSample& operator[](int slot) const { return samples_.at(static_cast<std::size_t>(slot)); }
    // The sample of a slot, or nullptr.
    LoadedSample* Find(int slot) { return Has(slot) ? &samples_[static_cast<std::size_t>(slot)] : nullptr; }
    const LoadedSample* Find(int slot) const {
        return Has(slot) ? &samples_[static_cast<std::size_t>(slot)] : nullptr;
    }

    // Adds an empty sample of `path` at the end; its format is `format`, or
    // the one its name gives (SampleFormatOfPath). The format of a binary or
    // text sample becomes the set's last format. Returns the new slot, or -1
    // when the set cannot grow any further.
    int Add(const std::string& path);
    int Add(const std::string& path, std::int16_t format);
    // Removes a sample; the later ones move one slot down. A slot outside the
    // set changes nothing.
    void Remove(int slot);
    // Empties the set (its last format 0 too).
    void Clear();

    // The format of the file added last (0 while nothing was added since the
    // set was emptied). Only proposals such as the save dialog's filter use
    // it; every reader goes by the sample's own format.
    std::int16_t LastFormat() const { return lastFormat_; }
    void SetLastFormat(std::int16_t format) { lastFormat_ = format; }

    // The format a file name gives: a name ending in "dat" (any case) is
    // binary, one ending in "csv" is text, any other the set's last format.
    std::int16_t FormatOfPath(std::string_view path) const;

    auto begin() { return samples_.begin(); }
    auto end() { return samples_.end(); }
    auto begin() const { return samples_.begin(); }
    auto end() const { return samples_.end(); }

private:
    std::vector<LoadedSample> samples_;
    std::int16_t lastFormat_ = 0;
};

// The program's loaded set.
LoadedSampleSet& LoadedSamples();

// ---- The set under the names the rest of the program knows it by ----

inline int nSampleCount() { return LoadedSamples().Count(); }
inline std::string& aSampleFile(int slot) { return LoadedSamples()[slot].File; }
inline DataInfoRecord& aSampleInfo(int slot) { return LoadedSamples()[slot].Info; }
inline ResultRecord& aSampleResult(int slot) { return LoadedSamples()[slot].Result; }
inline SampleCurve& aSampleCurve(int slot) { return LoadedSamples()[slot].Curve; }

// ---- Points in the display units ----

// What converting a stored point into the display units takes besides the
// sample's own information: the display units and the test kind whose
// strength formula applies.
struct DisplayConditions {
    InfoUnits units;
    int kind = 0;
};
// Those of the settings: tSettings().Units and the current test kind.
DisplayConditions CurrentDisplayConditions();

// Converts stored-unit points of one sample into display points: load and
// displacement converted, strength from the stored load and the sample's
// sizes, elongation from the converted displacement and the gauge length, time
// from seconds. Built once per sample; the point's own strength and
// elongation are not used.
class DisplayConverter {
public:
    DisplayConverter(const DataInfoRecord& info, const DisplayConditions& c);
    CurvePoint operator()(const CurvePoint& p) const {
        CurvePoint q;
        Convert(p, q);
        return q;
    }
    // The same into `q`, field by field (a long curve converts straight into
    // its array).
    void Convert(const CurvePoint& p, CurvePoint& q) const {
        // The unit conversions are one multiplication by the table factor.
        const double load = p.Load;
        const double disp = p.Disp * lengthFactor_;
        const double time = p.Time;
        q.Load = load * loadFactor_;
        q.Disp = disp;
        q.Strength = strength_(load);
        q.Elong = ComputePercent(disp, gauge_);
        q.Time = timeTo_ == 0 ? time : ChangeTime(time);
    }
    // Two points at once, each converted exactly as Convert converts it (the
    // divisions go two at a time).
    void ConvertPair(const CurvePoint& a, const CurvePoint& b, CurvePoint& qa, CurvePoint& qb) const {
        using Pair = double __attribute__((vector_size(16)));
        const Pair load = {a.Load, b.Load};
        const Pair disp = Pair{a.Disp, b.Disp} * lengthFactor_;
        const Pair shownLoad = load * loadFactor_;
        const Pair strength = strength_(load);
        const Pair elong = ComputePercent(disp, gauge_);
        qa.Load = shownLoad[0];
        qb.Load = shownLoad[1];
        qa.Disp = disp[0];
        qb.Disp = disp[1];
        qa.Strength = strength[0];
        qb.Strength = strength[1];
        qa.Elong = elong[0];
        qb.Elong = elong[1];
        qa.Time = timeTo_ == 0 ? a.Time : ChangeTime(a.Time);
        qb.Time = timeTo_ == 0 ? b.Time : ChangeTime(b.Time);
    }
    // Where load, displacement and time keep their values (KeepsLoadDispTime)
    // and are numbers: the strength and elongation of two points, written into
    // them; their other values stay. Each point then is what Convert gives.
    void DerivePair(CurvePoint& a, CurvePoint& b) const {
        using Pair = double __attribute__((vector_size(16)));
        const Pair strength = strength_(Pair{a.Load, b.Load});
        const Pair elong = ComputePercent(Pair{a.Disp, b.Disp}, gauge_);
        a.Strength = strength[0];
        b.Strength = strength[1];
        a.Elong = elong[0];
        b.Elong = elong[1];
    }
    // Whether load, displacement and time keep their values (units the same
    // as the file's, time in seconds).
    bool KeepsLoadDispTime() const { return loadFactor_ == 1 && lengthFactor_ == 1 && timeTo_ == 0; }
    // What converting a point back needs.
    ShownConversion Conversion() const { return ShownConversion{loadFactor_, lengthFactor_, timeTo_}; }

private:
    double ChangeTime(double seconds) const;
    StrengthFormula strength_;
    double loadFactor_;
    double lengthFactor_;
    double gauge_;
    int timeTo_;
};

// Rebuilds Shown, Max and Min of the sample from its stored points.
void RebuildDisplayCurve(LoadedSample& sample, const DisplayConditions& c);
// The same for a slot with the settings' conditions; nothing for a slot
// outside the set.
void RebuildDisplayCurve(int slot);

// A point taken in the slot's stored units, in the display units, with its
// strength and elongation computed for the slot's specimen; five zeros for a
// slot that does not exist.
CurvePoint ConvertPointToDisplay(int slot, const CurvePoint& point);
// Load, displacement and time of a display-unit point back into the stored
// units of `info` (time in seconds); strength and elongation unchanged.
void ConvertPointToStored(const DataInfoRecord& info, const InfoUnits& display, CurvePoint& point);
// The same for a slot with the settings' display units.
void ConvertPointToStored(int slot, CurvePoint& point);

// Point `index` of the sample in display units, relative to the zero point
// when its zero shift is on; five zeros for an index that does not exist.
CurvePoint SamplePoint(const LoadedSample& sample, std::int32_t index);
// Count - (tailCut + ZeroIndex), at least 0.
std::int32_t UsablePointCount(const LoadedSample& sample, int tailCut);

// The same for a slot (tSettings().TailCut); five zeros and 0 for a slot that
// does not exist.
CurvePoint GetSamplePoint(int slot, std::int32_t index);
std::int32_t GetUsablePointCount(int slot);

// ---- Reading a sample's file ----

// What a reader takes besides the file.
struct SampleReadConditions {
    DisplayConditions display;
    // A text sample starts from this test information (the current one) ...
    DataInfoRecord textInfo;
    // ... is in this language (0 Korean, else English), whose strength unit
    // names are tried first (the test kind and the units are known in both
    // languages) ...
    int language = 0;
    // ... and its strength units per length when this test kind (that of the
    // first loaded sample) is tear or peel; none: the sample is the first, and
    // its own kind decides.
    std::optional<int> firstKind;
};
// The conditions of the settings and of the loaded set, for a sample that
// joins the set at `slot`.
SampleReadConditions CurrentReadConditions(int slot);

// Fills the sample from a binary sample data file: header and results in
// display units, stored and shown points, extremes, and the indices the file
// length gives (cut marks over the whole curve, break n - 2, last n - 1, no
// zero shift, the maximum at the first highest load). A file of the header
// alone (a test stopped before its first point leaves one) is a sample
// without points: its records, no point, the indices of a curve of 0 points.
// False for a file that cannot be read or is shorter than the header, and for
// one whose points or sizes hold anything but finite numbers (in the file or
// once shown), which then keeps no point. The file is only read.
bool ReadBinarySample(const std::string& path, LoadedSample& sample, const DisplayConditions& c);

// The result record of a binary sample data file as ReadBinarySample takes
// it: in display units, converted by the file's own test information. False,
// with `result` unchanged, for a file that cannot be read or is shorter than
// the header. The file is only read.
bool ReadBinaryResult(const std::string& path, ResultRecord& result, const DisplayConditions& c);

// What the readers derive from a sample's points, taken again from the shown
// points it holds now: Max and Min, the maximum at the first highest load,
// break n - 2, last n - 1 and no zero shift. The cut marks stay.
void DerivePointIndices(LoadedSample& sample);

// Fills the sample from a comma-separated text export (test kind line, column
// line, unit line, then one point per line): its test information starts
// from c.textInfo and its results are empty. False when the file cannot be
// read, holds no point line, or its column line names none of the five
// quantities (a comma-separated file that is no text export), and when a
// point holds anything but finite numbers.
bool ReadTextSample(const std::string& path, LoadedSample& sample, const SampleReadConditions& c);

// Reads the file at `path` into the sample with the reader of the sample's
// format; false for a file that cannot be read (the sample then holds no
// points) or a sample of no format.
bool ReadSample(const std::string& path, LoadedSample& sample, const SampleReadConditions& c);

// The test kind a sample's file names, read without its points: the test
// information of a data file (`format` kFormatBinary), the first line of a
// text sample (kFormatText; a kind's name in either language, as its reader
// takes them, whatever `language` is). -1 when it names no kind 0..6;
// nothing for a file that cannot be read (or is too short for a data file)
// or another format.
std::optional<int> NamedTestKind(const std::string& path, std::int16_t format, int language);

// The file name without its folder and without an extension "dat", "lot" or
// "mtd" (any case): "C:\Data\Noname_001.DAT" gives "Noname_001".
std::string GetFileStem(std::string_view path);
// Whether two paths have the same file stem.
bool SameFileStem(std::string_view a, std::string_view b);

// The name a loaded sample is shown by (result grid, curve tracer, graph):
// its file stem (its file name after the last "/": a "\\" is part of a
// name on this system); where other loaded samples have the same stem (files of one
// name from different folders), the stem after as many of its folders as
// tell them all apart ("lab1/same" and "lab2/same"). "" for a slot outside
// the set.
std::string SampleLabel(const LoadedSampleSet& set, int slot);
// SampleLabel of every slot of the set, in slot order, the samples of each
// stem found once (the whole set in time proportional to its size).
std::vector<std::string> SampleLabels(const LoadedSampleSet& set);

}  // namespace qirel
