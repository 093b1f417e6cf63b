// The machine and calibration records kept in "Calibrat.cfg": machine setup,
// load/displacement ranges with the two speed-output calibrations, the three
// A/D linearisation tables and the step programme, in that order in the file.
// Also the conversion of a requested speed or load rate into the indicator's
// output count.
//
// The structs start in the all-zero state (a step programme copy inside a
// test information record is all zero); the defaults of a fresh start come
// from the Defaults() functions and SetCalibrationDefaults.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/bytes.h"
#include "core/fixed_text.h"
#include "core/field_list.h"

namespace qirel {

// Arrays by test kind have 10 places (kinds 0..6 in use).
inline constexpr int kKindPlaces = 10;
// Channels of the filter settings and buffers.
inline constexpr int kFilterChannels = 8;
// Places of each live filter buffer.
inline constexpr int kFilterPlaces = 100;
// Steps of the step programme.
inline constexpr int kSteps = 10;

// Which reading a channel-indexed array refers to.
enum MeasureChannel : std::int16_t { kChannelLoad = 0, kChannelDisp = 1, kChannelExt = 2 };
// How the indicator delivers readings.
enum IndicatorCommType : std::int16_t { kIndicatorPolled = 0, kIndicatorStreams = 1 };
// Which calibrated output a motion uses (also the channel of GetSpeedOutput).
enum ControlMode : std::int16_t { kSpeedControl = 0, kLoadRateControl = 1 };

// Machine setup: 262 bytes in the file.
struct MachineSetupRecord {
    std::int16_t CommType = 0;                             // IndicatorCommType
    std::array<std::int16_t, kFilterChannels> FilterOn{};  // live moving average on (-1)
    std::array<std::int32_t, kFilterChannels> FilterLen{};  // moving-average window
    std::array<std::int32_t, kFilterChannels> SmoothLen{};  // smoothing window of stored curves
    std::int16_t DispDelay = 0;                            // displacement delay in readings (1 = none)
    std::int16_t Unused1 = 0;                              // kept as read, never used
    std::array<double, 2> Unused2{};                       // kept as read, never used
    double TestSpeed = 0;                                  // display length unit per minute
    double LoadRate = 0;
    std::array<double, 2> JogSpeed{};      // custom jog speeds: fast, slow group
    std::array<std::int16_t, 2> JogPreset{};  // JogSpeedPreset of each group
    std::array<double, 2> ClickStep{};     // click steps of the jog step dialog
    std::int32_t ClickRate = 0;            // key move speed of the jog step dialog
    std::array<std::int16_t, kKindPlaces> CrossheadDir{};  // 1 up, -1 down, per test kind
    std::array<std::int16_t, kKindPlaces> LoadSign{};
    std::array<std::int16_t, kKindPlaces> DispSign{};
    std::array<std::int16_t, kKindPlaces> ExtSign{};
    double ReturnMaxSpeed = 0;
    double ReturnMinSpeed = 0;
    double CylinderInterval = 0;  // control interval of the cylinder machine, s

    static constexpr std::size_t kFileSize = 262;
    static MachineSetupRecord Defaults();
    void write(ByteWriter& w) const;
    // Reads as far as the data reach; fields beyond keep their values.
    bool read(ByteReader& r);
    friend bool operator==(const MachineSetupRecord&, const MachineSetupRecord&) = default;
};

// Calibration of one speed output: 74 bytes in the file.
struct SpeedOutputCal {
    FixedText<10> Unit;
    double ZeroOutput = 0;   // output count at the zero point
    double ZeroValue = 0;    // value at the zero point
    double SpanOutput = 0;   // output count at the span point; also the output limit
    double SpanValue = 0;    // value at the span point
    double Coefficient = 0;  // (SpanValue - ZeroValue) / (SpanOutput - ZeroOutput)
    double Offset = 0;       // SpanValue - SpanOutput * Coefficient
    double MaxValue = 0;     // = SpanValue
    double Spare = 0;

    static constexpr std::size_t kFileSize = 74;
    // Output 0 is the speed output ("mm/min"), output 1 the load-rate output ("kgf").
    static SpeedOutputCal Defaults(int output);
    void write(ByteWriter& w) const;
    bool read(ByteReader& r);
    friend bool operator==(const SpeedOutputCal&, const SpeedOutputCal&) = default;
};

// Selected ranges, speed-output calibrations and range capacities: 300 bytes.
struct RangeOutputRecord {
    std::int16_t LoadRange = 0;  // selected load range 0..3
    std::int16_t DispRange = 0;  // selected stroke range
    std::int16_t ExtRange = 0;   // selected extension range
    std::int16_t ExtSelect = 0;  // 1: the displacement range options set the extension range
    std::array<SpeedOutputCal, 2> SpeedOut{};  // indexed by ControlMode
    std::array<std::uint8_t, 8> Unused1{};     // kept as read, never used
    std::array<std::int16_t, 4> Unused2{};     // kept as read, never used
    std::array<double, 4> MaxLoad{};           // capacity of each load range (0 = not given)
    FixedText<96> Reserved;

