// A stored curve on the screen graph leaves exactly the pixels that drawing
// every one of its segments with DrawScreenSegment leaves, although runs of
// segments inside one pixel column are drawn as one line: dense, sparse,
// clipped and broken curves, pen widths 1 to 5, one and two Y axes, and
// values right next to every half pixel and clip edge.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/axis_labels.h"
#include "graph/graph_setup.h"
#include "graph/mapping.h"
#include "graph/stored_curves.h"
#include "graph/ui/graph_canvas.h"
#include "graph/ui/painter_surface.h"

using namespace qirel;

namespace {

// A picture whose scale units are its pixels, counting the lines it is given.
// A margin of pixels around it shows whatever is drawn beyond its edges.
class PixelSurface : public PainterSurface {
public:
    explicit PixelSurface(QSize size, int margin = 0)
        : image_(size + QSize(2 * margin, 2 * margin), QImage::Format_RGB32),
          area_(margin, margin, size.width(), size.height()) {
        image_.fill(Qt::white);
        SetScale(0, 0, size.width(), size.height());
    }
    ~PixelSurface() override { EndPainting(); }
    ScaleUnit Unit() const override { return ScaleUnit::Pixels; }
    bool ScaleIsDevicePixels() const override { return true; }
    void Line(float x0, float y0, float x1, float y1, std::uint32_t color) override {
        ++lines;
        PainterSurface::Line(x0, y0, x1, y1, color);
    }
    QImage Picture() {
        EndPainting();
        return image_;
    }
    long lines = 0;

protected:
    QPaintDevice* Device() override { return &image_; }
    QRectF DeviceArea() override { return area_; }

private:
    QImage image_;
    QRectF area_;
};

// A curve as a test would record it, in one of a few shapes.
std::vector<CurvePoint> MakeCurve(int shape, unsigned seed, int n) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 1);
    std::vector<CurvePoint> pts(static_cast<std::size_t>(n));
    double x = 0, y = 0;
    for (int i = 0; i < n; ++i) {
        CurvePoint& p = pts[static_cast<std::size_t>(i)];
        const double t = static_cast<double>(i) / n;
        switch (shape) {
            case 0:  // dense tension curve with load-cell noise
                x = 110 * t;
                y = (t < 0.3 ? 300 * t : 90 + 10 * std::sin(t * 5)) + noise(rng) * 0.8;
                break;
            case 1:  // a random walk that turns back and leaves the graph
                x += noise(rng) * 0.3 + 0.05;
                y += noise(rng) * 3;
                break;
            case 2:  // sparse steps with repeated points
                if (rng() % 3 != 0) {
                    x = std::floor(100 * t * 4) / 4;
                    y = std::round(100 * std::sin(t * 7) + noise(rng) * 2);
                }
                break;
            default:  // dense, with points that are not numbers
                x = 100 * t + noise(rng) * 0.05;
                y = 50 + 40 * std::sin(t * 30) + noise(rng);
                if (rng() % 97 == 0) y = std::numeric_limits<double>::quiet_NaN();
                break;
        }
        p.Load = y;
        p.Disp = x;
        p.Strength = 0.7 * y - 10 + noise(rng) * 0.5;
        p.Elong = x;
        p.Time = i * 0.01;
    }
    return pts;
}

class StoredCurvePixels : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(std::filesystem::temp_directory_path());
        LoadedSamples().Clear();
        GraphSetup& g = CurrentGraph();
        g.XQuantity = kQuantityDisp;
        g.YQuantity[0] = kQuantityLoad;
        g.YQuantity[1] = kQuantityStrength;
        g.AxisRange[0] = -5;   // load
        g.AxisRange[1] = 105;
        g.AxisRange[2] = 2;    // displacement
        g.AxisRange[3] = 98;
        g.AxisRange[4] = -20;  // strength
        g.AxisRange[5] = 80;
        for (int s = 0; s < 10; ++s) {
            tSettings().Colors.Curve[static_cast<std::size_t>(s)] = static_cast<std::int32_t>(RgbColor(200, 0, 20 * s));
            tSettings().Colors.Curve[static_cast<std::size_t>(20 + s)] = static_cast<std::int32_t>(RgbColor(0, 150, 20 * s));
        }
    }
    void TearDown() override { LoadedSamples().Clear(); }

    // The picture of every segment drawn one by one, as the curve is defined.
    QImage SegmentBySegment(const LoadedSample& s, int width, int margin = 0) {
        PixelSurface surface(QSize(320, 210), margin);
        surface.SetLineWidth(width);
        const GraphSetup& g = CurrentGraph();
        for (std::int32_t i = s.Result.ZeroIndex + 1; i <= s.Curve.Count - 1 - tSettings().TailCut; ++i) {
            const CurvePoint a = GetSamplePoint(0, i - 1), b = GetSamplePoint(0, i);
            for (int axis = 0; axis < 2; ++axis) {
                if (g.YAxisShown[static_cast<std::size_t>(axis)] != -1) continue;
                double x1, y1, x2, y2;
                GetPointXY(axis, x1, y1, a);
                GetPointXY(axis, x2, y2, b);
                DrawScreenSegment(surface, static_cast<std::int16_t>(axis), x1, y1, x2, y2,
                                  GetCurveColor(0, g.YQuantity[static_cast<std::size_t>(axis)]));
            }
        }
        return surface.Picture();
    }
};

