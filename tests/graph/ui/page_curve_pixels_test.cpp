// A stored curve on a page, rasterised as a printer at 600 dots per inch
// prints it (two dots a page unit), looks as drawing every one of its pieces
// on its own looks: the line is drawn through far fewer points, each column's
// pieces as one stroke and each stretch thinned to within a page unit of its
// points, and no dot of ink stands farther than three dots (1/200 inch) from
// the ink of the other drawing, 99 in 100 no farther than two (1/300 inch, the
// step between two rows of page units). A dense tension curve with the noise
// of a load cell, a walk that leaves the plot area and comes back, sparse
// steps; pens of one and four dots.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/graph_setup.h"
#include "graph/mapping.h"
#include "graph/stored_curves.h"
#include "graph/ui/painter_surface.h"

using namespace qirel;

namespace {

// A page picture of 1000 × 700 units at two dots a unit, counting the points
// of the paths it is given.
class PagePicture600 : public ImagePageSurface {
public:
    PagePicture600() : ImagePageSurface(QSize(2000, 1400)) { SetScale(0, 0, 1000, 700); }
    void Polyline(const float* xy, std::size_t count, std::uint32_t color) override {
        points += static_cast<long>(count);
        ImagePageSurface::Polyline(xy, count, color);
    }
    long points = 0;
};

// Curve shapes over displacement 0 .. 10 and load 0 .. 100.
std::vector<CurvePoint> PageTestCurve(int shape, int n) {
    std::vector<CurvePoint> pts(static_cast<std::size_t>(n));
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(shape);
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    };
    double x = 5, y = 50;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        switch (shape) {
            case 0:  // a tension test: a rise, a plateau, a fall, with load-cell noise
                x = 9.5 * t;
                y = t < 0.2 ? 400 * t : (t < 0.8 ? 80 + 12 * std::sin((t - 0.2) * 2.6) : 89 - 900 * (t - 0.8) * (t - 0.8));
                y += 0.06 * noise();
                break;
            case 1:  // a walk that wanders out of the plot area and back
                x += 0.004 + 0.01 * noise();
                y += 1.5 * noise();
                if (i == n / 2) y = 130;
                break;
            default:  // sparse steps
                x = std::floor(40 * t) / 4;
                y = std::round(50 + 40 * std::sin(t * 9));
                break;
        }
        CurvePoint& p = pts[static_cast<std::size_t>(i)];
        p.Load = y;
        p.Disp = x;
    }
    return pts;
}

bool Inked(const QImage& img, int x, int y) { return img.pixel(x, y) != qRgb(255, 255, 255); }

// How many inked dots of `a` have ink of `b` within `reach` dots, and of how many.
std::pair<long, long> InkNear(const QImage& a, const QImage& b, int reach) {
    long near = 0, all = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!Inked(a, x, y)) continue;
            ++all;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy) {
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = dx * dx + dy * dy <= reach * reach && u >= 0 && v >= 0 && u < b.width() &&
                            v < b.height() && Inked(b, u, v);
                }
            }
            if (found) ++near;
        }
    }
    return {near, all};
}

class PageCurvePixels : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(std::filesystem::temp_directory_path());
        LoadedSamples().Clear();
        GraphSetup& g = CurrentGraph();
        g.XQuantity = kQuantityDisp;
        g.YQuantity[0] = kQuantityLoad;
        g.YAxisShown[1] = 0;
        g.AxisRange[0] = 0;  // load
        g.AxisRange[1] = 100;
        g.AxisRange[2] = 0;  // displacement
        g.AxisRange[3] = 10;
        tSettings().TailCut = 0;
    }
    void TearDown() override { LoadedSamples().Clear(); }

    const PlotArea plot{60, 40, 960, 660};
};

TEST_F(PageCurvePixels, AtSixHundredDotsPerInchTheCurveLooksAsEveryPieceDrawnOnItsOwn) {
    for (int shape = 0; shape < 3; ++shape) {
        for (const int width : {1, 4}) {
            SCOPED_TRACE(::testing::Message() << "shape " << shape << " pen " << width);
            LoadedSamples().Clear();
            const int n = shape == 0 ? 100'000 : (shape == 1 ? 20'000 : 2'000);
            const std::vector<CurvePoint> pts = PageTestCurve(shape, n);
            const int slot = LoadedSamples().Add("page.dat");
            LoadedSamples()[slot].Curve.Shown.assign(pts.begin(), pts.end());
            LoadedSamples()[slot].Curve.Count = n;
            tSettings().Colors.PrintWidth[0] = static_cast<std::int16_t>(width);

            PagePicture600 pieces;
            pieces.SetLineWidth(width);
            for (int i = 1; i < n; ++i) {
                const CurvePoint& a = pts[static_cast<std::size_t>(i - 1)];
                const CurvePoint& b = pts[static_cast<std::size_t>(i)];
                DrawPageSegmentWith(pieces, plot, XSpan(), YSpan(0), a.Disp, a.Load, b.Disp, b.Load, kBlack);
            }
            PagePicture600 curve;
            DrawStoredCurve(DrawTarget{&curve, kPrinterSurface, plot}, 0);
            const QImage want = pieces.Image(), got = curve.Image();

            for (const auto& [from, to] : {std::pair{&got, &want}, std::pair{&want, &got}}) {
                const auto [within3, inked] = InkNear(*from, *to, 3);
                const long within2 = InkNear(*from, *to, 2).first;
                ASSERT_GT(inked, 0);
                EXPECT_EQ(within3, inked);
                EXPECT_GE(within2 * 100, inked * 99);
            }
            // The dense curve went to the page as a small part of its points.
            if (shape == 0) {
                EXPECT_LT(curve.points, n / 100);
            }
        }
    }
}

}  // namespace
