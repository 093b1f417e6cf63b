/*
 * Checks that the calibration records are stored as one fixed 2690-byte file and that
 * GetSpeedOutput turns a speed into an output count. The fixture resets every record to its
 * defaults before each test and gives each test an empty folder for "Calibrat.cfg". Most tests
 * save or load through SaveCalibration and LoadCalibration, then read raw bytes with I16At, I32At,
 * F64At and TextAt at offsets counted from the starts of the parts. Other tests cover short, long
 * and unreadable files, the delay rule on load, and the rounding, limiting and failures of the
 * conversion.
 */
#include "core/calibration_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "core/codepage.h"
#include "core/record_bytes.h"
#include "support/temp_dir.h"

using namespace qirel;
using namespace qirel::testing;

namespace {

class CalibrationFile : public ::testing::Test {
protected:
    // The records are shared state that the tests assign to, so without this reset one test's
    // values would carry into the next.
    void SetUp() override { SetCalibrationDefaults(); }
    std::filesystem::path file() const { return dir.path() / "Calibrat.cfg"; }
    TempDir dir;
};

// File offsets of the four parts.
constexpr std::size_t kRange = 262, kLin = 562, kControl = 1690;

}  // namespace

TEST_F(CalibrationFile, DefaultsWrittenWithoutAFile) {
    // With no file in the folder the load still succeeds and leaves the defaults, which the save
    // then writes out.
    ASSERT_TRUE(LoadCalibration(dir.path()));
    ASSERT_TRUE(SaveCalibration(dir.path()));
    const Bytes b = ReadBytes(file());
    // The size is kControl 1690 plus a 1000-byte control part.
    ASSERT_EQ(b.size(), 2690u);

    // Machine setup.
    EXPECT_EQ(I16At(b, 2), -1);   // FilterOn[0]
    EXPECT_EQ(I16At(b, 4), 0);    // FilterOn[1]
    EXPECT_EQ(I32At(b, 18), 30);  // FilterLen[0]
    EXPECT_EQ(I32At(b, 46), 3);   // FilterLen[7]
    EXPECT_EQ(I32At(b, 78), 1);   // SmoothLen[7]
    EXPECT_EQ(I16At(b, 82), 1);   // DispDelay
    EXPECT_EQ(F64At(b, 102), 10.0);
    EXPECT_EQ(F64At(b, 126), 5.0);  // JogSpeed[1]
    EXPECT_EQ(I16At(b, 136), 4);    // JogPreset[1]
    EXPECT_EQ(F64At(b, 138), 0.1);  // ClickStep[0]
    EXPECT_EQ(I32At(b, 154), 5);
    const std::int16_t dirs[10] = {1, -1, -1, -1, 1, 1, 1, 0, 0, 0};
    for (std::size_t k = 0; k < 10; ++k)
        for (std::size_t table : {158u, 178u, 198u, 218u}) EXPECT_EQ(I16At(b, table + 2 * k), dirs[k]) << table << " " << k;
    EXPECT_EQ(F64At(b, 238), 500.0);
    EXPECT_EQ(F64At(b, 254), 0.2);

    // Range record: load range 0 at its first byte, then the two speed outputs.
    EXPECT_EQ(I16At(b, kRange + 0), 0);
    EXPECT_EQ(I16At(b, kRange + 6), 1);  // ExtSelect
    EXPECT_EQ(TextAt(b, kRange + 8, 10), Padded("mm/min", 10));
    EXPECT_EQ(F64At(b, kRange + 8 + 26), 5000.0);  // SpanOutput
    EXPECT_EQ(F64At(b, kRange + 8 + 42), 0.1);     // Coefficient
    EXPECT_EQ(TextAt(b, kRange + 82, 10), Padded("kgf", 10));
    EXPECT_EQ(F64At(b, kRange + 82 + 34), 10000.0);  // SpanValue
    EXPECT_EQ(F64At(b, kRange + 82 + 42), 2.0);      // Coefficient
    EXPECT_EQ(F64At(b, kRange + 82 + 58), 10000.0);  // MaxValue
    // Past the second speed output, the rest of the range record, up to the first table at 562,
    // holds only zero bytes by default.
    for (std::size_t i = kRange + 156; i < kLin; ++i) EXPECT_EQ(b[i], 0) << i;

    // The three linearisation tables, each 0..10 onto 0..200, switched off.
    for (std::size_t t = 0; t < 3; ++t) {
        // Each table takes 376 bytes: 562 + 3 × 376 = 1690, where the control part begins.
        const std::size_t at = kLin + 376 * t;
        EXPECT_EQ(I16At(b, at), 0);
        EXPECT_EQ(I16At(b, at + 2), -1);
        EXPECT_EQ(F64At(b, at + 24 + 8), 10.0);
        EXPECT_EQ(F64At(b, at + 112 + 8), 200.0);
        EXPECT_EQ(F64At(b, at + 200), 20.0);
    }

    // Step programme: one pass, everything else zero.
    EXPECT_EQ(I32At(b, kControl), 1);
    for (std::size_t i = kControl + 4; i < 2690; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST_F(CalibrationFile, LateFieldsSitAtTheirOffsets) {
    // Each value here sits near the end of its part, so a shift anywhere earlier in the layout
    // moves it and fails a check.
    tMachineSetup().CylinderInterval = 0.35;
    tRangeOutput().MaxLoad[3] = 2000;
    tRangeOutput().Reserved.assign("r");
    aLinearisation()[2].Intercept[10] = -1.5;
    tTestControl().CurrentStep = 7;
    tTestControl().HoldStartTime = 12.25;
    tTestControl().HoldIndex[29] = 123456;
    tTestControl().HoldDisp[9] = 4.5;
    tTestControl().Reserved.assign("end");
    ASSERT_TRUE(SaveCalibration(dir.path()));
    const Bytes b = ReadBytes(file());
    ASSERT_EQ(b.size(), 2690u);
    EXPECT_EQ(F64At(b, 254), 0.35);
    EXPECT_EQ(F64At(b, kRange + 172 + 24), 2000.0);
    EXPECT_EQ(b[kRange + 204], 'r');
    // kLin + 2 × 376 is the third table; index 10 of an 8-byte array starting at +288 lies 80
    // bytes in.
    EXPECT_EQ(F64At(b, kLin + 2 * 376 + 288 + 80), -1.5);
    EXPECT_EQ(I16At(b, kControl + 388), 7);
    EXPECT_EQ(F64At(b, kControl + 396), 12.25);
    EXPECT_EQ(I32At(b, kControl + 404 + 116), 123456);
    EXPECT_EQ(F64At(b, kControl + 604 + 72), 4.5);
    // 1690 + 684 + 316 = 2690, so this text runs to the last byte of the file.
    EXPECT_EQ(TextAt(b, kControl + 684, 316), Padded("end", 316));
}

TEST_F(CalibrationFile, EveryByteOfAFileSurvivesLoadAndSave) {
    // Arbitrary contents in every field and unused area, with a displacement
    // delay the load keeps; texts zero bytes, Hangul, and anything else.
    Bytes original = PatternBytes(2690, 17);
    original[82] = 7;
    original[83] = 0;
    const std::string unit = ToCp949("mm/분");
    // The ten-byte unit field holds CP949 text padded with spaces, so the load has to decode it
    // and the save has to re-encode it byte for byte.
    std::fill(original.begin() + kRange + 8, original.begin() + kRange + 18, std::uint8_t{' '});
    std::copy(unit.begin(), unit.end(), original.begin() + kRange + 8);
    // A unit made only of zero bytes loads as unassigned, and the save must write it back as
    // zeros.
    std::fill(original.begin() + kRange + 82, original.begin() + kRange + 92, std::uint8_t{0});
    WriteBytes(file(), original);

    ASSERT_TRUE(LoadCalibration(dir.path()));
    EXPECT_EQ(tRangeOutput().SpeedOut[0].Unit.clean(), "mm/분");
    EXPECT_TRUE(tRangeOutput().SpeedOut[1].Unit.isUnassigned());
    // The save keeps whatever an existing file holds past its record, so the file is removed.
    // Every byte compared below must then come from memory.
    std::filesystem::remove(file());
    ASSERT_TRUE(SaveCalibration(dir.path()));
    EXPECT_EQ(ReadBytes(file()), original);
}

TEST_F(CalibrationFile, DisplacementDelayAboveTwentyLoadsAsOne) {
    // Only values above 20 become 1. The limit 20 itself, zero and negatives all load as stored.
    const std::pair<std::int16_t, std::int16_t> cases[] = {{21, 1}, {20, 20}, {0, 0}, {-5, -5}, {32767, 1}};
    for (auto [stored, loaded] : cases) {
        SetCalibrationDefaults();
        tMachineSetup().DispDelay = stored;
        ASSERT_TRUE(SaveCalibration(dir.path()));
        SetCalibrationDefaults();
        ASSERT_TRUE(LoadCalibration(dir.path()));
        EXPECT_EQ(tMachineSetup().DispDelay, loaded) << stored;
    }
}

TEST_F(CalibrationFile, ShortFileFillsWhatItReachesAndKeepsTheRest) {
    // A file that ends inside the first speed-output calibration.
    tMachineSetup().TestSpeed = 25;
    tRangeOutput().LoadRange = 2;
    tRangeOutput().SpeedOut[0].SpanValue = 900;
    aLinearisation()[1].Enabled = -1;
    tTestControl().Passes = 4;
    ASSERT_TRUE(SaveCalibration(dir.path()));
    Bytes b = ReadBytes(file());
    // The cut file is 310 bytes. It holds all of the machine setup and the range record's start,
    // but not the whole of output 0's SpanValue.
    b.resize(kRange + 8 + 40);  // through SpanOutput of output 0
    WriteBytes(file(), b);

    // Without this reset, the 900, -1 and 4 set above would still be in memory, and nothing would
    // show what the load left alone.
    SetCalibrationDefaults();
    ASSERT_TRUE(LoadCalibration(dir.path()));
    EXPECT_EQ(tMachineSetup().TestSpeed, 25.0);
    EXPECT_EQ(tRangeOutput().LoadRange, 2);
    // A field that the file ends inside keeps the default from SetCalibrationDefaults, not the 900
    // that was saved.
    EXPECT_EQ(tRangeOutput().SpeedOut[0].SpanValue, 500.0);  // not reached: default
    EXPECT_EQ(aLinearisation()[1], LinearisationTable::Defaults());
    EXPECT_EQ(tTestControl().Passes, 1);
    ASSERT_EQ(GetSpeedOutput(0, 10), 100);  // the conversion still works on the defaults
}

TEST_F(CalibrationFile, LongerFileIsReadToItsRecordAndKeepsItsTail) {
    ASSERT_TRUE(SaveCalibration(dir.path()));
    Bytes b = ReadBytes(file());
    // These 333 bytes past the 2690-byte record must still follow it after the next save, even
    // though the load ignores them.
    const Bytes tail = PatternBytes(333, 5);
    b.insert(b.end(), tail.begin(), tail.end());
    WriteBytes(file(), b);

    ASSERT_TRUE(LoadCalibration(dir.path()));
    tTestControl().Passes = 3;
    ASSERT_TRUE(SaveCalibration(dir.path()));
    const Bytes after = ReadBytes(file());
    ASSERT_EQ(after.size(), 2690u + 333u);
    EXPECT_EQ(I32At(after, kControl), 3);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), after.begin() + 2690));
}

