// The curve tracer over loaded copies of data files: the scroll bar's mapping
// onto the points, the read-out, the check points and the point edit written
// into just their bytes of the data file (results recomputed), the cut copy
// "_c" with its refusals and failures, and a text export that keeps its file
// byte for byte through every tool.
#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/lot_results.h"
#include "analysis/sample_analysis.h"
#include "analysis/sample_reading.h"
#include "core/data_file.h"
#include "core/numfmt.h"
#include "core/sample_test_support.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/units.h"
#include "support/no_number_texts.h"
#include "support/result_record_file.h"
#include "support/scripted_prompts.h"
#include "support/write_failures.h"
#include "tools/curve_tracer.h"

using namespace qirel;
using namespace qirel::sampletest;
namespace fs = std::filesystem;

namespace {

// What the operator typed into a read-out box.
BoxEntry Typed(const std::string& text) { return {text, true}; }

// ---- The scroll mapping ----

struct ScrollStep {
    std::int32_t value;      // the bar moved to
    std::int32_t point;      // the current point then
    std::int32_t position;   // where the bar is put
};

struct ScrollCase {
    const char* name;
    std::int32_t count;
    std::int32_t barMax;
    std::vector<ScrollStep> steps;
};

TEST(TraceScroll, MapsThePositionsOntoThePoints) {
    const std::vector<ScrollCase> cases = {
        {"a few points: arrows, trough and drag, held at the last point", 50, 49,
         {{1, 1, 1}, {21, 21, 21}, {40, 40, 40}, {60, 49, 49}, {48, 48, 48}}},
        {"exactly 32767 points: position v is point v", 32767, 32766, {{32766, 32766, 32766}, {100, 100, 100}}},
        {"40000 points: the thumb dragged to the end, then the arrows", 40000, 32766,
         {{32766, 39999, 32764}, {32765, 39999, 32764}, {32763, 39998, 32765}}},
        {"a drag of exactly 20 positions is a step of 20 points", 40000, 32766,
         {{10000, 12207, 10000}, {10020, 12227, 10016}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TraceScroll s;
        s.Start(c.count);
        EXPECT_EQ(s.BarMax(), c.barMax);
        for (const auto& step : c.steps) {
            SCOPED_TRACE(step.value);
            EXPECT_TRUE(s.Change(step.value));
            EXPECT_EQ(s.CurPoint(), step.point);
            EXPECT_EQ(s.Position(), step.position);
        }
        // The bar put where it already stands changes nothing.
        EXPECT_FALSE(s.Change(s.Position()));
    }
    TraceScroll none;
    none.Start(0);
    EXPECT_EQ(none.BarMax(), 0);
    EXPECT_FALSE(none.Change(3));
    EXPECT_EQ(none.CurPoint(), 0);
}

// ---- The tracer over loaded samples ----

struct FakeTracerWindow : TracerWindow {
    std::array<std::string, 5> readout;
    std::string current, total;
    std::int32_t barMax = -1, barValue = -1;
    int crossShown = 0;
    std::array<bool, 5> checks{};
    bool cutBegin = false, cutEnd = false;
    int infoViews = 0;

    void ShowReadout(const std::array<std::string, 5>& t) override { readout = t; }
    void ShowCounters(const std::string& c, const std::string& t) override {
        current = c;
        total = t;
    }
    void SetScrollBar(std::int32_t max, std::int32_t value) override {
        barMax = max;
        barValue = value;
    }
    void ShowCrossLines(double, double) override { ++crossShown; }
    void ShowMarks(const std::array<bool, 5>& c, bool b, bool e) override {
        checks = c;
        cutBegin = b;
        cutEnd = e;
    }
    void SampleInfoView() override { ++infoViews; }
};

// Loads 10·i, displacement 0.1·i, time 0.5·i; the maximum at point 6.
std::vector<CurvePoint> TenPoints() {
    return Curve({0, 10, 20, 30, 40, 50, 60, 55, 45, 5});
}

class CurveTracerTest : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        SetSettingsDefaults(dir.path());
        SetLanguageUnitNames();
        DisplayKgfMm();
        tSettings().Language = 1;
        tSettings().TailCut = 1;
        tDataInfo() = InfoKgfMm();
    }
    // A data file `name` with `points`, loaded as the next sample.
    int LoadDat(const std::string& name, const std::vector<CurvePoint>& points,
                const std::function<void(DataInfoRecord&)>& change = {}) {
        const std::string path = file(name);
        DataInfoRecord info = InfoKgfMm();
        if (change) change(info);
        FillSegmentIndex(info, static_cast<std::int32_t>(points.size()));
        EXPECT_TRUE(WriteDataFile(path, info, ResultRecord{}, points));
        return LoadPath(path);
    }
    int LoadPath(const std::string& path) {
        const int slot = LoadedSamples().Add(path);
        EXPECT_TRUE(LoadCurveFile(path, slot));
        return slot;
    }
    // A text export of the same loads, loaded as the next sample.
    int LoadCsv(const std::string& name) {
        std::string text = "Tension\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n";
        for (const CurvePoint& p : TenPoints())
            text += std::to_string(p.Load) + "," + std::to_string(p.Disp) + "," + std::to_string(p.Time) + "\r\n";
        WriteBytes(dir.path() / name, text);
        const int slot = LoadPath(file(name));
        EXPECT_EQ(LoadedSamples()[slot].Format, kFormatText);
        return slot;
    }
    static Bytes BytesOf(const std::string& path) { return ReadWholeFile(path).value_or(Bytes{}); }
    // The byte offsets at which two files differ (the lengths must agree).
    static std::vector<std::size_t> Differences(const Bytes& a, const Bytes& b) {
        EXPECT_EQ(a.size(), b.size());
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i]) out.push_back(i);
        return out;
    }
    static std::vector<CurvePoint> PointsOf(const std::string& path) {
        DataInfoRecord info;
        ResultRecord result;
        std::vector<CurvePoint> points;
        const Bytes b = BytesOf(path);
        EXPECT_TRUE(DecodeDataFile(b, info, result, points)) << path;
        return points;
    }
    // Loaded-sample `slot` as a fresh opening of its file gives it: read
    // again and analysed.
    static LoadedSample Reopened(int slot) {
        LoadedSample fresh;
        fresh.File = aSampleFile(slot);
        fresh.Format = LoadedSamples()[slot].Format;
        EXPECT_TRUE(ReadSampleFile(fresh.File, fresh, CurrentSampleReading(slot)));
        AnalyzeSample(fresh, CurrentAnalysisConditions());
        return fresh;
    }
    void StepTo(CurveTracer& t, std::int32_t point) {
        while (t.Scroll().CurPoint() < point) t.ScrollChanged(t.Scroll().Position() + 1);
    }

    FakeTracerWindow window;
    ScriptedPrompts prompts;
    GraphScreen graph;  // no picture: the redraws draw nothing
    LotResults lot;     // the results recomputed after a change
};

}  // namespace

