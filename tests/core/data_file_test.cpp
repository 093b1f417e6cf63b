// The sample data file: writing, reading back into a slot, sizes, and foreign
// or damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/data_file.h"
#include "core/settings.h"
#include "sample_test_support.h"
#include "support/raw_numbers.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {

std::int32_t I32(const Bytes& b, std::size_t off) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[off]) | static_cast<std::uint32_t>(b[off + 1]) << 8 |
                                     static_cast<std::uint32_t>(b[off + 2]) << 16 |
                                     static_cast<std::uint32_t>(b[off + 3]) << 24);
}

ResultRecord SomeResults() {
    ResultRecord r;
    r.Load = {1, 99, 3, 4, 5};
    r.Disp = {6, 7, 8, 9, 10};
    r.Strength = {11, 12, 13, 14, 15};
    r.Elong = {16, 17, 18, 19, 20};
    r.Time = {21, 22, 23, 24, 25};
    r.YieldMode = 1;
    r.ElasticSlope = 3.5;
    r.Modulus = 1234.5;
    r.CheckOn = {-1, 0, -1, 0, 0};
    r.CheckIndex = {1, 0, 2, 0, 0};
    r.IntervalAvg = 7.25;
    r.CurveArea = 88;
    return r;
}

class DataFileTest : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        DisplayKgfMm();
    }
};

}  // namespace

TEST_F(DataFileTest, WrittenFileReadsBackToTheSamePointsResultsAndHeader) {
    DataInfoRecord info = InfoKgfMm();
    info.Title[0].assign("시험일자");  // a Hangul text keeps its code page bytes
    const ResultRecord result = SomeResults();
    const auto points = Curve({0, 5, 10, 20, 20, 15});
    FillSegmentIndex(info, 6);
    const std::string path = file("s1.dat");
    ASSERT_TRUE(WriteDataFile(path, info, result, points));

    // The file: header, results, points, nothing else.
    auto bytes = ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 6000u + 40u * 6u);
    EXPECT_EQ(Bytes(bytes->begin(), bytes->begin() + 5000), info.toBytes());
    ByteWriter rw;
    WriteResultRecord(rw, result);
    EXPECT_EQ(Bytes(bytes->begin() + 5000, bytes->begin() + 6000), rw.bytes());
    EXPECT_EQ(DecodeCurvePoint(bytes->data() + 6000 + 40 * 3), points[3]);
    EXPECT_EQ(I32(*bytes, 4976 + 10), 6240);  // segment end = file length
    EXPECT_EQ(I32(*bytes, 4976 + 18), 6);     // point count

    const int slot = LoadedSamples().Add(path);
    ASSERT_EQ(slot, 0);
    ASSERT_TRUE(ReadIntoSlot(path, slot));
    const SampleCurve& c = aSampleCurve(slot);
    ASSERT_EQ(c.Count, 6);
    EXPECT_EQ(c.StoredPoints(), points);

    DataInfoRecord expectInfo = info;  // same units: the numbers stay
    expectInfo.CutBegin = 0;
    expectInfo.CutEnd = 5;
    EXPECT_EQ(aSampleInfo(slot), expectInfo);

    const ResultRecord& r = aSampleResult(slot);
    EXPECT_EQ(r.MaxIndex, 3);  // the first of two equal maxima
    EXPECT_EQ(r.BreakIndex, 4);
    EXPECT_EQ(r.LastIndex, 5);
    EXPECT_EQ(r.ZeroShift, 0);
    EXPECT_EQ(r.ZeroIndex, 0);
    // Fields a reader does not derive come from the file.
    EXPECT_EQ(r.Modulus, 1234.5);
    EXPECT_EQ(r.CheckIndex, result.CheckIndex);
    EXPECT_EQ(r.IntervalAvg, 7.25);
    EXPECT_EQ(r.Load[kResultLast], 4);
    // The result points are the file's, in display units (the analysis
    // takes some of them from the curve).
    EXPECT_EQ(r.Load[kResultMax], 99);
    EXPECT_EQ(r.Strength[kResultMax], 12);
    EXPECT_EQ(r.Elong[kResultBreak], 18);

    // Shown points: strength load / area, elongation disp / gauge length.
    EXPECT_DOUBLE_EQ(c.Shown[2].Strength, 0.5);
    EXPECT_DOUBLE_EQ(c.Shown[5].Elong, 0.5 / 50 * 100);
    EXPECT_EQ(c.Max[kQuantityLoad], 20);
    EXPECT_EQ(c.Min[kQuantityLoad], 0);
    EXPECT_EQ(c.Max[kQuantityTime], 2.5);
    EXPECT_EQ(c.Max[kQuantityStrength], 1.0);
}

