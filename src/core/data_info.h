// The test information of one sample (DataInfoRecord): field titles and
// values, remark, test speed, specimen shape and sizes, the units its numbers
// are in, values measured after the break, the step programme as run.
// The same 5,000 bytes are the whole of "Datainfo.cfg" (the information of
// the next test) and the first 5,000 bytes of every sample data file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/bytes.h"
#include "core/calibration_records.h"
#include "core/fixed_text.h"
#include "core/result_record.h"
#include "core/field_list.h"

namespace qirel {

// Segment index of a sample inside its data file: 24 bytes.
struct SampleSegmentIndex {
    std::int32_t SampleNo = 0;
    std::int16_t Status = 0;
    std::int32_t Start = 0;       // offset of the sample's first byte
    std::int32_t End = 0;         // offset just after the sample
    std::int32_t DataStart = 0;   // offset of the first point
    std::int32_t PointCount = 0;
    std::int16_t ViewFlag = 0;

    static constexpr std::size_t kFileSize = 24;
    void write(ByteWriter& w) const;
    bool read(ByteReader& r);
    friend bool operator==(const SampleSegmentIndex&, const SampleSegmentIndex&) = default;
};

inline constexpr int kInfoTitles = 11;  // ten field titles and the remark's title
inline constexpr int kInfoValues = 10;

// Test information of one sample: 5,000 bytes in a file.
struct DataInfoRecord {
    FixedText<30> Signature;                       // "VYX Config File V2.50", never checked
    std::int16_t TestKind = 0;
    std::array<FixedText<30>, kInfoTitles> Title;  // [10] is the remark's title
    std::array<FixedText<50>, kInfoValues> Value;  // [0] is the test date
    FixedText<500> Remark;
    double Speed = 0;                              // record's length unit per minute
    std::int16_t Shape = 0;                        // SpecimenShape
    double Width = 0;
    double Thickness = 0;
    double Diameter = 0;
    double Wall = 0;
    double Area = 0;                               // record's area unit
    double GaugeLength = 0;                        // the span in the bending kinds
    std::int16_t LoadUnit = 0;                     // units of the record's numbers and of the points
    std::int16_t LengthUnit = 0;
    std::int16_t StressUnit = 0;
    std::int16_t TimeUnit = 0;
    std::int16_t AreaUnit = 0;
    std::int16_t TempUnit = 0;                     // never converted or shown
    std::int16_t ControlMode = 0;                  // at test start; written, never read
    double DiameterAfter = 0;                      // after the break, 0 = not given
    double GaugeAfter = 0;                         // after the break, 0 = not given
    double AreaAtStart = 0;                        // copy of the area at test start; never read
    std::array<TestControlRecord, 3> Cycle{};      // step programme as run, per cycle
    std::array<std::int32_t, 3> CycleEnd{};        // point index where cycle 1, 2, 3 ended
    std::int32_t CutBegin = 0;                     // curve tracer's cutting marks
    std::int32_t CutEnd = 0;
    FixedText<498> Reserved;
    SampleSegmentIndex Index;

    static constexpr std::size_t kFileSize = 5000;

    // Writes exactly the 5,000 bytes of the record.
    void write(ByteWriter& w) const;
    // Reads the record from the reader's position. Data that end early fill
    // the fields they reach and leave the others unchanged; false then.
    bool read(ByteReader& r);

    Bytes toBytes() const;
    // Reads the first 5,000 bytes of `data` (false when they are fewer: the
    // fields not reached keep their values).
    bool fromBytes(std::span<const std::uint8_t> data);

