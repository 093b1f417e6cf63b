// The recording buffer, the end-of-test temporary file, the save of a tested
// sample and its ERP line.
#include <gtest/gtest.h>

#include "core/codepage.h"
#include "core/data_file.h"
#include "core/history.h"
#include "core/pc_time.h"
#include "core/record_point.h"
#include "support/result_record_file.h"
#include "sample_test_support.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {


void Record(Recording& rec, int n, double offset = 0) {
    for (int i = 0; i < n; ++i) {
        rec.aCurValue = {offset + i, offset + 0.01 * i, offset - 0.01 * i};
        rec.dCurTime = 0.1 * i;
        rec.ADsaveWrite(tSettings(), tDataInfo(), tResult());
    }
}

class RecordingTest : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        DisplayKgfMm();
        tDataInfo() = InfoKgfMm();
    }
};

}  // namespace

TEST_F(RecordingTest, BufferGrowsByStepsWithoutLosingPoints) {
    rec.ADsaveOpen();
    EXPECT_EQ(rec.nLiveCount, 0);
    EXPECT_EQ(rec.nLiveCapacity, 1000);
    EXPECT_EQ(rec.aLivePoints.size(), 1001u);

    Record(rec, 5);  // not recording: nothing is added
    EXPECT_EQ(rec.nLiveCount, 0);

    rec.bRecording = true;
    struct Step {
        int add;
        std::int32_t count, capacity;
    };
    // The 1001st point fills the last place; the buffer grows right after it.
    for (const Step& s : {Step{1000, 1000, 1000}, Step{1, 1001, 2000}, Step{999, 2000, 2000}, Step{1, 2001, 3000}}) {
        for (int i = 0; i < s.add; ++i) {
            const int k = rec.nLiveCount;
            rec.aCurValue = {static_cast<double>(k), 0.5 * k, -1};
            rec.dCurTime = 0.01 * k;
            rec.ADsaveWrite(tSettings(), tDataInfo(), tResult());
        }
        EXPECT_EQ(rec.nLiveCount, s.count);
        EXPECT_EQ(rec.nLiveCapacity, s.capacity);
        EXPECT_GE(rec.aLivePoints.size(), static_cast<std::size_t>(rec.nLiveCapacity) + 1);
    }
    for (int k = 0; k < rec.nLiveCount; ++k) {
        const CurvePoint& p = rec.aLivePoints[static_cast<std::size_t>(k)];
        ASSERT_EQ(p.Load, k);
        ASSERT_EQ(p.Disp, 0.5 * k);
        ASSERT_EQ(p.Time, 0.01 * k);
        ASSERT_EQ(p.Strength, 0);
        ASSERT_EQ(p.Elong, 0);
    }
}

TEST_F(RecordingTest, DisplacementSourceChoosesTheChannel) {
    struct Case {
        std::int16_t source;
        double expected;
    };
    // 0 crosshead (reading 1), 1 extensometer (reading 2); an invalid choice
    // from a settings file records the crosshead.
    for (const Case& c : {Case{0, 2.0}, Case{1, 3.0}, Case{7, 2.0}, Case{-2, 2.0}}) {
        ResetGlobals();
        tSettings().DispSource = c.source;
        rec.ADsaveOpen();
        rec.bRecording = true;
        rec.aCurValue = {1.0, 2.0, 3.0};
        rec.ADsaveWrite(tSettings(), tDataInfo(), tResult());
        ASSERT_EQ(rec.nLiveCount, 1);
        EXPECT_EQ(rec.aLivePoints[0].Disp, c.expected);
        EXPECT_EQ(rec.aLivePoints[0].Load, 1.0);
    }
}

