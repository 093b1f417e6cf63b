// Which points of a sample become rows of the ASCII conversion, the options
// as the dialog's boxes give them, and the progress shown by time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tools/progress.h"
#include "tools/text_conversion.h"

using namespace qirel;

namespace {

// A sample whose display points are `points` (load, disp, strength, elong, time).
LoadedSample SampleOf(const std::vector<CurvePoint>& points, std::int32_t zeroIndex = 0) {
    LoadedSample s;
    s.Curve.Shown.assign(points.begin(), points.end());
    s.Curve.Count = static_cast<std::int32_t>(points.size());
    s.Result.ZeroIndex = zeroIndex;
    return s;
}

// Points i = 0 .. n-1 with time `times[i]` and load 10 i (displacement i,
// strength 100 + i, elongation 200 + i): the load tells which point a row is.
std::vector<CurvePoint> PointsAt(const std::vector<double>& times) {
    std::vector<CurvePoint> pts;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double k = static_cast<double>(i);
        pts.push_back({10 * k, k, 100 + k, 200 + k, times[i]});
    }
    return pts;
}

std::vector<double> Times(int n, double step) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) t.push_back(step * i);
    return t;
}

// The indices of the kept rows (from their loads).
std::vector<int> KeptIndices(const std::vector<CurvePoint>& rows) {
    std::vector<int> out;
    for (const CurvePoint& p : rows) out.push_back(static_cast<int>(p.Load / 10));
    return out;
}

TextExportOptions ByTime(double interval) {
    TextExportOptions o;
    o.Sampling = 0;
    o.Interval = interval;
    return o;
}

TextExportOptions ByStep(std::int16_t step) {
    TextExportOptions o;
    o.Sampling = 1;
    o.Step = step;
    return o;
}

TextExportOptions WithRange(TextExportOptions o, int channel, double min, double max) {
    o.RangeOn = -1;
    o.RangeChannel = static_cast<std::int16_t>(channel);
    o.Range[static_cast<std::size_t>(2 * channel)] = min;
    o.Range[static_cast<std::size_t>(2 * channel + 1)] = max;
    return o;
}

}  // namespace

TEST(TextConversion, KeepRules) {
    struct Case {
        const char* name;
        TextExportOptions options;
        std::vector<double> times;
        std::int32_t zeroIndex;
        std::int32_t tailCut;
        std::vector<int> kept;
    };
    const std::vector<double> rising = {0, 0.5, 1, 1.5, 2, 2.5};
    const std::vector<double> fine = {0, 0.004, 0.008, 0.012, 0.016, 0.02, 0.024, 0.028};
    const Case cases[] = {
        {"interval 0 keeps every point of a rising curve", ByTime(0), rising, 0, 0, {0, 1, 2, 3, 4, 5}},
        {"interval 0 skips a point that goes back in time", ByTime(0), {0, 1, 0.5, 2}, 0, 0, {0, 1, 3}},
        {"interval 0.01 from time 0: the origin is no row", ByTime(0.01), fine, 0, 0, {3, 6}},
        {"interval 1.0", ByTime(1.0), {0, 0.6, 1.2, 1.8, 2.4}, 0, 0, {2, 4}},
        // Point 2 (time 1.2) passes the interval but its load 20 lies outside
        // the range; the next row must still lie 1.0 after it, so point 3
        // (time 1.8, load 30) is no row.
        {"a point refused by the range still moves the time", WithRange(ByTime(1.0), 2, 25, 100),
         {0, 0.6, 1.2, 1.8, 2.4}, 0, 0, {4}},
        {"times on the interval's grid are all kept", ByTime(0.01), Times(8, 0.01), 0, 0, {1, 2, 3, 4, 5, 6, 7}},
        {"step 5 counts from the first point, not the origin", ByStep(5), Times(18, 1), 3, 0, {5, 10, 15}},
        {"step 1 keeps every point from the origin", ByStep(1), Times(7, 1), 3, 0, {3, 4, 5, 6}},
        {"the tail cut leaves the last points out", ByStep(1), Times(7, 1), 0, 2, {0, 1, 2, 3, 4}},
        {"range limits are inclusive (load 20 .. 40)", WithRange(ByStep(1), 2, 20, 40), Times(7, 1), 0, 0,
         {2, 3, 4}},
        {"range on time", WithRange(ByStep(1), 0, 1.5, 3), Times(7, 1), 0, 0, {2, 3}},
        {"range on displacement", WithRange(ByStep(1), 1, 5, 9), Times(7, 1), 0, 0, {5, 6}},
        {"range on elongation (not offered by the dialog)", WithRange(ByStep(1), 3, 201, 202), Times(7, 1), 0, 0,
         {1, 2}},
        {"range on strength (not offered by the dialog)", WithRange(ByStep(1), 4, 104, 110), Times(7, 1), 0, 0,
         {4, 5, 6}},
        {"range off keeps all", [] {
             TextExportOptions o = WithRange(ByStep(1), 2, 20, 40);
             o.RangeOn = 0;
             return o;
         }(),
         Times(4, 1), 0, 0, {0, 1, 2, 3}},
        {"a range channel outside 0..4 keeps all", [] {
             TextExportOptions o = ByStep(1);
             o.RangeOn = -1;
             o.RangeChannel = 7;
             return o;
         }(),
         Times(4, 1), 0, 0, {0, 1, 2, 3}},
        {"an unknown sampling keeps nothing", [] {
             TextExportOptions o;
             o.Sampling = 2;
             return o;
         }(),
         Times(4, 1), 0, 0, {}},
        {"no usable point gives no row", ByStep(1), Times(4, 1), 3, 1, {}},
    };
    for (const Case& c : cases) {
        const LoadedSample s = SampleOf(PointsAt(c.times), c.zeroIndex);
        const std::vector<CurvePoint> rows = ConvertSamplePoints(s, c.tailCut, c.options, nullptr);
        EXPECT_EQ(KeptIndices(rows), c.kept) << c.name;
    }
}