TEST_F(CurveTracerTest, OpensOnTheFirstSampleAndFollowsTheBarAndTheChoice) {
    LoadDat("a.dat", TenPoints());
    LoadDat("b.dat", Curve({0, 1, 2, 3}));
    tSettings().EditChannel[0] = 0;
    tSettings().EditChannel[1] = 1;
    tSettings().EditChannel[2] = 0;
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();
    EXPECT_EQ(tSettings().EditChannel[2], 1);  // time always starts ticked
    EXPECT_EQ(tSettings().EditChannel[1], 1);
    EXPECT_EQ(window.current, "1");
    EXPECT_EQ(window.total, "9");  // ten points less the tail cut
    EXPECT_EQ(window.barMax, 8);
    EXPECT_EQ(window.readout[0], "0.0");

    t.ScrollChanged(1);
    EXPECT_EQ(window.current, "2");
    EXPECT_EQ(window.readout[0], "10.0");
    EXPECT_EQ(window.readout[1], "0.10");
    EXPECT_EQ(window.readout[4], "0.50");
    EXPECT_EQ(t.CurPoint().Load, 10);

    // The sample shown already: nothing changes, not even the point.
    t.ChooseSample(0);
    EXPECT_EQ(t.Scroll().CurPoint(), 1);
    t.ChooseSample(1);
    EXPECT_EQ(t.SelSlot(), 1);
    EXPECT_EQ(window.current, "1");
    EXPECT_EQ(window.total, "3");
    EXPECT_EQ(window.barMax, 2);
    EXPECT_EQ(window.readout[0], "0.0");
    EXPECT_EQ(t.UnitLabels(), (std::array<std::string, 5>{"kgf", "mm", "kgf/mm^2", "％", "sec"}));
}