    static constexpr std::size_t kFileSize = 300;
    static RangeOutputRecord Defaults();
    void write(ByteWriter& w) const;
    bool read(ByteReader& r);
    friend bool operator==(const RangeOutputRecord&, const RangeOutputRecord&) = default;
};

// Multi-point A/D correction of one reading: 376 bytes.
inline constexpr int kLinearisationPoints = 11;
struct LinearisationTable {
    std::int16_t Enabled = 0;  // -1 on
    std::array<std::int16_t, kLinearisationPoints> SegmentOn{};  // -1 on
    std::array<double, kLinearisationPoints> InputValue{};      // raw reading X(i)
    std::array<double, kLinearisationPoints> TrueValue{};       // calibrated value T(i)
    std::array<double, kLinearisationPoints> Slope{};           // of segment i
    std::array<double, kLinearisationPoints> Intercept{};       // of segment i

    static constexpr std::size_t kFileSize = 376;
    // 0..10 onto 0..200 in one segment, switched off.
    static LinearisationTable Defaults();
    void write(ByteWriter& w) const;
    bool read(ByteReader& r);
    friend bool operator==(const LinearisationTable&, const LinearisationTable&) = default;
};

// Step programme and the step generator's working fields: 1,000 bytes. The
// same layout is copied three times into every test information record.
struct TestControlRecord {
    std::int32_t Passes = 0;
    std::int32_t PassesDone = 0;
    std::array<std::int16_t, kSteps> StepOn{};         // -1 on
    std::array<std::int16_t, kSteps> StepRepeat{};     // -1: also in the passes after the first
    std::array<double, kSteps> StepSpeed{};
    std::array<std::int16_t, kSteps> StepEndMethod{};  // 0 displacement target, 1 load target
    std::array<double, kSteps> StepLoadTarget{};
    std::array<double, kSteps> StepDispTarget{};
    std::array<double, kSteps> StepHoldTime{};         // s
    std::int16_t CurrentStep = 0;
    std::int16_t Direction = 0;
    std::array<std::uint8_t, 4> Unused{};              // kept as read, never used
    double HoldStartTime = 0;
    std::array<std::int32_t, 30> HoldIndex{};  // hold of step s: start [2s], end [2s + 1]
    std::array<double, kSteps> HoldLoad{};
    std::array<double, kSteps> HoldDisp{};
    FixedText<316> Reserved;