TEST_F(StoredCurvePixels, MergedColumnsLeaveThePixelsOfEverySegment) {
    struct Axes {
        bool second;
        bool sameColor;
    } axesCases[] = {{false, false}, {true, false}, {true, true}};
    int merged = 0, cases = 0;
    for (int shape = 0; shape < 4; ++shape) {
        for (int width = 1; width <= 5; ++width) {
            for (const Axes& ax : axesCases) {
                for (unsigned seed = 1; seed <= 3; ++seed) {
                    SCOPED_TRACE(::testing::Message() << "shape " << shape << " width " << width << " second axis "
                                                    << ax.second << " same colour " << ax.sameColor << " seed " << seed);
                    LoadedSamples().Clear();
                    const int slot = LoadedSamples().Add("curve.dat");
                    LoadedSample& s = LoadedSamples()[slot];
                    const int n = shape == 2 ? 3000 : 20000;
                    const std::vector<CurvePoint> points = MakeCurve(shape, seed, n);
                    s.Curve.Shown.assign(points.begin(), points.end());
                    s.Curve.Count = n;
                    s.Result.ZeroIndex = static_cast<std::int32_t>(seed * 7);
                    tSettings().Colors.LineWidth[0] = static_cast<std::int16_t>(width);
                    CurrentGraph().YAxisShown[1] = ax.second ? -1 : 0;
                    tSettings().Colors.Curve[20] = ax.sameColor ? tSettings().Colors.Curve[0] : 0x00996600;

                    const QImage want = SegmentBySegment(s, width);
                    PixelSurface screen(QSize(320, 210));
                    DrawStoredCurve(ScreenTarget(&screen), 0);
                    const QImage got = screen.Picture();
                    ASSERT_TRUE(got == want);
                    ++cases;
                    if (screen.lines < n / 2) ++merged;
                }
            }
        }
    }
    // Dense curves really were drawn with far fewer lines than segments.
    EXPECT_GT(merged, cases / 2);
}

// The values of `range` whose mapping onto `extent` lies next to `target`:
// the last two before it and the first two at or past it (the first of which
// maps onto the target itself where a value does).
std::vector<double> ValuesAround(const AxisSpan& range, double extent, bool isX, double target) {
    const auto map = [&](double v) { return isX ? MapValueX(v, range, extent) : MapValueY(v, range, extent); };
    // The mapping rises with v along x over a rising range, falls along y.
    const bool rising = (range.max > range.min) == isX;
    const auto reached = [&](double v) { return rising ? map(v) >= target : map(v) <= target; };
    const double span = std::fabs(range.max - range.min);
    double lo = std::min(range.min, range.max) - 4 * span, hi = std::max(range.min, range.max) + 4 * span;
    if (reached(lo) || !reached(hi)) return {};
    for (;;) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) break;
        (reached(mid) ? hi : lo) = mid;
    }
    constexpr double kInf = std::numeric_limits<double>::infinity();
    return {std::nextafter(lo, -kInf), lo, hi, std::nextafter(hi, kInf)};
}

// Every value that lands next to a half pixel or on a clip edge of the
// 320 × 210 picture, by the place it lands at (two per place and side).
std::vector<std::vector<double>> EdgeValues(const AxisSpan& range, double extent, bool isX) {
    std::vector<std::vector<double>> byPlace;
    for (int k = -2; k <= static_cast<int>(extent) + 1; ++k) {
        std::vector<double> values = ValuesAround(range, extent, isX, k + 0.5);
        if (k >= 0 && k <= static_cast<int>(extent)) {
            const std::vector<double> edge = ValuesAround(range, extent, isX, k);
            if (k == 0 || k == static_cast<int>(extent)) values.insert(values.end(), edge.begin(), edge.end());
        }
        byPlace.push_back(values);
    }
    return byPlace;
}