// A number that is not finite (an overflow on some way to the record) is
// written as 0: the sample file, "Datainfo.cfg" and "SetCh.cfg" the program
// wrote read again.
TEST_F(DataFileTest, NumbersBeyondTheRangeOfNumbersAreWrittenAsZero) {
    const double inf = std::numeric_limits<double>::infinity();
    DataInfoRecord info = InfoKgfMm();
    info.Area = inf;
    info.Width = std::nan("");
    ResultRecord result = SomeResults();
    result.Modulus = -inf;
    auto points = Curve({0, 5, 10});
    points[1].Load = inf;
    FillSegmentIndex(info, 3);
    const std::string path = file("overflow.dat");
    ASSERT_TRUE(WriteDataFile(path, info, result, points));
    const int slot = LoadedSamples().Add(path);
    ASSERT_TRUE(ReadIntoSlot(path, slot));
    EXPECT_EQ(aSampleInfo(slot).Area, 0);
    EXPECT_EQ(aSampleInfo(slot).Width, 0);
    EXPECT_EQ(aSampleInfo(slot).Thickness, info.Thickness) << "the finite numbers as they were";
    EXPECT_EQ(aSampleResult(slot).Modulus, 0);
    EXPECT_EQ(aSampleCurve(slot).StoredPoints()[1].Load, 0);
    EXPECT_EQ(aSampleCurve(slot).StoredPoints()[2].Load, 10);

    tDataInfo() = info;
    ASSERT_TRUE(SaveDataInfo(dir.path()));
    tDataInfo() = DataInfoRecord{};
    ASSERT_TRUE(LoadDataInfo(dir.path()));
    EXPECT_EQ(tDataInfo().Area, 0);
    CurrentGraph().AxisRange[1] = inf;
    ASSERT_TRUE(SaveSettings(dir.path()));
    CurrentGraph().AxisRange[1] = 5;
    ASSERT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
    EXPECT_EQ(CurrentGraph().AxisRange[1], 0);
}

TEST_F(DataFileTest, ReaderConvertsStoredUnitsToTheDisplayUnits) {
    DataInfoRecord info = InfoKgfMm();
    info.LoadUnit = 3;    // N
    info.LengthUnit = 1;  // cm
    info.AreaUnit = 1;    // cm2
    info.Width = 1;
    info.Thickness = 0.2;
    info.Area = 0.2;
    info.GaugeLength = 5;
    ResultRecord result;
    result.Load[kResultLast] = 100;
    const std::vector<CurvePoint> points = {{0, 0, 0, 0, 0}, {100, 0.5, 0, 0, 1}, {50, 1, 0, 0, 2}};
    const std::string path = file("n_cm.dat");
    ASSERT_TRUE(WriteDataFile(path, info, result, points));

    const int slot = LoadedSamples().Add(path);
    ASSERT_TRUE(ReadIntoSlot(path, slot));
    const DataInfoRecord& i = aSampleInfo(slot);
    EXPECT_DOUBLE_EQ(i.Area, 20);  // mm2
    EXPECT_DOUBLE_EQ(i.GaugeLength, 50);
    EXPECT_EQ(i.LoadUnit, 3);  // the unit fields keep naming the file's units
    EXPECT_EQ(i.LengthUnit, 1);
    const CurvePoint p = aSampleCurve(slot).Shown[1];
    EXPECT_DOUBLE_EQ(p.Load, 100 * 0.101972);
    EXPECT_DOUBLE_EQ(p.Disp, 5);
    EXPECT_DOUBLE_EQ(p.Strength, 100 * 0.101972 / 20);
    EXPECT_DOUBLE_EQ(p.Elong, 10);
    EXPECT_EQ(aSampleCurve(slot).StoredPoint(1), points[1]);  // stored as the file holds it
    EXPECT_DOUBLE_EQ(aSampleResult(slot).Load[kResultLast], 100 * 0.101972);
}

