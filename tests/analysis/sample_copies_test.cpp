// The smoothed copy "_f" and the cut copy "_c".
#include <gtest/gtest.h>

#include <functional>

#include "analysis/sample_analysis.h"
#include "analysis/sample_copies.h"
#include "analysis/sample_reading.h"
#include "core/data_file.h"
#include "core/sample_test_support.h"
#include "support/result_record_file.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {

// Fixture for the smoothed and cut copies. SetUp sets every channel's smoothing window to 1, so a
// channel a test does not set passes through unchanged. Test 75 relies on this for Disp.
class SampleCopiesTest : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        DisplayKgfMm();
        tDataInfo() = InfoKgfMm();
        tMachineSetup().SmoothLen.fill(1);
    }
    // Writes a data file with an empty result record, adds it as a slot and reads its curve.
    // Failures are reported with EXPECT rather than ASSERT, so the slot number is returned even
    // when the write or the read failed.
    int LoadDat(const std::string& name, const std::vector<CurvePoint>& pts) {
        const std::string path = file(name);
        EXPECT_TRUE(WriteDataFile(path, InfoKgfMm(), ResultRecord{}, pts));
        const int slot = LoadedSamples().Add(path);
        EXPECT_TRUE(LoadCurveFile(path, slot));
        return slot;
    }
    // Decodes the points of a data file: a 6000-byte header, then one 40-byte record per point.
    // The loop condition drops a trailing partial record. A missing file gives an empty vector, so
    // a comparison against it fails instead of crashing.
    static std::vector<CurvePoint> PointsOf(const std::string& path) {
        std::vector<CurvePoint> pts;
        auto b = ReadWholeFile(path);
        if (!b) return pts;
        for (std::size_t off = 6000; off + 40 <= b->size(); off += 40) pts.push_back(DecodeCurvePoint(b->data() + off));
        return pts;
    }
    static std::vector<double> Loads(const std::vector<CurvePoint>& pts) {
        std::vector<double> v;
        for (const auto& p : pts) v.push_back(p.Load);
        return v;
    }
};

}  // namespace

// StepMovingAverage takes the point count, the point index, the channel and the raw value, and
// returns the smoothed value. With only four points, a window of 3 and a window of 10 give the
// same output. The first point stands alone. The second is the mean of 10 and 20, which is 15. The
// third averages only 20 and 30, giving 25. The last point, 40, is kept as it is.
TEST_F(SampleCopiesTest, MovingAverageWindowGrowsAndShrinksAtTheEnds) {
    SmoothRings rings;
    const std::vector<double> raw = {10, 20, 30, 40, 50};
    for (int window : {3, 10}) {
        SCOPED_TRACE(window);
        tMachineSetup().SmoothLen[0] = window;
        // Reset the channel's ring before each run, so the values pushed in the previous loop pass
        // do not enter this run's means.
        rings.ResetSmoothRing(0);
        std::vector<double> out;
        for (int i = 0; i < 4; ++i) out.push_back(rings.StepMovingAverage(4, i, 0, raw[static_cast<std::size_t>(i)]));
        EXPECT_EQ(out, (std::vector<double>{10, 15, 25, 40}));
    }
    // In the middle of a long curve the window is full: the mean of the last N raw values.
    tMachineSetup().SmoothLen[1] = 4;
    rings.ResetSmoothRing(1);
    std::vector<double> out;
    // With 99 points and a window of 4, the window fills by point 4. The ramp 0, 4, 8, … gives 10
    // there, the mean of 4, 8, 12 and 16.
    for (int i = 0; i < 8; ++i) out.push_back(rings.StepMovingAverage(99, i, 1, i * 4.0));
    EXPECT_EQ(out, (std::vector<double>{0, 2, 4, 6, 10, 14, 18, 22}));
    // A window length outside 1..100 from the file is held within it.
    tMachineSetup().SmoothLen[0] = 0;
    rings.ResetSmoothRing(0);
    // A window of 0 is raised to 1, so each output equals its input: 7 is not averaged with the 5
    // before it.
    EXPECT_EQ(rings.StepMovingAverage(9, 0, 0, 5), 5);
    EXPECT_EQ(rings.StepMovingAverage(9, 1, 0, 7), 7);
    // Channel 12 has no ring, so the raw value 3 is returned as it is.
    EXPECT_EQ(rings.StepMovingAverage(9, 1, 12, 3), 3);  // no such channel
}

