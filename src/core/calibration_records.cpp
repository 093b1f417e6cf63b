/*
 * Holds the defaults of the calibration file's records and builds and parses the file itself. The
 * file holds the machine setup, the range and output record, three linearisation tables and the
 * test-control record, written and read in that order. Each record's write and read go through
 * WriteFields and ReadFields. LoadCalibration parses into the live records and SaveCalibration
 * writes them out. GetSpeedOutput turns a value into a speed-output count by inverting a channel's
 * linear calibration.
 */
#include "core/calibration_records.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/field_io.h"
#include "core/file_work.h"
#include "core/record_file.h"

namespace qirel {

namespace {

// Test direction and reading signs per test kind.
constexpr std::array<std::int16_t, kKindPlaces> kKindDirections{1, -1, -1, -1, 1, 1, 1, 0, 0, 0};

}  // namespace

// --- MachineSetupRecord -------------------------------------------------------

MachineSetupRecord MachineSetupRecord::Defaults() {
    MachineSetupRecord m;
    m.CommType = kIndicatorPolled;
    m.FilterOn.fill(0);
    // Only the first entry is set, to -1, and it gets a length of 30 where the others get 3.
    m.FilterOn[0] = -1;
    m.FilterLen.fill(3);
    m.FilterLen[0] = 30;
    m.SmoothLen.fill(1);
    m.DispDelay = 1;
    m.TestSpeed = 10;
    m.LoadRate = 100;
    m.JogSpeed = {100, 5};
    m.JogPreset = {1, 4};
    m.ClickStep = {0.1, 1};
    m.ClickRate = 5;
    // All four sign arrays start from the same per-kind table.
    m.CrossheadDir = kKindDirections;
    m.LoadSign = kKindDirections;
    m.DispSign = kKindDirections;
    m.ExtSign = kKindDirections;
    m.ReturnMaxSpeed = 500;
    m.ReturnMinSpeed = 10;
    m.CylinderInterval = 0.2;
    return m;
}

void MachineSetupRecord::write(ByteWriter& w) const { WriteFields(w, *this); }
bool MachineSetupRecord::read(ByteReader& r) { return ReadFields(r, *this); }

// --- SpeedOutputCal -----------------------------------------------------------

SpeedOutputCal SpeedOutputCal::Defaults(int output) {
    SpeedOutputCal c;
    c.Unit.assign(output == 0 ? "mm/min" : "kgf");
    c.ZeroOutput = 0;
    c.ZeroValue = 0;
    c.SpanOutput = 5000;
    c.SpanValue = output == 0 ? 500 : 10000;
    // The line passes through the origin. For output 0 the coefficient is 500/5000 = 0.1 and the
    // offset is 500 - 5000·0.1 = 0. For output 1 they are 10000/5000 = 2 and 0.
    c.Coefficient = c.SpanValue / c.SpanOutput;
    c.Offset = c.SpanValue - c.SpanOutput * c.Coefficient;
    c.MaxValue = c.SpanValue;
    return c;
}

void SpeedOutputCal::write(ByteWriter& w) const { WriteFields(w, *this); }
bool SpeedOutputCal::read(ByteReader& r) { return ReadFields(r, *this); }

// --- RangeOutputRecord --------------------------------------------------------

RangeOutputRecord RangeOutputRecord::Defaults() {
    RangeOutputRecord g;
    g.LoadRange = 0;
    g.DispRange = 0;
    g.ExtRange = 0;
    g.ExtSelect = 1;
    g.SpeedOut = {SpeedOutputCal::Defaults(0), SpeedOutputCal::Defaults(1)};
    g.MaxLoad.fill(0);
    return g;
}

void RangeOutputRecord::write(ByteWriter& w) const { WriteFields(w, *this); }
bool RangeOutputRecord::read(ByteReader& r) { return ReadFields(r, *this); }

// --- LinearisationTable -------------------------------------------------------

LinearisationTable LinearisationTable::Defaults() {
    LinearisationTable t;
    t.Enabled = 0;
    // Only segment 0 is set, from point 1 at input 10 and true value 200, so its slope is 200/10 =
    // 20.
    t.SegmentOn[0] = -1;
    t.InputValue[1] = 10;
    t.TrueValue[1] = 200;
    t.Slope[0] = 20;
    return t;
}

void LinearisationTable::write(ByteWriter& w) const { WriteFields(w, *this); }
bool LinearisationTable::read(ByteReader& r) { return ReadFields(r, *this); }

// --- TestControlRecord --------------------------------------------------------

TestControlRecord TestControlRecord::Defaults() {
    TestControlRecord t;
    t.Passes = 1;
    return t;
}

void TestControlRecord::write(ByteWriter& w) const { WriteFields(w, *this); }
bool TestControlRecord::read(ByteReader& r) { return ReadFields(r, *this); }

// --- The file -----------------------------------------------------------------

void SetCalibrationDefaults() {
    tMachineSetup() = MachineSetupRecord::Defaults();
    tRangeOutput() = RangeOutputRecord::Defaults();
    aLinearisation().fill(LinearisationTable::Defaults());
    tTestControl() = TestControlRecord::Defaults();
}

Bytes CalibrationFileBytes(const MachineSetupRecord& setup, const RangeOutputRecord& ranges,
                           const std::array<LinearisationTable, 3>& tables,
                           const TestControlRecord& control) {
    // Reserves the whole file size at once, so no reallocation happens as the records are
    // appended.
    ByteWriter w(kCalibrationFileSize);
    setup.write(w);
    ranges.write(w);
    for (const auto& t : tables) t.write(w);
    control.write(w);
    return w.take();
}

bool ParseCalibrationFile(std::span<const std::uint8_t> data, MachineSetupRecord& setup,
                          RangeOutputRecord& ranges, std::array<LinearisationTable, 3>& tables,
                          TestControlRecord& control) {
    ByteReader r(data);
    // Each read comes before `&& ok`, so a failed record does not stop the later ones from being
    // read. Once the reader is short, their fields keep their present values.
    bool ok = setup.read(r);
    ok = ranges.read(r) && ok;
    for (auto& t : tables) ok = t.read(r) && ok;
    ok = control.read(r) && ok;
    return ok;
}

bool LoadCalibration(const std::filesystem::path& folder) {
    std::optional<Bytes> data;
    // A failed read fails the load. A read that succeeds with no bytes leaves the live records as
    // they are and still counts as loaded.
    if (!ReadRecordFile(folder / kCalibrationFileName, data)) return false;
    if (!data) return true;
    // The parse result is ignored. With a short file the fields past its end keep the values the
    // live records already had.
    ParseCalibrationFile(*data, tMachineSetup(), tRangeOutput(), aLinearisation(), tTestControl());
    // A delay above 20 falls back to 1, its default.
    if (tMachineSetup().DispDelay > 20) tMachineSetup().DispDelay = 1;
    return true;
}

bool SaveCalibration(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kCalibrationFileName;
    Bytes bytes = CalibrationFileBytes(tMachineSetup(), tRangeOutput(), aLinearisation(), tTestControl());
    // While the crosshead may move the file-work thread writes it.
    return WriteRecordFile(path, [path, bytes = std::move(bytes)] { return ReplaceRecordFile(path, bytes, kCalibrationFileSize); });
}

// --- Speed-output conversion --------------------------------------------------

std::optional<std::int32_t> GetSpeedOutput(const RangeOutputRecord& ranges, std::int16_t channel,
                                           double value) {
    if (channel < 0 || channel >= static_cast<std::int16_t>(ranges.SpeedOut.size())) return std::nullopt;
    const SpeedOutputCal& cal = ranges.SpeedOut[static_cast<std::size_t>(channel)];
    // A zero coefficient is refused because the value is divided by it below.
    if (!std::isfinite(value) || !std::isfinite(cal.Offset) || !std::isfinite(cal.Coefficient) ||
        !std::isfinite(cal.SpanOutput) || cal.Coefficient == 0)
        return std::nullopt;
    // With the output-0 defaults (offset 0, coefficient 0.1), 250 mm/min gives 2500 counts. 600
    // gives 6000, which the clamp below cuts to 5000.
    double x = (value - cal.Offset) / cal.Coefficient;
    if (!std::isfinite(x)) return std::nullopt;
    const double limit = std::fabs(cal.SpanOutput);
    if (x > limit)
        x = limit;
    else if (x < -limit)
        x = -limit;
    const double rounded = std::nearbyint(x);  // default rounding mode: halves to even
    // SpanOutput can exceed the int32 range, so the clamped count is checked before it is cast.
    if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// Uses the live range record.
std::optional<std::int32_t> GetSpeedOutput(std::int16_t channel, double value) {
    return GetSpeedOutput(tRangeOutput(), channel, value);
}

}  // namespace qirel