    static constexpr std::size_t kFileSize = 1000;
    // The zero state of a fresh start with one pass.
    static TestControlRecord Defaults();
    void write(ByteWriter& w) const;
    bool read(ByteReader& r);
    friend bool operator==(const TestControlRecord&, const TestControlRecord&) = default;
};

// "Calibrat.cfg": the four parts in this order.
inline constexpr std::size_t kCalibrationFileSize = MachineSetupRecord::kFileSize +
                                                    RangeOutputRecord::kFileSize +
                                                    3 * LinearisationTable::kFileSize +
                                                    TestControlRecord::kFileSize;  // 2,690
inline constexpr const char* kCalibrationFileName = "Calibrat.cfg";

// Records of the run.
// The machine setup, ranges, linearisation tables and test control of the
// records in use (core/records.h).
MachineSetupRecord& tMachineSetup();
RangeOutputRecord& tRangeOutput();
std::array<LinearisationTable, 3>& aLinearisation();  // indexed by MeasureChannel
TestControlRecord& tTestControl();

// Gives the four records their start-up state.
void SetCalibrationDefaults();

// Reads "Calibrat.cfg" from `folder` when it exists (a missing file leaves
// every default). A file shorter than 2,690 bytes fills the fields it
// reaches and the others keep their values; bytes beyond 2,690 are not read.
// Afterwards a displacement delay above 20 becomes 1. Returns false when the
// file exists but cannot be read (the records are then unchanged).
bool LoadCalibration(const std::filesystem::path& folder);

// Writes the four records to "Calibrat.cfg" in `folder` (replacing it as a
// whole, keeping any bytes an existing file holds beyond 2,690). False on
// failure; the old file is then left as it was.
// While the crosshead may move and the program's file-work thread is set
// (core/file_work.h), the bytes are handed to that thread and true is
// returned: a failure is then told on the status bar and in the history.
bool SaveCalibration(const std::filesystem::path& folder);

// The four parts as the 2,690 bytes of "Calibrat.cfg", and back. Parsing a
// short span fills what it reaches and reports false.
Bytes CalibrationFileBytes(const MachineSetupRecord& setup, const RangeOutputRecord& ranges,
                           const std::array<LinearisationTable, 3>& tables,
                           const TestControlRecord& control);
bool ParseCalibrationFile(std::span<const std::uint8_t> data, MachineSetupRecord& setup,
                          RangeOutputRecord& ranges, std::array<LinearisationTable, 3>& tables,
                          TestControlRecord& control);

// The indicator's output count for a requested speed (channel 0) or load rate
// (channel 1), from the calibration `tRangeOutput().SpeedOut[channel]`:
// x = (value - Offset) / Coefficient, limited to plus or minus the span output
// (taken by its magnitude, so a negative span output cannot turn the limit into
// a full-scale output of the other sign), rounded to the nearest integer with halves to the even neighbour.
// There is no result (std::nullopt), and a caller must then move nothing, when
// the channel is not 0 or 1, the value or the calibration numbers are not
// finite, the coefficient is 0, x is not a finite number, or the result does
// not fit in 32 bits. A failure is never turned into full speed.
std::optional<std::int32_t> GetSpeedOutput(std::int16_t channel, double value);
// The same on a given range record.
std::optional<std::int32_t> GetSpeedOutput(const RangeOutputRecord& ranges, std::int16_t channel,
                                           double value);

// ---- The field lists (core/field_list.h), in the order of the file ----

template <typename V, RecordOf<MachineSetupRecord> R>
void Fields(V& v, R& m) {
    v("CommType", m.CommType);
    v("FilterOn", m.FilterOn);
    v("FilterLen", m.FilterLen);
    v("SmoothLen", m.SmoothLen);
    v("DispDelay", m.DispDelay);
    v("Unused1", m.Unused1);
    v("Unused2", m.Unused2);
    v("TestSpeed", m.TestSpeed);
    v("LoadRate", m.LoadRate);
    v("JogSpeed", m.JogSpeed);
    v("JogPreset", m.JogPreset);
    v("ClickStep", m.ClickStep);
    v("ClickRate", m.ClickRate);
    v("CrossheadDir", m.CrossheadDir);
    v("LoadSign", m.LoadSign);
    v("DispSign", m.DispSign);
    v("ExtSign", m.ExtSign);
    v("ReturnMaxSpeed", m.ReturnMaxSpeed);
    v("ReturnMinSpeed", m.ReturnMinSpeed);
    v("CylinderInterval", m.CylinderInterval);
}

template <typename V, RecordOf<SpeedOutputCal> R>
void Fields(V& v, R& c) {
    v("Unit", c.Unit);
    v("ZeroOutput", c.ZeroOutput);
    v("ZeroValue", c.ZeroValue);
    v("SpanOutput", c.SpanOutput);
    v("SpanValue", c.SpanValue);
    v("Coefficient", c.Coefficient);
    v("Offset", c.Offset);
    v("MaxValue", c.MaxValue);
    v("Spare", c.Spare);
}

template <typename V, RecordOf<RangeOutputRecord> R>
void Fields(V& v, R& r) {
    v("LoadRange", r.LoadRange);
    v("DispRange", r.DispRange);
    v("ExtRange", r.ExtRange);
    v("ExtSelect", r.ExtSelect);
    v("SpeedOut", r.SpeedOut);
    v("Unused1", r.Unused1);
    v("Unused2", r.Unused2);
    v("MaxLoad", r.MaxLoad);
    v("Reserved", r.Reserved);
}

template <typename V, RecordOf<LinearisationTable> R>
void Fields(V& v, R& t) {
    v("Enabled", t.Enabled);
    v("SegmentOn", t.SegmentOn);
    v("InputValue", t.InputValue);
    v("TrueValue", t.TrueValue);
    v("Slope", t.Slope);
    v("Intercept", t.Intercept);
}

template <typename V, RecordOf<TestControlRecord> R>
void Fields(V& v, R& t) {
    v("Passes", t.Passes);
    v("PassesDone", t.PassesDone);
    v("StepOn", t.StepOn);
    v("StepRepeat", t.StepRepeat);
    v("StepSpeed", t.StepSpeed);
    v("StepEndMethod", t.StepEndMethod);
    v("StepLoadTarget", t.StepLoadTarget);
    v("StepDispTarget", t.StepDispTarget);
    v("StepHoldTime", t.StepHoldTime);
    v("CurrentStep", t.CurrentStep);
    v("Direction", t.Direction);
    v("Unused", t.Unused);
    v("HoldStartTime", t.HoldStartTime);
    v("HoldIndex", t.HoldIndex);
    v("HoldLoad", t.HoldLoad);
    v("HoldDisp", t.HoldDisp);
    v("Reserved", t.Reserved);
}

}  // namespace qirel