// The path argument is both input and output. On success it is set to the copy's name, and the
// slot's file, its stored points and its shown curve all switch to the smoothed values. No reload
// is needed.
TEST_F(SampleCopiesTest, SmoothedCopyIsWrittenAndTheSlotSwitchedToIt) {
    tMachineSetup().SmoothLen[0] = 3;
    tMachineSetup().SmoothLen[1] = 1;
    const int slot = LoadDat("x.dat", Curve({10, 20, 30, 40, 50}));
    const auto source = ReadWholeFile(aSampleFile(slot));
    // A 9000-byte leftover under the copy's name is overwritten. The size check below (6000 header
    // bytes plus 5 points of 40 bytes) shows that nothing of it survives.
    WriteBytes(dir.path() / "x_f.dat", std::string(9000, 'o'));  // an older copy is replaced
    std::string path = aSampleFile(slot);
    ASSERT_TRUE(WriteSmoothedCopy(slot, path));
    EXPECT_EQ(path, file("x_f.dat"));
    EXPECT_EQ(aSampleFile(slot), path);
    EXPECT_EQ(Loads(PointsOf(path)), (std::vector<double>{10, 15, 25, 40, 50}));
    EXPECT_EQ(Loads(aSampleCurve(slot).StoredPoints()), (std::vector<double>{10, 15, 25, 40, 50}));
    EXPECT_EQ(aSampleCurve(slot).Shown[2].Load, 25);
    EXPECT_EQ(PointsOf(path)[3].Disp, Curve({10, 20, 30, 40, 50})[3].Disp);  // window 1: unchanged
    EXPECT_EQ(FileSize(path), 6000u + 5 * 40);
    EXPECT_EQ(ReadWholeFile(file("x.dat")), source);  // the source stays untouched

    // Smoothing the copy again rewrites that same file.
    ASSERT_TRUE(WriteSmoothedCopy(slot, aSampleFile(slot)));
    // The name already ends in "_f", so the copy name stays the same. The smoothed values are
    // smoothed again: point 1 becomes the mean of 10 and 15, which is 12.5.
    EXPECT_EQ(aSampleFile(slot), file("x_f.dat"));
    EXPECT_EQ(Loads(PointsOf(file("x_f.dat"))), (std::vector<double>{10, 12.5, 20, 40, 50}));
    EXPECT_FALSE(std::filesystem::exists(file("x_f_f.dat")));
}