TEST_F(DataFileTest, PointCountFollowsTheFileLength) {
    DataInfoRecord info = InfoKgfMm();
    info.Remark.assign("from the file");
    const Bytes full = EncodeDataFile(info, SomeResults(), Curve({1, 2, 3}));
    struct Case {
        std::size_t length;
        bool read;
        std::int32_t count;
        bool recordsRead;
    };
    // The header alone, with or without part of a point, is a sample
    // without points; shorter than the header is no sample.
    const Case cases[] = {
        {5999, false, 0, false}, {6000, true, 0, true}, {6001, true, 0, true}, {6039, true, 0, true},
        {6040, true, 1, true},   {6079, true, 1, true}, {6093, true, 2, true}, {6120, true, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        ResetGlobals();
        DisplayKgfMm();
        Bytes b(full.begin(), full.begin() + static_cast<long>(std::min(c.length, full.size())));
        b.resize(c.length, 0xAB);
        const std::string path = file("len.dat");
        ASSERT_TRUE(WriteFileAtomic(path, std::span<const std::uint8_t>(b)));
        EXPECT_EQ(DataFilePointCount(static_cast<std::int64_t>(c.length)), c.count);
        const int slot = LoadedSamples().Add(path);
        aSampleInfo(slot).Remark.assign("before");
        EXPECT_EQ(ReadBinarySample(path, LoadedSamples()[slot], CurrentDisplayConditions()), c.read);
        EXPECT_EQ(aSampleCurve(slot).Count, c.count);
        EXPECT_EQ(aSampleInfo(slot).Remark.clean(), c.recordsRead ? "from the file" : "before");
        if (c.count == 1) {
            // One point: the break index is -1.
            EXPECT_EQ(aSampleResult(slot).BreakIndex, -1);
        }
    }
}

TEST_F(DataFileTest, LoadingResetsZeroShiftAndCutMarks) {
    DataInfoRecord info = InfoKgfMm();
    info.CutBegin = 2;
    info.CutEnd = 3;
    ResultRecord result;
    result.ZeroShift = -1;
    result.ZeroIndex = 3;
    result.BreakIndex = 77;
    result.LastIndex = 78;
    const std::string path = file("marks.dat");
    ASSERT_TRUE(WriteDataFile(path, info, result, Curve({0, 1, 2, 3, 4, 5, 6, 7})));
    const int slot = LoadedSamples().Add(path);
    ASSERT_TRUE(ReadIntoSlot(path, slot));
    EXPECT_EQ(aSampleInfo(slot).CutBegin, 0);
    EXPECT_EQ(aSampleInfo(slot).CutEnd, 7);
    EXPECT_EQ(aSampleResult(slot).ZeroShift, 0);
    EXPECT_EQ(aSampleResult(slot).ZeroIndex, 0);
    EXPECT_EQ(aSampleResult(slot).BreakIndex, 6);
    EXPECT_EQ(aSampleResult(slot).LastIndex, 7);
}

TEST_F(DataFileTest, EmptySampleIsExactlyTheHeaderWithItsSegmentIndex) {
    DataInfoRecord info = InfoKgfMm();
    info.Index.ViewFlag = 7;  // carried over, not set by the writer
    FillSegmentIndex(info, 0);
    const std::string path = file("empty.dat");
    ASSERT_TRUE(WriteDataFile(path, info, ResultRecord{}, {}));
    auto b = ReadWholeFile(path);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->size(), 6000u);
    const Bytes index(b->begin() + 4976, b->begin() + 5000);
    const Bytes expected = {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x70, 0x17, 0, 0, 0x70, 0x17, 0, 0, 0, 0, 0, 0, 7, 0};
    EXPECT_EQ(index, expected);
    // It reads back as a sample without points (a test stopped before its
    // first point), also into a slot that held a curve before.
    const int slot = LoadedSamples().Add(path);
    ASSERT_TRUE(WriteDataFile(file("three.dat"), info, ResultRecord{}, Curve({1, 2, 3})));
    ASSERT_TRUE(ReadIntoSlot(file("three.dat"), slot));
    ASSERT_EQ(aSampleCurve(slot).Count, 3);
    EXPECT_TRUE(ReadIntoSlot(path, slot));
    EXPECT_EQ(aSampleCurve(slot).Count, 0);
    EXPECT_TRUE(aSampleCurve(slot).Shown.empty());
    EXPECT_EQ(aSampleCurve(slot).Max[0], 0);
    EXPECT_EQ(aSampleInfo(slot).CutEnd, -1);
    EXPECT_EQ(aSampleResult(slot).LastIndex, -1);
    EXPECT_EQ(GetSamplePoint(slot, 0).Load, 0);
    EXPECT_EQ(GetUsablePointCount(slot), 0);
}