TEST(TextConversion, RowsAreWholePointsRelativeToTheZeroPointWhenShifted) {
    LoadedSample s = SampleOf(PointsAt(Times(5, 0.5)), 1);
    s.Result.ZeroShift = -1;
    const std::vector<CurvePoint> rows = ConvertSamplePoints(s, 0, ByStep(1), nullptr);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], CurvePoint{});
    EXPECT_EQ(rows[3], (CurvePoint{30, 3, 3, 3, 1.5}));
}

TEST(TextConversion, ProgressRunsThroughBothPassesAndEndsAtHundred) {
    const LoadedSample s = SampleOf(PointsAt(Times(2000, 0.01)));
    std::vector<int> shown;
    // A clock that moves 1 s at every reading: every check shows.
    auto now = std::chrono::steady_clock::time_point{};
    ProgressThrottle progress([&](int p) { shown.push_back(p); }, std::chrono::milliseconds(100),
                              [&] { return now += std::chrono::seconds(1); }, 500);
    ConvertSamplePoints(s, 0, ByStep(1), &progress);
    const std::vector<int> expected = {0, 25, 50, 75, 100, 0, 25, 50, 75, 100, 100};
    EXPECT_EQ(shown, expected);
}

TEST(ProgressThrottle, ShowsByTimeAndReadsTheClockOncePerStride) {
    using namespace std::chrono;
    std::vector<int> shown;
    int readings = 0;
    auto now = steady_clock::time_point{};
    // The clock moves 30 ms per reading; the bar may change every 100 ms.
    ProgressThrottle progress([&](int p) { shown.push_back(p); }, milliseconds(100), [&] {
        ++readings;
        return now += milliseconds(30);
    }, 10);
    const int before = readings;
    for (int i = 0; i < 200; ++i) progress.At(i, 200);
    EXPECT_EQ(readings - before, 20);  // one reading per ten positions
    // The start reads 30 ms, the checks 60, 90, 120, 150 … ms: a showing at
    // every fourth check, 120 ms after the one before (positions 39, 79 …).
    const std::vector<int> expected = {20, 40, 60, 80, 100};
    EXPECT_EQ(shown, expected);
}

TEST(ProgressThrottle, PercentIsRoundedAndBounded) {
    EXPECT_EQ(ProgressPercent(1, 3), 33);
    EXPECT_EQ(ProgressPercent(1, 8), 12);  // 12.5 to the even neighbour
    EXPECT_EQ(ProgressPercent(5, 4), 100);
    EXPECT_EQ(ProgressPercent(-1, 4), 0);
    EXPECT_EQ(ProgressPercent(3, 0), 0);
}

TEST(TextOptions, StepTextTable) {
    const std::pair<const char*, std::int16_t> cases[] = {
        {"2.5", 2}, {"3.5", 4}, {"0", 1}, {"", 1}, {"-3", 1}, {"7abc", 7}, {"40000", 32767}, {" 12 ", 12},
    };
    for (const auto& [text, step] : cases) EXPECT_EQ(StepFromText(text), step) << text;
}

TEST(TextOptions, EntriesAreStoredAsApplyStoresThem) {
    TextExportOptions o;
    o.Column[7] = 1;  // a reserved flag is not the dialog's
    o.RangeChannel = 1;
    TextOptionEntries e;
    e.byTime = true;
    e.interval = "0.25";
    e.step = "2.5";
    for (int k = 0; k < 10; ++k) e.range[static_cast<std::size_t>(k)] = std::to_string(k) + "x";
    e.columns = {true, false, true, false, true, false};
    e.rangeChannel = -1;  // no channel selected: the stored one stays
    e.rangeOn = true;
    StoreTextOptions(e, o);
    EXPECT_EQ(o.Sampling, 0);
    EXPECT_EQ(o.Interval, 0.25);
    EXPECT_EQ(o.Step, 2);
    EXPECT_EQ(o.Range[9], 9);
    EXPECT_EQ(o.Column, (std::array<std::int16_t, 10>{1, 0, 1, 0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(o.RangeChannel, 1);
    EXPECT_EQ(o.RangeOn, -1);

    e.byTime = false;
    e.rangeChannel = 2;
    e.rangeOn = false;
    StoreTextOptions(e, o);
    EXPECT_EQ(o.Sampling, 1);
    EXPECT_EQ(o.RangeChannel, 2);
    EXPECT_EQ(o.RangeOn, 0);

    // Boxes the operator did not edit keep the stored values, which their
    // texts round; the same texts typed are taken; a number too large to
    // keep is not.
    o.Interval = 0.005;
    o.Range[3] = 12.3456;
    e.interval = "0.01";
    e.range[3] = "12.35";
    e.range[6] = "1e400";
    e.edited[0] = false;
    e.edited[5] = false;
    StoreTextOptions(e, o);
    EXPECT_EQ(o.Interval, 0.005);
    EXPECT_EQ(o.Range[3], 12.3456);
    EXPECT_EQ(o.Range[4], 4) << "entries made in code count as typed";
    EXPECT_EQ(o.Range[6], 6);
    e.edited[0] = true;
    StoreTextOptions(e, o);
    EXPECT_EQ(o.Interval, 0.01);
}