TEST_F(RecordingTest, CloseWritesTheRecordingFileWhichStaysUntilTheBufferIsErased) {
    tResult().Load[kResultLast] = -5;  // left by the test start
    rec.ADsaveOpen();
    ASSERT_TRUE(rec.ADsaveClose(dir.path(), tDataInfo(), tResult(), sDataFile()));
    EXPECT_EQ(sDataFile(), (dir.path() / "ANALOG.$$$").string());
    // The whole sample, kept while the operator is asked where to save it.
    const Bytes empty = EncodeDataFile(tDataInfo(), tResult(), {});
    EXPECT_EQ(ReadText(sDataFile()), std::string(empty.begin(), empty.end()));
    EXPECT_TRUE(rec.RecordingFilePending());
    rec.ADsaveErase();
    EXPECT_FALSE(std::filesystem::exists(sDataFile()));
    EXPECT_FALSE(rec.RecordingFilePending());
    EXPECT_EQ(tResult().Load[kResultLast], -5);  // no point: the result stays
    EXPECT_EQ(tDataInfo().Index.End, 6000);
    EXPECT_EQ(tDataInfo().Index.PointCount, 0);

    rec.ADsaveOpen();
    rec.bRecording = true;
    Record(rec, 3, 10);
    rec.bRecording = false;
    ASSERT_TRUE(rec.ADsaveClose(dir.path(), tDataInfo(), tResult(), sDataFile()));
    EXPECT_EQ(tResult().Load[kResultLast], 12);
    EXPECT_DOUBLE_EQ(tResult().Disp[kResultLast], 10.02);
    EXPECT_EQ(tResult().Time[kResultLast], 0.2);
    EXPECT_EQ(tDataInfo().Index.SampleNo, 1);
    EXPECT_EQ(tDataInfo().Index.End, 6120);
    EXPECT_EQ(tDataInfo().Index.DataStart, 6000);
    EXPECT_EQ(tDataInfo().Index.PointCount, 3);
    EXPECT_EQ(rec.nLiveCount, 3);  // the points stay until the buffer is erased
    const Bytes whole = EncodeDataFile(tDataInfo(), tResult(), rec.RecordedPoints());
    EXPECT_EQ(ReadText(sDataFile()), std::string(whole.begin(), whole.end()));

    // A file that cannot be written is recorded in the history.
    WriteBytes(dir.path() / "blocker", "x");
    EXPECT_FALSE(rec.ADsaveClose(dir.path() / "blocker", tDataInfo(), tResult(), sDataFile()));
    EXPECT_NE(sHistory().find("Cannot save the file: " + (dir.path() / "blocker" / "ANALOG.$$$").string() +
                            " (Not a directory)"),
              std::string::npos);
    rec.ADsaveErase();
}

TEST_F(RecordingTest, SavedSampleReadsBackAsRecorded) {
    rec.ADsaveOpen();
    rec.bRecording = true;
    Record(rec, 4);
    rec.bRecording = false;
    ASSERT_TRUE(rec.ADsaveClose(dir.path(), tDataInfo(), tResult(), sDataFile()));
    sDataFile() = file("Noname_001.dat");
    EXPECT_TRUE(DataFileSave(rec.RecordedPoints()));
    EXPECT_FALSE(SaveErpLine({}).wanted);
    EXPECT_EQ(FileSize(sDataFile()), 6000u + 4 * 40);

    const int slot = LoadedSamples().Add(sDataFile(), kFormatBinary);
    ASSERT_TRUE(ReadIntoSlot(sDataFile(), slot));
    EXPECT_EQ(aSampleCurve(slot).StoredPoints(), std::vector<CurvePoint>(rec.aLivePoints.begin(), rec.aLivePoints.begin() + 4));
    for (const CurvePoint& p : aSampleCurve(slot).StoredPoints()) EXPECT_EQ(p.Strength, 0);
}

TEST_F(RecordingTest, TheSavedResultsComeFromTheSizesTheFileCarries) {
    // The running test keeps its maximum and break with the sizes of the
    // moment; the end of the test then takes other sizes (the lot row) into
    // the test information. The file's results are those of its own sizes.
    struct Case {
        double area, gauge;  // the sizes the file carries
        double strength, elong;  // of the maximum, 500 kgf at 2 mm
    } cases[] = {{10, 40, 50, 5}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        tDataInfo() = InfoKgfMm();  // 20 mm², 50 mm
        tResult() = ResultRecord{};
        rec.ADsaveOpen();
        rec.bRecording = true;
        Record(rec, 3);
        rec.bRecording = false;
        RecordPoint(tResult(), tDataInfo(), kResultMax, 500, 2, 0.2);
        RecordPoint(tResult(), tDataInfo(), kResultBreak, 400, 2.5, 0.3);
        ASSERT_DOUBLE_EQ(tResult().Strength[kResultMax], 25);
        tDataInfo().Area = c.area;
        tDataInfo().GaugeLength = c.gauge;

        ASSERT_TRUE(rec.ADsaveClose(dir.path(), tDataInfo(), tResult(), sDataFile()));
        sDataFile() = file("Noname_001.dat");
        ASSERT_TRUE(DataFileSave(rec.RecordedPoints()));
        const ResultRecord stored = ResultRecordOfFile(sDataFile());
        DataInfoRecord info;
        ASSERT_TRUE(info.fromBytes(*ReadWholeFile(sDataFile())));
        EXPECT_EQ(info.Area, c.area);
        EXPECT_EQ(info.GaugeLength, c.gauge);
        EXPECT_DOUBLE_EQ(stored.Strength[kResultMax], c.strength);
        EXPECT_DOUBLE_EQ(stored.Elong[kResultMax], c.elong);
        EXPECT_DOUBLE_EQ(stored.Strength[kResultBreak], c.strength * 400 / 500);
        EXPECT_DOUBLE_EQ(stored.Elong[kResultBreak], c.elong * 2.5 / 2);
        EXPECT_EQ(stored.Load[kResultMax], 500);  // the points themselves stay
        EXPECT_EQ(stored.Disp[kResultBreak], 2.5);
        EXPECT_EQ(stored.Strength[kResultLast], 0);  // the last point keeps no strength
        EXPECT_EQ(stored.Elong[kResultLast], 0);
    }
}

