// A stored curve on the screen graph leaves exactly the pixels that drawing
// every one of its segments with DrawScreenSegment leaves, although runs of
// segments inside one pixel column are drawn as one line: dense, sparse,
// clipped and broken curves, pen widths 1 to 5, one and two Y axes.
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
#include "graph/stored_curves.h"
#include "graph/ui/graph_canvas.h"
#include "graph/ui/painter_surface.h"

using namespace qirel;

namespace {

// A picture whose scale units are its pixels, counting the lines it is given.
class PixelSurface : public PainterSurface {
public:
    explicit PixelSurface(QSize size) : image_(size, QImage::Format_RGB32) {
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
    QRectF DeviceArea() override { return QRectF(QPointF(0, 0), QSizeF(image_.size())); }

private:
    QImage image_;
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
    void TearDown() override {
        AttachSurface(kScreenSurface, nullptr);
        LoadedSamples().Clear();
    }

    // The picture of every segment drawn one by one, as the curve is defined.
    QImage SegmentBySegment(const LoadedSample& s, int width) {
        PixelSurface surface(QSize(320, 210));
        AttachSurface(kScreenSurface, &surface);
        surface.SetLineWidth(width);
        const GraphSetup& g = CurrentGraph();
        for (std::int32_t i = s.Result.ZeroIndex + 1; i <= s.Curve.Count - 1 - tSettings().TailCut; ++i) {
            const CurvePoint a = GetSamplePoint(0, i - 1), b = GetSamplePoint(0, i);
            for (int axis = 0; axis < 2; ++axis) {
                if (g.YAxisShown[static_cast<std::size_t>(axis)] != -1) continue;
                double x1, y1, x2, y2;
                GetPointXY(axis, x1, y1, a);
                GetPointXY(axis, x2, y2, b);
                DrawScreenSegment(static_cast<std::int16_t>(axis), x1, y1, x2, y2,
                                  GetCurveColor(0, g.YQuantity[static_cast<std::size_t>(axis)]));
            }
        }
        AttachSurface(kScreenSurface, nullptr);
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
                    SCOPED_TRACE(testing::Message() << "shape " << shape << " width " << width << " second axis "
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
                    AttachSurface(kScreenSurface, &screen);
                    DrawStoredCurve(kScreenSurface, 0);
                    AttachSurface(kScreenSurface, nullptr);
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

TEST_F(StoredCurvePixels, TheScreenGraphIsPixelExactAtNormalDensity) {
    GraphCanvas graMain;
    graMain.resize(400, 300);
    graMain.Surface().Clear();
    EXPECT_TRUE(graMain.Surface().ScaleIsDevicePixels());
}

}  // namespace