TEST_F(CurveTracerTest, ASampleWithoutUsablePointsShowsItsOnlyPoint) {
    LoadDat("one.dat", Curve({7}));
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();
    EXPECT_EQ(window.current, "1");
    EXPECT_EQ(window.total, "0");
    EXPECT_EQ(window.barMax, 0);
    EXPECT_EQ(window.readout[0], "7.0");
    t.ScrollChanged(1);
    EXPECT_EQ(t.Scroll().CurPoint(), 0);
}

TEST_F(CurveTracerTest, CheckPointsChangeOnlyTheirBytesAndTheResultsFollow) {
    const int slot = LoadDat("a.dat", TenPoints());
    const std::string path = aSampleFile(slot);
    const Bytes original = BytesOf(path);
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();

    StepTo(t, 3);
    ASSERT_TRUE(t.ToggleCheckPoint(2));  // P3
    EXPECT_EQ(aSampleResult(slot).CheckOn[2], -1);
    EXPECT_EQ(aSampleResult(slot).CheckIndex[2], 3);
    EXPECT_TRUE(window.checks[2]);
    for (std::size_t at : Differences(original, BytesOf(path))) {
        EXPECT_GE(at, kResultRecordOffset + kCheckPointsOffset);
        EXPECT_LT(at, kResultRecordOffset + kCheckPointsOffset + kCheckPointsSize);
    }
    const ResultRecord stored = ResultRecordOfFile(path);
    EXPECT_EQ(stored.CheckOn[2], -1);
    EXPECT_EQ(stored.CheckIndex[2], 3);
    EXPECT_EQ(aSampleResult(slot).CheckAvgLoad, 30);

    // P1 on another point and P2 on the same one: all average in.
    StepTo(t, 5);
    ASSERT_TRUE(t.ToggleCheckPoint(0));
    ASSERT_TRUE(t.ToggleCheckPoint(1));
    EXPECT_DOUBLE_EQ(aSampleResult(slot).CheckAvgLoad, (30.0 + 50 + 50) / 3);

    // P3 twice and Clear: the file is as it was, byte for byte.
    ASSERT_TRUE(t.ToggleCheckPoint(2));
    EXPECT_EQ(aSampleResult(slot).CheckOn[2], 0);
    EXPECT_EQ(aSampleResult(slot).CheckIndex[2], 0);
    ASSERT_TRUE(t.ToggleCheckPoint(5));
    EXPECT_EQ(BytesOf(path), original);
    EXPECT_EQ(window.checks, (std::array<bool, 5>{}));
    EXPECT_EQ(aSampleResult(slot).CheckAvgLoad, 0);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(CurveTracerTest, ACheckPointThatCannotBeWrittenIsReportedAndChangesNothing) {
    const int slot = LoadDat("a.dat", TenPoints());
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();
    fs::remove(aSampleFile(slot));  // the file went away since it was loaded
    const ResultRecord before = aSampleResult(slot);
    EXPECT_FALSE(t.ToggleCheckPoint(0));
    EXPECT_FALSE(t.ToggleCheckPoint(5));  // Clear writes too, even with nothing set
    EXPECT_EQ(aSampleResult(slot), before);
    EXPECT_FALSE(fs::exists(aSampleFile(slot)));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_NE(prompts.shown[0].text.find("Cannot save the file."), std::string::npos);
}

TEST_F(CurveTracerTest, APointEditWritesOnlyThatPointInTheFilesUnitsAndTheResultsFollow) {
    tSettings().Units.Load = 3;  // shown in N, the file holds kgf
    CurrentGraph().Decimals[0] = 1;
    const int slot = LoadDat("a.dat", TenPoints());
    const std::string path = aSampleFile(slot);
    const Bytes original = BytesOf(path);
    const std::int32_t maxIndex = aSampleResult(slot).MaxIndex;
    ASSERT_EQ(maxIndex, 6);
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();
    StepTo(t, maxIndex);
    const std::string old = window.readout[0];

    // Typing and leaving the box commits nothing; a locked box never does.
    EXPECT_FALSE(t.CommitPointEdit(0, false, Typed("999")));
    t.RequestCommit();
    EXPECT_FALSE(t.CommitPointEdit(0, true, Typed("999")));
    // Enter on a box the operator did not edit writes nothing.
    t.RequestCommit();
    EXPECT_FALSE(t.CommitPointEdit(0, false, BoxEntry{old, false}));
    EXPECT_EQ(BytesOf(path), original);

    // Enter with 1234.5678: the box shows it in one decimal, the point keeps
    // the value as typed.
    t.RequestCommit();
    EXPECT_EQ(t.CommitPointEdit(0, false, Typed(" 1234.5678 ")), "1234.6");
    EXPECT_FALSE(t.CommitPending());
    const auto changed = Differences(original, BytesOf(path));
    ASSERT_FALSE(changed.empty());
    for (std::size_t at : changed) {
        EXPECT_GE(at, kDataHeaderSize + kCurvePointSize * 6);
        EXPECT_LT(at, kDataHeaderSize + kCurvePointSize * 7);
    }
    const CurvePoint inFile = PointsOf(path)[6];
    EXPECT_DOUBLE_EQ(inFile.Load, ChangeForceUnit(1234.5678, 3, 1));
    EXPECT_EQ(inFile.Disp, TenPoints()[6].Disp);
    EXPECT_EQ(inFile.Strength, 0);
    EXPECT_EQ(inFile.Elong, 0);
    EXPECT_EQ(inFile.Time, TenPoints()[6].Time);
    // In memory: the stored point as in the file, the shown one with its
    // strength from the new load, and the results of the new curve.
    EXPECT_EQ(aSampleCurve(slot).StoredPoint(6), inFile);
    EXPECT_TRUE(aSampleCurve(slot).StoredInShown) << "each point is still held once";
    const CurvePoint shown = ConvertPointToDisplay(slot, inFile);
    EXPECT_NEAR(shown.Load, 1234.5678, 1e-3);
    EXPECT_EQ(GetSamplePoint(slot, 6), shown);
    EXPECT_DOUBLE_EQ(shown.Strength, inFile.Load / 20);  // kgf/mm² over 20 mm²
    EXPECT_EQ(aSampleResult(slot).Load[kResultMax], shown.Load);
    // The read-out follows the edited point: its strength too.
    EXPECT_EQ(window.readout[0], "1234.6");
    EXPECT_EQ(window.readout[2], FormatNumber(shown.Strength, GraphDecimalsFormat(CurrentGraph(), 2)));

    // The displacement box the same way: only its 8 bytes change, the load
    // keeps the bytes it has (it does not go through the display again).
    const Bytes loadEdited = BytesOf(path);
    t.RequestCommit();
    EXPECT_EQ(t.CommitPointEdit(1, false, Typed("2.5")), "2.50");
    EXPECT_EQ(PointsOf(path)[6].Disp, 2.5);
    const std::size_t disp = kDataHeaderSize + kCurvePointSize * 6 + 8;
    for (std::size_t at : Differences(loadEdited, BytesOf(path))) {
        EXPECT_GE(at, disp);
        EXPECT_LT(at, disp + 8);
    }
    EXPECT_EQ(aSampleCurve(slot).StoredPoint(6).Load, inFile.Load);
    EXPECT_TRUE(prompts.shown.empty());

    // Text that is not one number as a whole is refused and told, never
    // read as the number it starts with; the number the point holds, typed
    // again, writes nothing: the point and its file stay as they are, and
    // the box shows the point again.
    const Bytes edited = BytesOf(path);
    const CurvePoint point = aSampleCurve(slot).StoredPoint(6);
    struct Typo {
        const char* typed;
        const char* told;  // none: nothing said
    };
    std::vector<Typo> typos = {
        {"1234.5678abc", " is no number."},
        {"1e400", " is beyond the numbers the program can keep."},
        {"1e-400", " is beyond the numbers the program can keep."},
        {"1234.5678", nullptr},  // the number the point holds
    };
    for (const char* text : test::kNoNumberTexts) typos.push_back({text, " is no number."});
    for (const auto& typo : typos) {
        SCOPED_TRACE(typo.typed);
        prompts.shown.clear();
        t.RequestCommit();
        EXPECT_EQ(t.CommitPointEdit(0, false, Typed(typo.typed)), "1234.6");
        if (typo.told) {
            ASSERT_EQ(prompts.shown.size(), 1u);
            EXPECT_EQ(prompts.shown[0].text,
                      "\"" + std::string(typo.typed) + "\"" + typo.told + " The value stays as it was.");
            EXPECT_EQ(prompts.shown[0].title, "Input Error");
        } else {
            EXPECT_TRUE(prompts.shown.empty());
        }
        EXPECT_EQ(BytesOf(path), edited);
        EXPECT_EQ(aSampleCurve(slot).StoredPoint(6), point);
    }

    // A number other than the one the point holds is written, even where it
    // rounds to the text shown.
    prompts.shown.clear();
    for (const char* typed : {"1234.55", "1234.6", " +1234.60 "}) {
        SCOPED_TRACE(typed);
        t.RequestCommit();
        EXPECT_EQ(t.CommitPointEdit(0, false, Typed(typed)), "1234.6");
        EXPECT_DOUBLE_EQ(PointsOf(path)[6].Load, ChangeForceUnit(std::stod(typed), 3, 1));
        EXPECT_EQ(aSampleCurve(slot).StoredPoint(6).Load, PointsOf(path)[6].Load);
    }
    EXPECT_TRUE(prompts.shown.empty());
}

// A number whose value in the unit of the sample's file would be beyond the
// range of numbers (shown in tf, kept in N) is refused: the file keeps the
// point's bytes, where it would have taken 0.
TEST_F(CurveTracerTest, ANumberBeyondTheRangeInTheFilesUnitIsRefused) {
    tSettings().Units.Load = 2;  // tf
    std::vector<CurvePoint> points = TenPoints();
    const int slot = LoadDat("n.dat", points, [](DataInfoRecord& info) { info.LoadUnit = 3; });  // N
    const Bytes original = BytesOf(aSampleFile(slot));
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();
    StepTo(t, 6);
    const std::string shown = window.readout[0];
    t.RequestCommit();
    EXPECT_EQ(t.CommitPointEdit(0, false, Typed("1e305")), shown);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "\"1e305\" gives a value beyond the numbers the program can keep in the sample's units. "
              "The value stays as it was.");
    EXPECT_EQ(BytesOf(aSampleFile(slot)), original);
    // A number the file's unit holds but the box and the grid cannot show
    // in their fixed decimals is refused too; one they show is written.
    for (const char* large : {"1e300", "1e15", "-1e15"}) {
        SCOPED_TRACE(large);
        prompts.shown.clear();
        t.RequestCommit();
        EXPECT_EQ(t.CommitPointEdit(0, false, Typed(large)), shown);
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, "\"" + std::string(large) +
                                             "\" is larger than the sample's unit can show (15 digits). The value "
                                             "stays as it was.");
        EXPECT_EQ(BytesOf(aSampleFile(slot)), original);
    }
    prompts.shown.clear();
    t.RequestCommit();
    ASSERT_TRUE(t.CommitPointEdit(0, false, Typed("1e14")));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_DOUBLE_EQ(PointsOf(aSampleFile(slot))[6].Load, ChangeForceUnit(1e14, 2, 3));
}

