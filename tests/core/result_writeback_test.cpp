// Writing a changed result record back into a loaded sample's data file: only
// the record's 1,000 bytes change, in the file's units; the loaded sample
// keeps its display units; a file that is gone, too short or a text export is
// never written.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data_file.h"
#include "core/result_writeback.h"
#include "core/units.h"
#include "sample_test_support.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {

class WriteBack : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        DisplayKgfMm();
    }

    // A data file recorded in N and cm, loaded in kgf and mm.
    int LoadNewtonCentimetreSample(const std::string& path) {
        DataInfoRecord info = InfoKgfMm();
        info.LoadUnit = 3;    // N
        info.LengthUnit = 1;  // cm
        info.AreaUnit = 1;    // cm²
        info.Area = 0.2;
        info.GaugeLength = 5;
        ResultRecord result;
        result.Load[kResultMax] = 200;
        EXPECT_TRUE(WriteDataFile(path, info, result, Curve({0, 100, 200, 150})));
        const int slot = LoadedSamples().Add(path);
        EXPECT_TRUE(ReadIntoSlot(path, slot));
        return slot;
    }
};

TEST_F(WriteBack, OnlyTheResultRecordChangesInTheFilesUnits) {
    const std::string path = file("n_cm.dat");
    const int slot = LoadNewtonCentimetreSample(path);
    const Bytes before = *ReadWholeFile(path);

    LoadedSample& s = LoadedSamples()[slot];
    s.Result.YieldMode = kYieldSetByHand;
    s.Result.Load[kResultYield] = 10;  // kgf
    s.Result.Disp[kResultYield] = 2;        // mm
    s.Result.YieldIndex = 2;
    const LoadedSample inMemory = s;

    ASSERT_EQ(WriteBackResult(s), ResultWriteBack::Written);
    const Bytes after = *ReadWholeFile(path);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < kResultRecordOffset || i >= kResultRecordOffset + kResultRecordSize) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }

    DataInfoRecord info;
    ResultRecord stored;
    std::vector<CurvePoint> points;
    ASSERT_TRUE(DecodeDataFile(after, info, stored, points));
    EXPECT_EQ(stored.YieldMode, kYieldSetByHand);
    EXPECT_EQ(stored.YieldIndex, 2);
    EXPECT_DOUBLE_EQ(stored.Load[kResultYield], ChangeForceUnit(10, 1, 3));  // N
    EXPECT_NEAR(stored.Disp[kResultYield], 0.2, 1e-12);  // cm
    EXPECT_NEAR(stored.Elong[kResultYield], 4, 1e-12);  // 0.2 cm of a 5 cm gauge length

    // The loaded sample is as it was: display units, untouched.
    EXPECT_EQ(s.Result, inMemory.Result);
    EXPECT_EQ(s.Info.GaugeLength, inMemory.Info.GaugeLength);

    // Writing twice writes the same bytes.
    ASSERT_EQ(WriteBackResult(s), ResultWriteBack::Written);
    EXPECT_EQ(*ReadWholeFile(path), after);
}

TEST_F(WriteBack, FilesThatCannotTakeTheRecordAreLeftAsTheyAre) {
    const std::string path = file("gone.dat");
    const int slot = LoadNewtonCentimetreSample(path);
    LoadedSample& s = LoadedSamples()[slot];

    std::filesystem::remove(path);  // moved or deleted: not created again
    EXPECT_EQ(WriteBackResult(s), ResultWriteBack::Failed);
    EXPECT_FALSE(std::filesystem::exists(path));

    const Bytes shortFile(5500, 0x5A);  // ends inside the result record
    ASSERT_TRUE(WriteFileAtomic(path, shortFile));
    EXPECT_EQ(WriteBackResult(s), ResultWriteBack::Failed);
    EXPECT_EQ(*ReadWholeFile(path), shortFile);

    std::filesystem::remove(path);
    std::filesystem::create_directory(path);  // no file at all
    EXPECT_EQ(WriteBackResult(s), ResultWriteBack::Failed);
}