// Curves whose every value lies next to where a pixel column, a pixel row or
// the picture ends, walked across the picture a few points per column with
// rows that jump: a point taken into the wrong column, onto the wrong row, or
// inside the picture where it lies beyond it, changes the picture. Pens of
// width 1 and 2, one and two Y axes, axes running both ways, zero shift on
// and off.
TEST_F(StoredCurvePixels, ValuesOnHalfPixelsAndClipEdgesLeaveThePixelsOfEverySegment) {
    struct Case {
        int width;
        bool second;
        bool sameColor;
        bool reversed;  // the load axis from top to bottom
        bool zeroShift;
    } cases[] = {
        {1, false, false, false, false}, {2, false, false, false, true}, {1, true, false, false, false},
        {1, true, true, true, true},     {2, true, false, true, false},  {1, false, false, true, false},
    };
    // Whatever lands beyond the picture's edges shows in the margin.
    constexpr int kMargin = 4;
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << " second " << c.second << " same colour "
                                        << c.sameColor << " reversed " << c.reversed << " zero shift " << c.zeroShift);
        GraphSetup& g = CurrentGraph();
        g.AxisRange[0] = c.reversed ? 105 : -5;
        g.AxisRange[1] = c.reversed ? -5 : 105;
        const AxisSpan xs = XSpan(), loads = YSpan(0), strengths = YSpan(1);
        const auto columns = EdgeValues(xs, 320, true);
        const auto loadRows = EdgeValues(loads, 210, false);
        const auto strengthRows = EdgeValues(strengths, 210, false);
        const auto pick = [&](const std::vector<std::vector<double>>& byPlace, int place) {
            const int last = static_cast<int>(byPlace.size()) - 1;
            const std::vector<double>& v = byPlace[static_cast<std::size_t>(std::clamp(place, 0, last))];
            return v.empty() ? 0.0 : v[rng() % v.size()];
        };

        std::vector<CurvePoint> points;
        int row = 100, row2 = 60;
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < static_cast<int>(columns.size()); ++k) {
                const int column = pass == 0 ? k : static_cast<int>(columns.size()) - 1 - k;
                for (int j = 0; j < 8; ++j) {
                    // Mostly a few rows about a slowly moving one; now and then far off or beyond.
                    const unsigned r = rng() % 16;
                    row = std::clamp(row + static_cast<int>(rng() % 5) - 2, -2, 212);
                    row2 = std::clamp(row2 + static_cast<int>(rng() % 3) - 1, -2, 212);
                    const int y0 = r == 0 ? static_cast<int>(rng() % 215) - 2 : row + static_cast<int>(r % 3) - 1;
                    const int y1 = r == 1 ? static_cast<int>(rng() % 215) - 2 : row2 + static_cast<int>(r % 2);
                    CurvePoint p;
                    p.Disp = pick(columns, column + static_cast<int>(rng() % 2));
                    p.Load = pick(loadRows, y0 + 2);
                    p.Strength = pick(strengthRows, y1 + 2);
                    points.push_back(p);
                }
            }
        }

        LoadedSamples().Clear();
        const int slot = LoadedSamples().Add("edges.dat");
        LoadedSample& s = LoadedSamples()[slot];
        s.Curve.Shown.assign(points.begin(), points.end());
        s.Curve.Count = static_cast<std::int32_t>(points.size());
        if (c.zeroShift) {
            // A zero point that moves nothing: the values stay on their edges.
            s.Curve.Shown[3] = CurvePoint{};
            s.Result.ZeroShift = -1;
        }
        s.Result.ZeroIndex = 3;
        tSettings().Colors.LineWidth[0] = static_cast<std::int16_t>(c.width);
        CurrentGraph().YAxisShown[1] = c.second ? -1 : 0;
        tSettings().Colors.Curve[20] = c.sameColor ? tSettings().Colors.Curve[0] : 0x00996600;

        const QImage want = SegmentBySegment(s, c.width, kMargin);
        PixelSurface screen(QSize(320, 210), kMargin);
        DrawStoredCurve(ScreenTarget(&screen), 0);
        ASSERT_TRUE(screen.Picture() == want);
        // Runs inside one column were drawn as one line.
        EXPECT_LT(screen.lines, static_cast<long>(points.size()) * (c.second ? 2 : 1));
    }
}

TEST_F(StoredCurvePixels, TheScreenGraphIsPixelExactAtNormalDensity) {
    GraphCanvas graMain;
    graMain.resize(400, 300);
    graMain.Surface().Clear();
    EXPECT_TRUE(graMain.Surface().ScaleIsDevicePixels());
}

}  // namespace