TEST_F(CurveTracerTest, AfterAPointEditTheSampleIsWhatAnOpeningOfItsFileGives) {
    // A longer curve whose yield is found: elastic to point 40, hardening to
    // its maximum at point 90, then a fall.
    std::vector<CurvePoint> hardening;
    for (int i = 0; i < 100; ++i) {
        const double load = i <= 40 ? 5.0 * i : i <= 90 ? 200 + 2.0 * (i - 40) : 300 - 30.0 * (i - 90);
        hardening.push_back({load, 0.1 * i, 0, 0, 0.5 * i});
    }
    struct Case {
        const char* name;
        std::vector<CurvePoint> points;
        std::int32_t point;
        int box;  // 0 load, 1 displacement
        const char* typed;
        std::int32_t maxIndex;  // where the maximum then is
    };
    // TenPoints: the maximum 60 at point 6, then 55 at point 7.
    const Case cases[] = {
        {"the maximum lowered below the next point", TenPoints(), 6, 0, "30", 7},
        {"the maximum lowered to the next point's load: the first of the two", TenPoints(), 6, 0, "55", 6},
        {"a point raised above the maximum", TenPoints(), 3, 0, "100", 3},
        {"the maximum point moved along", TenPoints(), 6, 1, "0.95", 6},
        {"the maximum of a yielding curve lowered", hardening, 90, 0, "150", 89},
        // The yield search then finds no elastic band and keeps the window
        // and yield the record holds: those of the file, as at an opening.
        {"a spike far above the maximum of a yielding curve", hardening, 50, 0, "100000", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedSamples().Clear();
        LoadDat("other.dat", Curve({0, 5, 12, 20, 26, 31, 30, 28, 20, 2}));
        const int slot = LoadDat("a.dat", c.points);
        CurveTracer t(window, prompts, graph, lot, dir.path());
        t.Open();
        t.ChooseSample(slot);
        StepTo(t, c.point);
        t.RequestCommit();
        ASSERT_TRUE(t.CommitPointEdit(c.box, false, Typed(c.typed)));

        const LoadedSample& s = LoadedSamples()[slot];
        EXPECT_EQ(s.Result.MaxIndex, c.maxIndex);
        EXPECT_EQ(s.Result.Load[kResultMax], GetSamplePoint(slot, c.maxIndex).Load);
        const LoadedSample fresh = Reopened(slot);
        EXPECT_EQ(s.Result, fresh.Result);
        EXPECT_EQ(s.Curve.Max, fresh.Curve.Max);
        EXPECT_EQ(s.Curve.Min, fresh.Curve.Min);
        // The statistics of the lot over both samples follow.
        EXPECT_EQ(lot.statistics.averages.mean[12], (aSampleResult(0).Load[kResultMax] + s.Result.Load[kResultMax]) / 2);
    }

    // A text sample, whose file never takes the edit, in memory alike.
    LoadedSamples().Clear();
    const int text = LoadCsv("export.csv");
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();
    StepTo(t, 3);
    t.RequestCommit();
    ASSERT_TRUE(t.CommitPointEdit(0, false, Typed("100")));
    EXPECT_EQ(aSampleResult(text).MaxIndex, 3);
    EXPECT_EQ(aSampleResult(text).Load[kResultMax], 100);
    EXPECT_EQ(aSampleCurve(text).Max[0], 100);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(CurveTracerTest, APointEditThatCannotBeWrittenIsReportedAndMemoryStays) {
    const int slot = LoadDat("a.dat", TenPoints());
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();
    StepTo(t, 2);
    fs::remove(aSampleFile(slot));
    const CurvePoint before = GetSamplePoint(slot, 2);
    t.RequestCommit();
    const std::string shownBefore = window.readout[0];
    EXPECT_EQ(t.CommitPointEdit(0, false, Typed("77")), shownBefore);
    EXPECT_EQ(GetSamplePoint(slot, 2), before);
    EXPECT_EQ(aSampleCurve(slot).StoredPoint(2).Load, 20);
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_FALSE(fs::exists(aSampleFile(slot)));
}

TEST_F(CurveTracerTest, TheCutCopyHoldsTheMarkedPointsShiftedOnTheTickedChannels) {
    const int slot = LoadDat("x.dat", TenPoints());
    const std::string source = aSampleFile(slot);
    const Bytes original = BytesOf(source);
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();
    StepTo(t, 2);
    t.SetCutBegin();
    EXPECT_TRUE(window.cutBegin);
    StepTo(t, 6);
    t.SetCutEnd();
    EXPECT_TRUE(window.cutEnd);
    ASSERT_TRUE(t.AcceptCut({true, false, true}));
    EXPECT_EQ(tSettings().EditChannel[0], 1);
    EXPECT_EQ(tSettings().EditChannel[1], 0);
    EXPECT_EQ(tSettings().EditChannel[2], 1);

    const std::string copy = file("x_c.dat");
    EXPECT_EQ(aSampleFile(slot), copy);
    EXPECT_EQ(BytesOf(source), original);
    const auto points = PointsOf(copy);
    ASSERT_EQ(points.size(), 5u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CurvePoint from = TenPoints()[i + 2];
        EXPECT_DOUBLE_EQ(points[i].Load, from.Load - 20);
        EXPECT_DOUBLE_EQ(points[i].Disp, from.Disp);
        EXPECT_DOUBLE_EQ(points[i].Time, from.Time - 1.0);
    }
    // The slot holds the copy and the tracer starts on it again.
    EXPECT_EQ(aSampleCurve(slot).Count, 5);
    EXPECT_EQ(window.total, "4");
    EXPECT_EQ(window.current, "1");
    EXPECT_FALSE(window.cutBegin);
    EXPECT_FALSE(window.cutEnd);
    EXPECT_EQ(window.infoViews, 1);

    // The copy cut again replaces itself once the operator agrees: no
    // "_c_c" file.
    t.ScrollChanged(1);
    t.SetCutBegin();
    prompts.answers = {ScriptedPrompts::Yes};
    ASSERT_TRUE(t.AcceptCut({true, true, true}));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, copy + " already ends in _c: replace it with its cut copy?");
    EXPECT_EQ(aSampleFile(slot), copy);
    EXPECT_FALSE(fs::exists(file("x_c_c.dat")));
    EXPECT_EQ(PointsOf(copy).size(), 4u);
    EXPECT_EQ(PointsOf(copy)[0].Load, 0);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(CurveTracerTest, NothingToCutAfterCancelButAFreshSampleIsCopiedWhole) {
    const int slot = LoadDat("x.dat", TenPoints());
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();
    EXPECT_FALSE(window.cutEnd);  // the end mark lies on the last point
    t.CancelCut();
    EXPECT_TRUE(window.cutEnd);   // now on the last usable point, before the tail cut
    EXPECT_TRUE(t.AcceptCut({true, true, true}));
    EXPECT_FALSE(fs::exists(file("x_c.dat")));

    // Read again, the marks span every point: the copy holds all of them.
    ASSERT_TRUE(LoadCurveFile(aSampleFile(slot), slot));
    ASSERT_TRUE(t.AcceptCut({true, true, true}));
    EXPECT_EQ(PointsOf(file("x_c.dat")).size(), 10u);
}

TEST_F(CurveTracerTest, RefusedAndFailedCutsLeaveEveryFileAsItWas) {
    const int slot = LoadDat("x.dat", TenPoints());
    const std::string source = aSampleFile(slot);
    const Bytes original = BytesOf(source);
    WriteBytes(dir.path() / "x_c.dat", "an earlier copy");
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();

    struct Marks {
        const char* name;
        std::int32_t begin, end;
    };
    for (const Marks& m : {Marks{"end before begin", 6, 2}, Marks{"end past the curve", 0, 10},
                           Marks{"begin before the curve", -1, 5}}) {
        SCOPED_TRACE(m.name);
        aSampleInfo(slot).CutBegin = m.begin;
        aSampleInfo(slot).CutEnd = m.end;
        prompts.shown.clear();
        EXPECT_FALSE(t.AcceptCut({true, true, true}));
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, "The end mark lies before the begin mark or outside the curve.");
        EXPECT_EQ(aSampleFile(slot), source);
        EXPECT_EQ(BytesOf(source), original);
        EXPECT_EQ(ReadText(dir.path() / "x_c.dat"), "an earlier copy");
    }

    // A folder that takes no file: the copy cannot be written (the operator
    // let it replace the earlier copy).
    aSampleInfo(slot).CutBegin = 1;
    aSampleInfo(slot).CutEnd = 5;
    prompts.shown.clear();
    prompts.answers = {ScriptedPrompts::Yes};
    {
        ReadOnlyFolder locked(dir.path());
        EXPECT_FALSE(t.AcceptCut({true, true, true}));
    }
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text,
              file("x_c.dat") + " already exists: replace it with the cut copy of " + source + "?");
    // The channels chosen for the cut could not be kept in the settings
    // either: both files are told.
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_NE(prompts.shown[0].text.find(kSettingsFileName), std::string::npos);
    EXPECT_NE(prompts.shown[1].text.find("x_c.dat"), std::string::npos);
    EXPECT_NE(prompts.shown[1].text.find("Permission denied"), std::string::npos);
    EXPECT_EQ(aSampleFile(slot), source);
    EXPECT_EQ(BytesOf(source), original);
    EXPECT_EQ(ReadText(dir.path() / "x_c.dat"), "an earlier copy");
    EXPECT_EQ(aSampleCurve(slot).Count, 10);
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename());
    EXPECT_EQ(left.size(), 3u) << ::testing::PrintToString(left);  // x.dat, x_c.dat, the settings file
}