TEST_F(WriteBack, ATextExportIsNeverWrittenAsBinary) {
    const std::string path = file("export.csv");
    const Bytes text = {'a', ',', 'b', '\r', '\n'};
    ASSERT_TRUE(WriteFileAtomic(path, text));
    LoadedSample s;
    s.File = path;
    s.Format = kFormatText;
    s.Result.YieldMode = kYieldSetByHand;
    EXPECT_EQ(WriteBackResult(s), ResultWriteBack::InMemoryOnly);
    EXPECT_EQ(*ReadWholeFile(path), text);
}

}  // namespace

TEST_F(WriteBack, CheckPointsAndAPointAreWrittenIntoJustTheirBytes) {
    const std::string path = file("x.dat");
    const int slot = LoadNewtonCentimetreSample(path);
    const Bytes before = *ReadWholeFile(path);
    LoadedSample& s = LoadedSamples()[slot];

    ResultRecord marks = s.Result;
    marks.CheckOn = {-1, 0, -1, 0, 0};
    marks.CheckIndex = {2, 0, 0x01020304, 0, 0};
    marks.Load[kResultMax] = 999;  // not a check-point field: stays as stored
    ASSERT_EQ(WriteBackCheckPoints(s, marks), ResultWriteBack::Written);
    Bytes after = *ReadWholeFile(path);
    const std::size_t at = kResultRecordOffset + kCheckPointsOffset;
    const Bytes expected = {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0,  // CheckOn
                            2, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1,        // CheckIndex 0..2
                            0, 0, 0, 0, 0, 0, 0, 0};                   // CheckIndex 3, 4
    EXPECT_EQ(Bytes(after.begin() + static_cast<std::ptrdiff_t>(at),
                    after.begin() + static_cast<std::ptrdiff_t>(at + kCheckPointsSize)),
              expected);
    std::copy(before.begin() + static_cast<std::ptrdiff_t>(at),
              before.begin() + static_cast<std::ptrdiff_t>(at + kCheckPointsSize),
              after.begin() + static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(after, before);

    // Point 3 (the last): its 40 bytes; a point past the end is not written.
    const CurvePoint q{1.5, 2.5, 0, 0, 3.5};
    ASSERT_EQ(WriteBackPoint(s, 3, q), ResultWriteBack::Written);
    after = *ReadWholeFile(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(DecodeCurvePoint(after.data() + kDataHeaderSize + 3 * kCurvePointSize), q);
    EXPECT_EQ(WriteBackPoint(s, 4, q), ResultWriteBack::Failed);
    EXPECT_EQ(WriteBackPoint(s, -1, q), ResultWriteBack::Failed);
    EXPECT_EQ(ReadWholeFile(path)->size(), before.size());

    // One value of a point: its 8 bytes, the rest of the point as it was.
    ASSERT_EQ(WriteBackPointValue(s, 3, 1, -7.25), ResultWriteBack::Written);
    EXPECT_EQ(DecodeCurvePoint(ReadWholeFile(path)->data() + kDataHeaderSize + 3 * kCurvePointSize),
              (CurvePoint{1.5, -7.25, 0, 0, 3.5}));
    ASSERT_EQ(WriteBackPointValue(s, 3, 4, 9), ResultWriteBack::Written);
    EXPECT_EQ(DecodeCurvePoint(ReadWholeFile(path)->data() + kDataHeaderSize + 3 * kCurvePointSize),
              (CurvePoint{1.5, -7.25, 0, 0, 9}));
    EXPECT_EQ(WriteBackPointValue(s, 4, 0, 1), ResultWriteBack::Failed);
    EXPECT_EQ(WriteBackPointValue(s, 0, 5, 1), ResultWriteBack::Failed);
    EXPECT_EQ(ReadWholeFile(path)->size(), before.size());

    // A text export is never written; a file gone is not made again.
    s.Format = kFormatText;
    EXPECT_EQ(WriteBackCheckPoints(s, marks), ResultWriteBack::InMemoryOnly);
    EXPECT_EQ(WriteBackPoint(s, 0, q), ResultWriteBack::InMemoryOnly);
    EXPECT_EQ(WriteBackPointValue(s, 0, 0, 1), ResultWriteBack::InMemoryOnly);
    s.Format = kFormatBinary;
    std::filesystem::remove(path);
    EXPECT_EQ(WriteBackCheckPoints(s, marks), ResultWriteBack::Failed);
    EXPECT_EQ(WriteBackPoint(s, 0, q), ResultWriteBack::Failed);
    EXPECT_FALSE(std::filesystem::exists(path));
}