TEST_F(CalibrationFile, UnreadableFileIsAFailureThatChangesNothing) {
    // A folder at the file's path makes both reading and writing fail.
    std::filesystem::create_directory(file());
    tMachineSetup().TestSpeed = 33;
    EXPECT_FALSE(LoadCalibration(dir.path()));
    // A failed load must leave memory as it was, 33 and not a default.
    EXPECT_EQ(tMachineSetup().TestSpeed, 33.0);
    EXPECT_FALSE(SaveCalibration(dir.path()));
}

TEST(SpeedOutput, DefaultCalibrations) {
    SetCalibrationDefaults();
    struct Case {
        std::int16_t channel;
        double value;
        std::int32_t count;
    };
    // These counts fit (value − Offset) / Coefficient, rounded half to even and held within the
    // span output. On channel 1, 7 / 2 = 3.5 gives 4, but 5 / 2 = 2.5 gives 2. On channel 0, 600 /
    // 0.1 = 6000 stops at 5000.
    const Case cases[] = {
        {0, 10, 100},     {0, 600, 5000},  {0, -600, -5000}, {0, 500, 5000}, {0, 0, 0},
        {0, 0.05, 0},     {0, 0.45, 4},    {0, -0.25, -2},   {1, 5, 2},      {1, 7, 4},
        {1, 3, 2},        {1, 1e12, 5000}, {1, -1e300, -5000},
    };
    for (const auto& c : cases) EXPECT_EQ(GetSpeedOutput(c.channel, c.value), c.count) << c.channel << " " << c.value;
}