TEST_F(DataFileTest, SavingOverALongerFileLeavesNoTraceOfIt) {
    const std::string path = file("same.dat");
    ASSERT_TRUE(WriteDataFile(path, InfoKgfMm(), ResultRecord{}, Curve({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
    ASSERT_TRUE(WriteDataFile(path, InfoKgfMm(), ResultRecord{}, Curve({1, 2})));
    EXPECT_EQ(FileSize(path), 6080u);
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);  // no temporary file left behind
}

TEST_F(DataFileTest, AFileOfManyPointsIsWrittenPieceByPieceToTheSameBytes) {
    // Pieces of a few thousand points: the file across several of them, with
    // a last piece that is not full.
    std::vector<CurvePoint> points;
    for (int i = 0; i < 10'001; ++i) points.push_back({0.5 * i, -0.25 * i, 1e-3 * i, 7, 0.01 * i});
    DataInfoRecord info = InfoKgfMm();
    FillSegmentIndex(info, static_cast<std::int32_t>(points.size()));
    const std::string path = file("long.dat");
    ASSERT_TRUE(WriteDataFile(path, info, SomeResults(), points));
    EXPECT_EQ(ReadWholeFile(path), EncodeDataFile(info, SomeResults(), points));
    // A writer that fails stops the file.
    int calls = 0;
    EXPECT_FALSE(WriteDataFileBytes(info, SomeResults(), points, [&](std::span<const std::uint8_t>) {
        return ++calls < 2;
    }));
    EXPECT_EQ(calls, 2);
}

TEST_F(DataFileTest, WriteFailureIsReported) {
    WriteBytes(dir.path() / "blocker", "a file, not a folder");
    EXPECT_FALSE(WriteDataFile(file("blocker/x.dat"), InfoKgfMm(), ResultRecord{}, Curve({1})));
    EXPECT_FALSE(WriteDataFile("", InfoKgfMm(), ResultRecord{}, Curve({1})));
}

TEST_F(DataFileTest, ForeignAndDamagedFilesAreReadSafelyAndNeverWritten) {
    // Bytes of no sample data file at all (NaN and huge values included),
    // with a partial record at the end.
    std::string noise(6000 + 40 * 3 + 7, '\0');
    std::uint32_t x = 12345;
    for (char& ch : noise) {
        x = x * 1103515245u + 12345u;
        ch = static_cast<char>(x >> 24);
    }
    const std::string noisePath = file("noise.dat");
    WriteBytes(noisePath, noise);

    // A header with codes outside every table, once with finite points and
    // once with a non-finite point.
    DataInfoRecord odd = InfoKgfMm();
    odd.LoadUnit = 99;
    odd.LengthUnit = -4;
    odd.TimeUnit = 12;
    odd.StressUnit = 700;
    odd.TestKind = 31000;
    odd.Shape = -9;
    std::vector<CurvePoint> pts = Curve({1, 2, 3});
    const std::string oddPath = file("odd.dat");
    ASSERT_TRUE(WriteDataFile(oddPath, odd, ResultRecord{}, pts));
    pts[1].Load = std::nan("");
    pts[2].Disp = INFINITY;
    const std::string nanPath = file("nan.dat");
    ASSERT_TRUE(test::WriteRawDataFile(nanPath, odd, ResultRecord{}, pts));

    // This noise happens to read as numbers throughout (huge ones too); the
    // point of no number is refused as unreadable.
    struct Case {
        std::string path;
        bool read;
    };
    for (const Case& c : {Case{noisePath, true}, Case{oddPath, true}, Case{nanPath, false}}) {
        SCOPED_TRACE(c.path);
        const auto before = ReadWholeFile(c.path);
        const auto mtime = std::filesystem::last_write_time(c.path);
        const int slot = LoadedSamples().Add(c.path);
        EXPECT_EQ(ReadIntoSlot(c.path, slot), c.read);
        EXPECT_EQ(aSampleCurve(slot).Count, c.read ? 3 : 0);
        for (int i = -1; i <= 4; ++i) (void)GetSamplePoint(slot, i);
        (void)GetUsablePointCount(slot);
        EXPECT_EQ(ReadWholeFile(c.path), before);
        EXPECT_EQ(std::filesystem::last_write_time(c.path), mtime);
    }
    // Codes outside the tables leave the values unconverted.
    EXPECT_EQ(aSampleCurve(1).Shown[0].Load, 1);

    // A folder and a missing file are refused.
    const int slot = LoadedSamples().Add(file("missing.dat"));
    EXPECT_FALSE(ReadIntoSlot(file("missing.dat"), slot));
    EXPECT_FALSE(ReadIntoSlot(dir.path().string(), slot));
    EXPECT_EQ(aSampleCurve(slot).Count, 0);
}
