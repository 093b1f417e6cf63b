/*
 * Reads, writes, fills and converts the test information record of one sample. The record and its
 * segment index are serialised through the field lists, walked in file order by WriteFields and
 * ReadFields. LoadDataInfo and SaveDataInfo move tDataInfo() to and from "Datainfo.cfg". The
 * conversion functions move numbers between the stored units named by the record's unit fields and
 * the display units without touching those fields, so a ToDisplay followed by a ToStored with the
 * same display units returns to the stored values. Results and yield lines are converted with the
 * same from/to pairing as the information.
 */
#include "core/data_info.h"

#include <algorithm>

#include "core/field_io.h"
#include "core/file_work.h"
#include "core/finite.h"
#include "core/record_file.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "core/units.h"

namespace qirel {


namespace {

// Entry i is the default of Title[i]: eleven entries, as kInfoTitles, so the last one belongs to
// the remark's title.
constexpr std::array<const char*, kInfoTitles> kDefaultTitles{
    "Test Date", "Title1", "Title2", "Title3", "Title4", "Title5",
    "Title6",    "Title7", "Title8", "Title9", "Remark"};

}  // namespace

void SetUnits(DataInfoRecord& rec, const InfoUnits& u) {
    rec.LoadUnit = u.Load;
    rec.LengthUnit = u.Length;
    rec.StressUnit = u.Stress;
    rec.TimeUnit = u.Time;
    rec.AreaUnit = u.Area;
    rec.TempUnit = u.Temp;
}

// Both go through the Fields list of data_info.h, so a field's place in the bytes is its place in
// that list.
void SampleSegmentIndex::write(ByteWriter& w) const { WriteFields(w, *this); }
bool SampleSegmentIndex::read(ByteReader& r) { return ReadFields(r, *this); }

void DataInfoRecord::write(ByteWriter& w) const { WriteFields(w, *this); }
bool DataInfoRecord::read(ByteReader& r) { return ReadFields(r, *this); }

Bytes DataInfoRecord::toBytes() const {
    ByteWriter w(kFileSize);
    write(w);
    return w.take();
}

// Clamping to 5,000 bytes lets the whole bytes of a data file be passed: its results and points
// beyond the header are not read.
bool DataInfoRecord::fromBytes(std::span<const std::uint8_t> data) {
    ByteReader r(data.first(std::min(data.size(), kFileSize)));
    return read(r);
}

// Only the fields named here change; ControlMode, AreaAtStart, the cycles, cutting marks, reserved
// bytes and the segment index keep their values.
void SetInfoDefaults(DataInfoRecord& rec, const InfoUnits& units) {
    rec.Signature.assign(kDataInfoSignature);
    rec.TestKind = 0;
    for (std::size_t i = 0; i < rec.Title.size(); ++i) rec.Title[i].assign(kDefaultTitles[i]);
    rec.Value[0].assign(FormatNow("yyyy-mm-dd hh:mm:ss"));
    for (std::size_t i = 1; i < rec.Value.size(); ++i) rec.Value[i].assign("");
    rec.Remark.assign("");
    rec.Speed = 0;
    rec.Shape = 0;
    rec.Width = 0;
    rec.Thickness = 0;
    rec.Diameter = 0;
    rec.Wall = 0;
    rec.Area = 0;
    rec.GaugeLength = 0;
    rec.DiameterAfter = 0;
    rec.GaugeAfter = 0;
    SetUnits(rec, units);
}

void SetInfoDefaults(const InfoUnits& units) { SetInfoDefaults(tDataInfo(), units); }
void SetInfoDefaults() { SetInfoDefaults(tDataInfo(), SettingsUnits()); }

bool LoadDataInfo(const std::filesystem::path& folder, std::int16_t testKind, const InfoUnits& units) {
    std::optional<Bytes> data;
    // A missing file leaves `data` empty and is not a failure: the record keeps its contents and
    // still takes the test kind and units below.
    if (!ReadRecordFile(folder / kDataInfoFileName, data)) return false;
    if (data) {
        tDataInfo().fromBytes(*data);
        // Ten empty field titles (blanks or zero bytes) get their defaults
        // back; the remark's title is left as read.
        constexpr std::size_t kFieldTitles = kInfoTitles - 1;
        bool anyTitle = false;
        // The loop stops at the first title that is not empty; with, say, only Title[3] filled,
        // none of the ten is reset.
        for (std::size_t i = 0; i < kFieldTitles && !anyTitle; ++i) anyTitle = !tDataInfo().Title[i].clean().empty();
        if (!anyTitle)
            for (std::size_t i = 0; i < kFieldTitles; ++i) tDataInfo().Title[i].assign(kDefaultTitles[i]);
    }
    // No conversion is made here: the numbers as read are from now on taken to be in these units.
    tDataInfo().TestKind = testKind;
    SetUnits(tDataInfo(), units);
    return true;
}

bool LoadDataInfo(const std::filesystem::path& folder) {
    return LoadDataInfo(folder, tSettings().TestKind, SettingsUnits());
}

bool SaveDataInfo(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kDataInfoFileName;
    // While the crosshead may move the file-work thread writes it.
    return WriteRecordFile(path, [path, bytes = tDataInfo().toBytes()] {
        return ReplaceRecordFile(path, bytes, DataInfoRecord::kFileSize);
    });
}

bool IsInfoChanged() {
    for (bool f : aInfoChanged())
        if (f) return true;
    return false;
}

namespace {

// Converts the record's numbers from one set of unit codes to another.
void ConvertInfoUnits(DataInfoRecord& rec, int loadFrom, int loadTo, int lengthFrom, int lengthTo,
                      int areaFrom, int areaTo, int timeFrom, int timeTo) {
    auto length = [&](double& v) { v = ChangeLengthUnit(v, lengthFrom, lengthTo); };
    auto force = [&](double& v) { v = ChangeForceUnit(v, loadFrom, loadTo); };
    // A time code outside its table leaves the value as it is (the time
    // conversion alone would give 0 and lose the hold times).
    const bool timeKnown = timeFrom >= 0 && timeFrom < TimeUnit::Count && timeTo >= 0 && timeTo < TimeUnit::Count;
    // The time table is checked once for both codes, so one unknown code skips every hold time.
    auto time = [&](double& v) {
        if (timeKnown) v = ChangeTimeUnit(v, timeFrom, timeTo);
    };

    length(rec.Speed);  // only the length part of a speed's unit changes
    length(rec.Width);
    length(rec.Thickness);
    length(rec.Diameter);
    length(rec.Wall);
    length(rec.GaugeLength);
    length(rec.DiameterAfter);
    length(rec.GaugeAfter);
    // The area has its own unit codes; it is not converted as the square of the length.
    rec.Area = ChangeAreaUnit(rec.Area, areaFrom, areaTo);
    // Every step of all three cycle copies is converted, whether or not the cycle was run.
    for (TestControlRecord& cycle : rec.Cycle) {
        for (std::size_t s = 0; s < kSteps; ++s) {
            length(cycle.StepSpeed[s]);
            length(cycle.StepDispTarget[s]);
            length(cycle.HoldDisp[s]);
            force(cycle.StepLoadTarget[s]);
            force(cycle.HoldLoad[s]);
            time(cycle.StepHoldTime[s]);
        }
    }
}

bool IsTimeCode(int code) { return code >= 0 && code < TimeUnit::Count; }

// A time conversion that leaves the value as it is when a code lies outside
// the time table (the table itself would give 0 and lose the value).
double ConvertTime(double value, int from, int to) {
    return IsTimeCode(from) && IsTimeCode(to) ? ChangeTimeUnit(value, from, to) : value;
}

}  // namespace

InfoUnits SettingsUnits() {
    const auto& u = tSettings().Units;
    return InfoUnits{.Load = u.Load, .Length = u.Length, .Stress = u.Stress, .Time = u.Time, .Area = u.Area, .Temp = u.Temp};
}

void ConvertInfoToDisplay(DataInfoRecord& rec, const InfoUnits& display) {
    // From the record's stored units to the display units.
    ConvertInfoUnits(rec, rec.LoadUnit, display.Load, rec.LengthUnit, display.Length, rec.AreaUnit, display.Area,
                     rec.TimeUnit, display.Time);
}

void ConvertInfoToStored(DataInfoRecord& rec, const InfoUnits& display) {
    // The same pairs swapped: from the display units back to the stored ones.
    ConvertInfoUnits(rec, display.Load, rec.LoadUnit, display.Length, rec.LengthUnit, display.Area, rec.AreaUnit,
                     display.Time, rec.TimeUnit);
}

void ConvertInfoBetween(DataInfoRecord& rec, const InfoUnits& from, const InfoUnits& to) {
    ConvertInfoUnits(rec, from.Load, to.Load, from.Length, to.Length, from.Area, to.Area, from.Time, to.Time);
}

void ConvertInfoToDisplay(DataInfoRecord& rec) { ConvertInfoToDisplay(rec, SettingsUnits()); }
void ConvertInfoToStored(DataInfoRecord& rec) { ConvertInfoToStored(rec, SettingsUnits()); }

void ConvertResultToDisplay(const DataInfoRecord& info, ResultRecord& result, const InfoUnits& display) {
    // Points 0 to kResultLast inclusive; strength and elongation are left in stored units here.
    for (std::size_t k = 0; k <= static_cast<std::size_t>(kResultLast); ++k) {
        result.Load[k] = ChangeForceUnit(result.Load[k], info.LoadUnit, display.Load);
        result.Disp[k] = ChangeLengthUnit(result.Disp[k], info.LengthUnit, display.Length);
        result.Time[k] = ConvertTime(result.Time[k], info.TimeUnit, display.Time);
    }
}

void ConvertResultToStored(const DataInfoRecord& info, ResultRecord& result, const InfoUnits& display) {
    // Tells the stress conversion to treat the strength as a force per length for the kinds
    // IsPerLengthKind names.
    const int perLength = IsPerLengthKind(info.TestKind) ? 1 : 0;
    for (std::size_t k = 0; k <= static_cast<std::size_t>(kResultLast); ++k) {
        result.Load[k] = ChangeForceUnit(result.Load[k], display.Load, info.LoadUnit);
        result.Disp[k] = ChangeLengthUnit(result.Disp[k], display.Length, info.LengthUnit);
        result.Strength[k] = ChangeStressUnit(result.Strength[k], display.Stress, info.StressUnit, perLength);
        // Recomputed rather than converted, so that elongation matches the displacement just
        // brought back to the gauge length's unit.
        result.Elong[k] = ComputePercent(result.Disp[k], info.GaugeLength);
        result.Time[k] = ConvertTime(result.Time[k], display.Time, info.TimeUnit);
    }
}

namespace {

void ConvertYieldLines(ResultRecord& result, int loadFrom, int loadTo, int lengthFrom, int lengthTo) {
    // How many target length units one source length unit makes; a slope, a force per length, is
    // divided by it. When it is 0.1, a slope of 50 becomes 500 after the force conversion.
    const double perLength = ChangeLengthUnit(1, lengthFrom, lengthTo);
    auto slope = [&](double& m) { m = ChangeForceUnit(m, loadFrom, loadTo) / perLength; };
    auto intercept = [&](double& b) { b = ChangeForceUnit(b, loadFrom, loadTo); };
    slope(result.ElasticSlope);
    intercept(result.ElasticIntercept);
    slope(result.ReducedSlope);
    intercept(result.ReducedIntercept);
}

}  // namespace

void ConvertYieldLinesToDisplay(const DataInfoRecord& info, ResultRecord& result, const InfoUnits& display) {
    // Stored units of `info` to display.
    ConvertYieldLines(result, info.LoadUnit, display.Load, info.LengthUnit, display.Length);
}

void ConvertYieldLinesToStored(const DataInfoRecord& info, ResultRecord& result, const InfoUnits& display) {
    // Display back to the stored units of `info`.
    ConvertYieldLines(result, display.Load, info.LoadUnit, display.Length, info.LengthUnit);
}

void ConvertResultToDisplay(const DataInfoRecord& info, ResultRecord& result) {
    ConvertResultToDisplay(info, result, SettingsUnits());
}
void ConvertResultToStored(const DataInfoRecord& info, ResultRecord& result) {
    ConvertResultToStored(info, result, SettingsUnits());
}

}  // namespace qirel