TEST(SpeedOutput, ConversionFailuresMoveNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto cal = [](auto change) {
        RangeOutputRecord r = RangeOutputRecord::Defaults();
        change(r.SpeedOut[0]);
        return r;
    };
    struct Case {
        const char* what;
        RangeOutputRecord ranges;
        std::int16_t channel;
        double value;
    };
    // Each case has to give no count rather than a clamped or zero one. That holds even for a zero
    // coefficient with a zero value, and for any channel other than 0 and 1.
    const Case cases[] = {
        {"coefficient 0 (span value equal to zero value)", cal([](SpeedOutputCal& c) { c.Coefficient = 0; }), 0, 10},
        {"coefficient 0, value 0", cal([](SpeedOutputCal& c) { c.Coefficient = 0; }), 0, 0},
        {"coefficient not a number", cal([&](SpeedOutputCal& c) { c.Coefficient = nan; }), 0, 10},
        {"coefficient so small that x overflows", cal([](SpeedOutputCal& c) { c.Coefficient = 1e-320; }), 0, 1e10},
        {"offset not a number", cal([&](SpeedOutputCal& c) { c.Offset = nan; }), 0, 10},
        {"span output infinite", cal([&](SpeedOutputCal& c) { c.SpanOutput = inf; }), 0, 10},
        {"result beyond 32 bits", cal([](SpeedOutputCal& c) { c.SpanOutput = 1e12; }), 0, 1e9},
        {"value not a number", RangeOutputRecord::Defaults(), 0, nan},
        {"value infinite", RangeOutputRecord::Defaults(), 1, inf},
        {"channel 2", RangeOutputRecord::Defaults(), 2, 10},
        {"channel -1", RangeOutputRecord::Defaults(), -1, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(GetSpeedOutput(c.ranges, c.channel, c.value), std::nullopt) << c.what;
}

TEST(SpeedOutput, CalibratedOffsetAndSpanLimit) {
    RangeOutputRecord r = RangeOutputRecord::Defaults();
    r.SpeedOut[0].Offset = 5;
    // (10 − 5) / 0.1 = 50; a value equal to the offset gives 0.
    EXPECT_EQ(GetSpeedOutput(r, 0, 10), 50);
    EXPECT_EQ(GetSpeedOutput(r, 0, 5), 0);
    // A negative span output still limits by its size, never to full scale
    // of the other sign.
    r.SpeedOut[0].Offset = 0;
    // With span output -5000 the limit is still ±5000, so 900 / 0.1 = 9000 gives 5000 and -900
    // gives -5000.
    r.SpeedOut[0].SpanOutput = -5000;
    EXPECT_EQ(GetSpeedOutput(r, 0, 10), 100);
    EXPECT_EQ(GetSpeedOutput(r, 0, 900), 5000);
    EXPECT_EQ(GetSpeedOutput(r, 0, -900), -5000);
}

TEST(CalibrationDefaults, ResetMemoryOnlyValues) {
    // CurrentStep is never read from a file here, yet the reset must still clear it along with the
    // rest of the control record.
    tTestControl().CurrentStep = 4;
    SetCalibrationDefaults();
    EXPECT_EQ(tTestControl(), TestControlRecord::Defaults());
}