TEST_F(CurveTracerTest, ATextExportKeepsItsFileThroughEveryTool) {
    const int slot = LoadCsv("export.csv");
    const std::string path = aSampleFile(slot);
    const Bytes original = BytesOf(path);
    CurveTracer t(window, prompts, graph, lot, dir.path());
    t.Open();
    StepTo(t, 3);

    ASSERT_TRUE(t.ToggleCheckPoint(0));
    EXPECT_EQ(aSampleResult(slot).CheckOn[0], -1);
    t.RequestCommit();
    EXPECT_EQ(t.CommitPointEdit(0, false, Typed("33")), "33.0");
    EXPECT_EQ(GetSamplePoint(slot, 3).Load, 33);
    EXPECT_EQ(aSampleResult(slot).CheckAvgLoad, 33);
    EXPECT_EQ(BytesOf(path), original);

    // The cut copy is a data file of its own beside the export.
    t.SetCutBegin();
    StepTo(t, 6);
    t.SetCutEnd();
    ASSERT_TRUE(t.AcceptCut({true, false, false}));
    EXPECT_EQ(BytesOf(path), original);
    EXPECT_EQ(aSampleFile(slot), file("export_c.dat"));
    const auto points = PointsOf(file("export_c.dat"));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(points[3].Load, 60 - 33, 1e-9);
    EXPECT_TRUE(prompts.shown.empty());
}