TEST_F(RecordingTest, FailedSaveKeepsThePoints) {
    rec.ADsaveOpen();
    rec.bRecording = true;
    Record(rec, 3);
    WriteBytes(dir.path() / "blocker", "x");
    sDataFile() = file("blocker/Noname_001.dat");
    EXPECT_FALSE(DataFileSave(rec.RecordedPoints()));
    EXPECT_EQ(rec.RecordedPoints().size(), 3u);
}

TEST(ErpLine, MatchesTheFixtureBytes) {
    DataInfoRecord info;
    info.Value[0].assign("2019-07-04 10:11:12");
    const ErpValue values[] = {{12.3, "#0.00"}, {45.67, "#0.0"}};
    EXPECT_EQ(BuildErpLine(info, "/data/Noname_001.dat", values), ReadText(kFixtures / "erp_line.csv"));
    // No shown items: date, comma, stem in quotes; the stem in code page 949.
    EXPECT_EQ(BuildErpLine(info, "/data/시료_001.dat", {}), ReadText(kFixtures / "erp_korean.csv"));
    EXPECT_EQ(MakeTimeStampName(LocalStamp{2019, 7, 4, 10, 11, 12}), "190704101112");
    EXPECT_EQ(MakeTimeStampName(LocalStamp{2000, 1, 2, 3, 4, 5}), "000102030405");
    EXPECT_EQ(MakeTimeStampName().size(), 12u);
}

TEST_F(RecordingTest, ErpLineCarriesTheValuesItIsGivenForTheSampleJustSaved) {
    const std::filesystem::path erp = dir.path() / "ERP";
    std::filesystem::create_directories(erp);
    tSettings().Folders.ErpOn = -1;
    tSettings().Folders.Erp.assign(erp.string());
    tDataInfo().Value[0].assign("2019-07-04 10:11:12");
    sDataFile() = file("Noname_002.dat");
    const ErpValue values[] = {{978932.84, "#0.0"}, {3.14159, "#0.000"}};
    const LocalStamp t{2019, 7, 4, 10, 11, 12};
    const ErpSaveResult r = SaveErpLine(values, t);
    ASSERT_TRUE(r.wanted);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.file, (erp / "190704101112.csv").string());
    const std::string expected = "2019-07-04 10:11:12,\"Noname_002\",978932.8,3.142\r\n";
    EXPECT_EQ(ReadText(r.file), expected);

    // A second save within the same second keeps the first ERP file.
    sDataFile() = file("Noname_003.dat");
    const ErpSaveResult r2 = SaveErpLine(values, t);
    ASSERT_TRUE(r2.written);
    EXPECT_EQ(r2.file, (erp / "190704101112_2.csv").string());
    EXPECT_EQ(ReadText(r.file), expected);
    EXPECT_NE(ReadText(r2.file).find("\"Noname_003\""), std::string::npos);

    // A missing ERP folder fails the line.
    tSettings().Folders.Erp.assign((dir.path() / "no_such_folder").string());
    const ErpSaveResult r3 = SaveErpLine(values, t);
    EXPECT_TRUE(r3.wanted);
    EXPECT_FALSE(r3.written);

    // Switched off: nothing is written.
    tSettings().Folders.ErpOn = 0;
    tSettings().Folders.Erp.assign(erp.string());
    const ErpSaveResult off = SaveErpLine(values, LocalStamp{2019, 7, 4, 10, 11, 13});
    EXPECT_FALSE(off.wanted);
    EXPECT_FALSE(std::filesystem::exists(erp / "190704101113.csv"));
}

// The Graph Try box restarts the live time count; unticking it changes no time.
TEST_F(RecordingTest, GraphTryRestartsTheTimeOriginOnlyWhenTicked) {
    InitStopwatch();
    ReadStopwatch(0);
    rec.dStartTime = -1000;
    rec.dCurTime = 12.5;
    rec.dPrevTime = 12.4;
    rec.GraphTryClicked(0);
    EXPECT_EQ(rec.bGraphTry, 0);
    EXPECT_EQ(rec.dCurTime, 12.5);
    rec.GraphTryClicked(1);
    EXPECT_EQ(rec.bGraphTry, -1);
    EXPECT_EQ(rec.dCurTime, 0);
    EXPECT_EQ(rec.dPrevTime, 0);
    EXPECT_GE(rec.dStartTime, 0);  // the stopwatch's present reading
    EXPECT_LE(ReadStopwatch(1) - rec.dStartTime, 5.0);
    const double origin = rec.dStartTime;
    rec.GraphTryClicked(2);  // any other value: nothing
    EXPECT_EQ(rec.dStartTime, origin);
    rec.GraphTryClicked(0);
    EXPECT_EQ(rec.bGraphTry, 0);
    EXPECT_EQ(rec.dStartTime, origin);
}
