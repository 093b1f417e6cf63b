// Reading a file into a loaded sample as the program shows it: the records
// and points of the readers, then the yield and the result points that come
// from the sample's own curve.
#include <gtest/gtest.h>

#include "analysis/sample_reading.h"
#include "core/data_file.h"
#include "core/sample_test_support.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {

class SampleReadingTest : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        DisplayKgfMm();
    }
};

}  // namespace

TEST_F(SampleReadingTest, ResultPointsOfADataFileComeFromItsCurve) {
    ResultRecord stored;
    stored.Load = {1, 99, 3, 4, 5};
    stored.Strength = {11, 12, 13, 14, 15};
    stored.Elong = {16, 17, 18, 19, 20};
    const std::string path = file("s1.dat");
    ASSERT_TRUE(WriteDataFile(path, InfoKgfMm(), stored, Curve({0, 5, 10, 20, 20, 15})));
    const int slot = LoadedSamples().Add(path);
    ASSERT_TRUE(LoadCurveFile(path, slot));
    const SampleCurve& c = aSampleCurve(slot);
    const ResultRecord& r = aSampleResult(slot);
    // Maximum: load and strength from the file, the rest from the curve.
    EXPECT_EQ(r.Load[kResultMax], 99);
    EXPECT_EQ(r.Strength[kResultMax], 12);
    EXPECT_EQ(r.Disp[kResultMax], c.Shown[3].Disp);
    EXPECT_EQ(r.Time[kResultMax], c.Shown[3].Time);
    // Break: all but the elongation from the curve.
    EXPECT_EQ(r.Load[kResultBreak], 20);
    EXPECT_EQ(r.Strength[kResultBreak], 1.0);
    EXPECT_EQ(r.Elong[kResultBreak], 18);
    // Yield: the five values of the point at the yield index.
    EXPECT_EQ(r.Load[kResultYield], GetSamplePoint(slot, r.YieldIndex).Load);
    EXPECT_EQ(r.Elong[kResultYield], GetSamplePoint(slot, r.YieldIndex).Elong);
}

TEST_F(SampleReadingTest, ASinglePointBreaksAtAPointThatReadsAsZeros) {
    const std::string path = file("one.dat");
    ASSERT_TRUE(WriteDataFile(path, InfoKgfMm(), ResultRecord{}, Curve({7})));
    const int slot = LoadedSamples().Add(path);
    ASSERT_TRUE(ReadDataFileCurve(path, slot));
    EXPECT_EQ(aSampleResult(slot).BreakIndex, -1);
    EXPECT_EQ(aSampleResult(slot).Load[kResultBreak], 0);
}

TEST_F(SampleReadingTest, ATextSampleTakesItsResultsFromItsOwnCurve) {
    const std::string path = file("t.csv");
    WriteBytes(path, "Tension\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n0,0,0\r\n5,0.1,0.5\r\n20,0.3,1.5\r\n12.5,0.4,2\r\n");
    tResult().Load[kResultMax] = 77;  // the current test's results never reach a text sample
    const int slot = LoadedSamples().Add(path);
    ASSERT_TRUE(LoadCurveFile(path, slot));
    const ResultRecord& r = aSampleResult(slot);
    EXPECT_EQ(r.MaxIndex, 2);
    EXPECT_EQ(r.BreakIndex, 2);
    EXPECT_EQ(r.Load[kResultMax], 20);
    EXPECT_EQ(r.Load[kResultBreak], 20);
    EXPECT_EQ(r.Elong[kResultBreak], aSampleCurve(slot).Shown[2].Elong);
}