    friend bool operator==(const DataInfoRecord&, const DataInfoRecord&) = default;
};

inline constexpr const char* kDataInfoFileName = "Datainfo.cfg";
inline constexpr const char* kDataInfoSignature = "VYX Config File V2.50";

// Unit codes of the six kinds a test information record carries (as in the
// settings' display units).
struct InfoUnits {
    std::int16_t Load = 0;    // ForceUnit
    std::int16_t Length = 0;  // LengthUnit
    std::int16_t Stress = 0;  // StressUnit
    std::int16_t Time = 0;    // TimeUnit
    std::int16_t Area = 0;    // AreaUnit
    std::int16_t Temp = 0;    // TempUnit
};

// Index of a change flag.
enum InfoField : int {
    kInfoTitleFirst = 0,   // 0..9: Title(0..9)
    kInfoRemarkTitle = 10,  // Title(10)
    kInfoValueFirst = 11,  // 11..20: Value(0..9)
    kInfoRemark = 21,
    kInfoShape = 22,
    kInfoWidth = 23,
    kInfoThickness = 24,
    kInfoDiameter = 25,
    kInfoWall = 26,
    kInfoArea = 27,
    kInfoGaugeLength = 28,
    kInfoDiameterAfter = 29,
    kInfoGaugeAfter = 30,
};
inline constexpr int kInfoFieldCount = 31;

// Of the records in use (core/records.h): the test information of the
// current or next test; the test information that was current when the loaded
// set got its first sample; whether each field was edited since the loaded
// files were opened.
DataInfoRecord& tDataInfo();
DataInfoRecord& tDataInfoBackup();
std::array<bool, kInfoFieldCount>& aInfoChanged();

// The six unit fields of the record.
void SetUnits(DataInfoRecord& rec, const InfoUnits& units);

// Gives the record the defaults of a fresh start: signature, test kind 0, the
// eleven titles, value 0 = the present date and time "yyyy-mm-dd hh:mm:ss",
// values 1..9, remark, speed, shape, sizes and after-break values blank or 0,
// the six unit fields from `units`. The other fields are left as they are.
void SetInfoDefaults(DataInfoRecord& rec, const InfoUnits& units);
// The same on tDataInfo().
void SetInfoDefaults(const InfoUnits& units);
// On tDataInfo() with the display units of the settings (tSettings().Units).
void SetInfoDefaults();

// Reads "Datainfo.cfg" from `folder` into tDataInfo() when it exists (its first
// 5,000 bytes; a shorter file fills the fields it reaches). When a file was
// read and all ten field titles are empty, they get their default texts back.
// In every case the record then takes `testKind` and the six `units`.
// Returns false when the file exists but cannot be read.
bool LoadDataInfo(const std::filesystem::path& folder, std::int16_t testKind, const InfoUnits& units);
// The same with the settings' current test kind and display units.
bool LoadDataInfo(const std::filesystem::path& folder);

// Writes tDataInfo() to "Datainfo.cfg" in `folder`, replacing it as a whole and
// keeping any bytes an existing file holds beyond 5,000. False on failure.
// While the crosshead may move and the program's file-work thread is set
// (core/file_work.h), the bytes are handed to that thread and true is
// returned: a failure is then told on the status bar and in the history.
bool SaveDataInfo(const std::filesystem::path& folder);

// Whether any field was edited.
bool IsInfoChanged();

// Converts the record's numbers (speed, sizes, area, after-break values and
// every step of the three cycle copies) from the units its unit fields name
// to `display`. The unit fields stay: they keep naming the stored units.
// A unit code outside its table leaves the value unchanged.
void ConvertInfoToDisplay(DataInfoRecord& rec, const InfoUnits& display);
// The reverse: from `display` back to the units the unit fields name.
void ConvertInfoToStored(DataInfoRecord& rec, const InfoUnits& display);
// Both with the display units of the settings (tSettings().Units).
void ConvertInfoToDisplay(DataInfoRecord& rec);
void ConvertInfoToStored(DataInfoRecord& rec);
// The same numbers from the units `from` to the units `to`, whatever the
// record's unit fields name (which stay as they are).
void ConvertInfoBetween(DataInfoRecord& rec, const InfoUnits& from, const InfoUnits& to);

// The display units of the settings (tSettings().Units).
InfoUnits SettingsUnits();

// Load, displacement and time of the result points 0..3 from the record's
// stored units (those `info` names) into `display`; nothing else changes.
void ConvertResultToDisplay(const DataInfoRecord& info, ResultRecord& result, const InfoUnits& display);
// The result points 0..3 back into the record's stored units: load,
// displacement, strength (a force per length for tear and peel), time, and the
// elongation recomputed from the converted displacement and the record's gauge
// length as it stands (0 when that is 0).
void ConvertResultToStored(const DataInfoRecord& info, ResultRecord& result, const InfoUnits& display);
// Both with the display units of the settings.
void ConvertResultToDisplay(const DataInfoRecord& info, ResultRecord& result);
void ConvertResultToStored(const DataInfoRecord& info, ResultRecord& result);

// The lines of the yield detection a record keeps (the elastic and the
// reduced-slope line, load = slope × displacement + intercept) from the units
// the record's information names into `display`, and back: a slope as a force
// over a length, an intercept as a force. A change of the display units
// carries them with the points, so that the lines lie on the curve shown.
void ConvertYieldLinesToDisplay(const DataInfoRecord& info, ResultRecord& result, const InfoUnits& display);
void ConvertYieldLinesToStored(const DataInfoRecord& info, ResultRecord& result, const InfoUnits& display);

// ---- The field lists (core/field_list.h), in the order of the file ----

template <typename V, RecordOf<SampleSegmentIndex> R>
void Fields(V& v, R& x) {
    v("SampleNo", x.SampleNo);
    v("Status", x.Status);
    v("Start", x.Start);
    v("End", x.End);
    v("DataStart", x.DataStart);
    v("PointCount", x.PointCount);
    v("ViewFlag", x.ViewFlag);
}

template <typename V, RecordOf<DataInfoRecord> R>
void Fields(V& v, R& d) {
    v("Signature", d.Signature);
    v("TestKind", d.TestKind);
    v("Title", d.Title);
    v("Value", d.Value);
    v("Remark", d.Remark);
    v("Speed", d.Speed);
    v("Shape", d.Shape);
    v("Width", d.Width);
    v("Thickness", d.Thickness);
    v("Diameter", d.Diameter);
    v("Wall", d.Wall);
    v("Area", d.Area);
    v("GaugeLength", d.GaugeLength);
    v("LoadUnit", d.LoadUnit);
    v("LengthUnit", d.LengthUnit);
    v("StressUnit", d.StressUnit);
    v("TimeUnit", d.TimeUnit);
    v("AreaUnit", d.AreaUnit);
    v("TempUnit", d.TempUnit);
    v("ControlMode", d.ControlMode);
    v("DiameterAfter", d.DiameterAfter);
    v("GaugeAfter", d.GaugeAfter);
    v("AreaAtStart", d.AreaAtStart);
    v("Cycle", d.Cycle);
    v("CycleEnd", d.CycleEnd);
    v("CutBegin", d.CutBegin);
    v("CutEnd", d.CutEnd);
    v("Reserved", d.Reserved);
    v("Index", d.Index);
}

}  // namespace qirel