// Runs once from a binary data file and once from a CSV with the same loads. The check is that
// smoothing in place leaves the slot exactly as a fresh read and analysis of the written copy
// would.
TEST_F(SampleCopiesTest, ASmoothedSampleIsWhatAnOpeningOfItsCopyGives) {
    // A narrow spike at point 6 is the maximum of the source; smoothed with a
    // window of 3 the maximum lies at point 8.
    tMachineSetup().SmoothLen[0] = 3;
    // Disp gets its own window of 2, so the comparison below also covers a second smoothed
    // channel.
    tMachineSetup().SmoothLen[1] = 2;
    const std::vector<double> loads{0, 10, 20, 30, 40, 50, 90, 52, 54, 56, 58, 57, 40, 5};
    std::string text = "Tension\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n";
    for (const CurvePoint& p : Curve(loads))
        text += std::to_string(p.Load) + "," + std::to_string(p.Disp) + "," + std::to_string(p.Time) + "\r\n";
    WriteBytes(dir.path() / "t.csv", text);
    struct Case {
        const char* name;
        std::function<int()> load;
    };
    const Case cases[] = {
        {"a data file", [&] { return LoadDat("x.dat", Curve(loads)); }},
        {"a text sample", [&] {
             const int slot = LoadedSamples().Add(file("t.csv"));
             EXPECT_TRUE(LoadCurveFile(file("t.csv"), slot));
             return slot;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list, so the second case does not add its slot after the
        // first one's.
        LoadedSamples().Clear();
        const int slot = c.load();
        // Confirms the spike at point 6 is the source maximum before smoothing moves it.
        ASSERT_EQ(aSampleResult(slot).MaxIndex, 6);
        ASSERT_TRUE(WriteSmoothedCopy(slot, aSampleFile(slot)));
        AnalyzeSample(slot);
        const LoadedSample& s = LoadedSamples()[slot];
        EXPECT_EQ(s.Result.MaxIndex, 8);
        EXPECT_EQ(s.Result.Load[kResultMax], s.Curve.Shown[8].Load);

        // A fresh sample with only the copy's file name and format, read with the slot's current
        // reading settings and analyzed under the current conditions. Its result and curve
        // extremes must match the smoothed slot exactly.
        LoadedSample fresh;
        fresh.File = s.File;
        fresh.Format = s.Format;
        ASSERT_TRUE(ReadSampleFile(fresh.File, fresh, CurrentSampleReading(slot)));
        AnalyzeSample(fresh, CurrentAnalysisConditions());
        EXPECT_EQ(s.Result, fresh.Result);
        EXPECT_EQ(s.Curve.Max, fresh.Curve.Max);
        EXPECT_EQ(s.Curve.Min, fresh.Curve.Min);
    }
}

// "_f" and "_c" go before the extension, and a text sample's copy always gets ".dat". A name
// already ending in "_f" (matched here in upper case too) keeps its name when smoothed, and "_c"
// keeps its name when cut. A cut copy that is smoothed gains "_f".
TEST_F(SampleCopiesTest, CopyNames) {
    EXPECT_EQ(SmoothedCopyName("/d/x.dat", kFormatBinary), "/d/x_f.dat");
    EXPECT_EQ(SmoothedCopyName("/d/x.csv", kFormatText), "/d/x_f.dat");
    EXPECT_EQ(SmoothedCopyName("/d/X_F.DAT", kFormatBinary), "/d/X_F.DAT");
    EXPECT_EQ(SmoothedCopyName("/d/x_c.dat", kFormatBinary), "/d/x_c_f.dat");
    EXPECT_EQ(CutCopyName("/d/x.dat", kFormatBinary), "/d/x_c.dat");
    EXPECT_EQ(CutCopyName("/d/x_c.dat", kFormatBinary), "/d/x_c.dat");
    EXPECT_EQ(CutCopyName("/d/x.csv", kFormatText), "/d/x_c.dat");
}

// A CSV sample is smoothed into a binary copy, and the slot's format changes to binary. The reload
// below therefore reads the copy as a data file. With the default window of 1, the loads 1, 2 and
// 3 come back unchanged.
TEST_F(SampleCopiesTest, TextSampleIsSmoothedIntoABinaryCopy) {
    const std::string csv = file("x.csv");
    WriteBytes(csv, "Tension\r\nLoad,Disp\r\nkgf,mm\r\n1,0\r\n2,1\r\n3,2\r\n");
    const int slot = LoadedSamples().Add(csv);
    ASSERT_TRUE(LoadCurveFile(csv, slot));
    ASSERT_TRUE(WriteSmoothedCopy(slot, aSampleFile(slot)));
    EXPECT_EQ(aSampleFile(slot), file("x_f.dat"));
    EXPECT_EQ(LoadedSamples()[slot].Format, kFormatBinary);
    // The slot is now read back as the binary file it names.
    ASSERT_TRUE(LoadCurveFile(aSampleFile(slot), slot));
    EXPECT_EQ(Loads(aSampleCurve(slot).StoredPoints()), (std::vector<double>{1, 2, 3}));
}

// The slot's file is moved under "blocker", which is a regular file, so the copy cannot be created
// next to it. A failed write leaves path, slot file, stored points and result exactly as before.
// SmoothAllCurves reports the copy's name with the system's error text.
TEST_F(SampleCopiesTest, FailedCopyLeavesTheSlotOnItsFile) {
    tMachineSetup().SmoothLen[0] = 3;
    const int slot = LoadDat("x.dat", Curve({10, 20, 30, 40, 50}));
    const std::vector<CurvePoint> stored = aSampleCurve(slot).StoredPoints();
    const ResultRecord result = aSampleResult(slot);
    WriteBytes(dir.path() / "blocker", "x");
    const std::string blocked = file("blocker/x.dat");
    aSampleFile(slot) = blocked;  // the copy would go into a "folder" that is a file

    std::string path = blocked;
    EXPECT_FALSE(WriteSmoothedCopy(slot, path));
    EXPECT_EQ(path, blocked);
    EXPECT_EQ(aSampleFile(slot), blocked);
    EXPECT_EQ(aSampleCurve(slot).StoredPoints(), stored);
    EXPECT_EQ(aSampleResult(slot), result);
    EXPECT_EQ(SmoothAllCurves(), (std::vector<FailedWrite>{{file("blocker/x_f.dat"), "Not a directory"}}));

    // Marks 1..3 are valid for five points, so the cut copy fails only because of the blocked
    // folder.
    aSampleInfo(slot).CutBegin = 1;
    aSampleInfo(slot).CutEnd = 3;
    EXPECT_FALSE(WriteCutCopy(slot, path));
    EXPECT_EQ(aSampleFile(slot), blocked);
}

// What has a copy's name, a link even to no file, is replaced only when the
// caller's question says so, asked when the copy is about to be written (so a
// copy just made by an earlier sample counts too); a link is replaced itself,
// never written through.
TEST_F(SampleCopiesTest, ATakenNameIsReplacedOnlyWhenAllowedAndALinkNeverWrittenThrough) {
    tMachineSetup().SmoothLen[0] = 3;
    const int slot = LoadDat("x.dat", Curve({10, 20, 30, 40, 50}));
    WriteBytes(dir.path() / "important.dat", "a peel sample");
    fs::create_symlink("important.dat", file("x_f.dat"));
    EXPECT_TRUE(CopyNameTaken(file("x_f.dat")));
    EXPECT_FALSE(CopyNameTaken(file("y_f.dat")));
    fs::create_symlink("nowhere.dat", file("dangling_f.dat"));
    EXPECT_TRUE(CopyNameTaken(file("dangling_f.dat")));

    std::vector<std::pair<int, std::string>> asked;
    // Builds a question callback that records which slot and copy name it was asked about, and
    // gives a fixed answer.
    const auto answer = [&asked](bool yes) {
        return [&asked, yes](int s, const std::string& copy) {
            asked.emplace_back(s, copy);
            return yes;
        };
    };
    // Both with no question and with a question answered no, the link stays a link, its target
    // keeps its text, and the slot stays on x.dat, unsmoothed. A refusal is not reported as a
    // failed write. Only the run with the question asks, and it asks once.
    for (bool withQuestion : {false, true}) {
        asked.clear();
        EXPECT_TRUE((withQuestion ? SmoothAllCurves({}, answer(false)) : SmoothAllCurves()).empty());
        EXPECT_EQ(asked, (withQuestion ? std::vector<std::pair<int, std::string>>{{slot, file("x_f.dat")}}
                                       : std::vector<std::pair<int, std::string>>{}));
        EXPECT_TRUE(fs::is_symlink(file("x_f.dat")));
        EXPECT_EQ(ReadText(dir.path() / "important.dat"), "a peel sample");
        EXPECT_EQ(aSampleFile(slot), file("x.dat"));
        EXPECT_EQ(Loads(aSampleCurve(slot).StoredPoints()), (std::vector<double>{10, 20, 30, 40, 50}));
    }

    asked.clear();
    // With a yes, the link itself is replaced by a regular file holding the smoothed points. The
    // linked file keeps its text.
    EXPECT_TRUE(SmoothAllCurves({}, answer(true)).empty());
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(fs::is_symlink(file("x_f.dat")));
    EXPECT_EQ(Loads(PointsOf(file("x_f.dat"))), (std::vector<double>{10, 15, 25, 40, 50}));
    EXPECT_EQ(ReadText(dir.path() / "important.dat"), "a peel sample");
    EXPECT_EQ(aSampleFile(slot), file("x_f.dat"));

    // Two samples whose copies share a name: the second is asked about the
    // copy the first just made.
    LoadedSamples().Clear();
    fs::remove(file("x_f.dat"));
    LoadDat("x.dat", Curve({10, 20, 30, 40, 50}));
    const int again = LoadedSamples().Add(file("x.dat"));
    ASSERT_TRUE(LoadCurveFile(file("x.dat"), again));
    asked.clear();
    EXPECT_TRUE(SmoothAllCurves({}, answer(false)).empty());
    EXPECT_EQ(asked, (std::vector<std::pair<int, std::string>>{{again, file("x_f.dat")}}));
    EXPECT_EQ(aSampleFile(0), file("x_f.dat"));
    EXPECT_EQ(aSampleFile(again), file("x.dat"));
}

// CutBegin and CutEnd are inclusive indices, so 100..199 keeps 100 points. EditChannel[0] = -1
// ticks the load channel. Ticked values are shifted so the first kept point reads 0: source load
// 1100 + k becomes k. Disp and Time are copied unchanged.
TEST_F(SampleCopiesTest, CutCopyKeepsTheMarkedPointsAndZeroesTheTickedChannels) {
    std::vector<double> loads;
    for (int i = 0; i < 300; ++i) loads.push_back(1000 + i);
    const int slot = LoadDat("x.dat", Curve(loads));
    // The sample's signature is changed. The copy's header must still carry the fixed signature
    // checked below, not this text.
    aSampleInfo(slot).Signature.assign("something else");
    aSampleInfo(slot).CutBegin = 100;
    aSampleInfo(slot).CutEnd = 199;
    tSettings().EditChannel[0] = -1;  // load only
    std::vector<double> progress;
    ASSERT_TRUE(WriteCutCopy(slot, aSampleFile(slot), [&](double p) { progress.push_back(p); }));
    EXPECT_EQ(aSampleFile(slot), file("x_c.dat"));
    const auto pts = PointsOf(file("x_c.dat"));
    ASSERT_EQ(pts.size(), 100u);
    const auto src = Curve(loads);
    for (std::size_t k = 0; k < pts.size(); ++k) {
        ASSERT_EQ(pts[k].Load, static_cast<double>(k));
        ASSERT_EQ(pts[k].Disp, src[100 + k].Disp);
        ASSERT_EQ(pts[k].Time, src[100 + k].Time);
    }
    DataInfoRecord h;
    ASSERT_TRUE(h.fromBytes(*ReadWholeFile(file("x_c.dat"))));
    EXPECT_EQ(h.Signature.text(), "VYX Config File V2.50         ");
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.size(), 2u);  // at the start and at point 100

    // Re-read: the copy is a sample of its own.
    ASSERT_TRUE(LoadCurveFile(aSampleFile(slot), slot));
    EXPECT_EQ(aSampleCurve(slot).Count, 100);
    EXPECT_EQ(aSampleInfo(slot).CutEnd, 99);

    // Cutting the cut copy replaces it.
    aSampleInfo(slot).CutBegin = 10;
    aSampleInfo(slot).CutEnd = 19;
    tSettings().EditChannel = {};
    ASSERT_TRUE(WriteCutCopy(slot, aSampleFile(slot)));
    EXPECT_EQ(aSampleFile(slot), file("x_c.dat"));
    EXPECT_EQ(PointsOf(file("x_c.dat")).size(), 10u);
    EXPECT_FALSE(std::filesystem::exists(file("x_c_c.dat")));
}

// Each pair of marks is refused before any file is written, and path keeps the source name. The
// pairs are: begin after end, a negative begin, an end past the last index (4 here), and both
// marks past the end.
TEST_F(SampleCopiesTest, InvalidCutMarksAreRefusedWithoutTouchingAFile) {
    const int slot = LoadDat("x.dat", Curve({1, 2, 3, 4, 5}));
    const std::string source = aSampleFile(slot);
    struct Marks {
        std::int32_t begin, end;
    };
    for (const Marks m : {Marks{3, 1}, Marks{-1, 2}, Marks{0, 5}, Marks{7, 9}}) {
        SCOPED_TRACE(m.begin);
        aSampleInfo(slot).CutBegin = m.begin;
        aSampleInfo(slot).CutEnd = m.end;
        std::string path = source;
        EXPECT_FALSE(WriteCutCopy(slot, path));
        EXPECT_EQ(path, source);
        EXPECT_FALSE(std::filesystem::exists(file("x_c.dat")));
    }
}

// Check points are on when CheckOn is -1. A point inside 100..199 moves to its index minus
// CutBegin, so 150 becomes 50 and 199 becomes 99. A point outside the cut is turned off with index
// 0.
TEST_F(SampleCopiesTest, CheckPointsInsideTheCutMoveWithTheirPointsThoseOutsideAreCleared) {
    std::vector<double> loads;
    for (int i = 0; i < 300; ++i) loads.push_back(1000 + i);
    const int slot = LoadDat("x.dat", Curve(loads));
    // P1 before the cut, P2 on its begin, P3 inside, P4 on its end, P5
    // after it.
    struct Check {
        std::int32_t index;
        bool keptAs;  // still on in the copy
        std::int32_t copyIndex;
    };
    const Check checks[5] = {{40, false, 0}, {100, true, 0}, {150, true, 50}, {199, true, 99}, {250, false, 0}};
    ResultRecord& r = aSampleResult(slot);
    for (std::size_t k = 0; k < 5; ++k) {
        r.CheckOn[k] = -1;
        r.CheckIndex[k] = checks[k].index;
    }
    aSampleInfo(slot).CutBegin = 100;
    aSampleInfo(slot).CutEnd = 199;
    // No channel is ticked, so the copy keeps the source loads. This is what lets the load at each
    // copy index be compared with the source load at the original index.
    tSettings().EditChannel = {};
    ASSERT_TRUE(WriteCutCopy(slot, aSampleFile(slot)));

    // The copy's record, and the sample read back from it, mark the same
    // points of the cut curve as the source marked of its own.
    const ResultRecord stored = ResultRecordOfFile(file("x_c.dat"));
    ASSERT_TRUE(LoadCurveFile(aSampleFile(slot), slot));
    const auto copy = PointsOf(file("x_c.dat"));
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Checks both the record stored in the copy's file and the result of the slot after it is
        // read back from that copy.
        for (const ResultRecord* rec : {&stored, static_cast<const ResultRecord*>(&aSampleResult(slot))}) {
            EXPECT_EQ(rec->CheckOn[k], checks[k].keptAs ? -1 : 0);
            EXPECT_EQ(rec->CheckIndex[k], checks[k].copyIndex);
        }
        if (checks[k].keptAs) {
            EXPECT_EQ(copy[static_cast<std::size_t>(checks[k].copyIndex)].Load, loads[checks[k].index]);
        }
    }
}
