// Font matching and the text, line and box operations on a drawing target.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "graph/drawing.h"
#include "graph/recording_surface.h"

using namespace qirel;

namespace {

// A measurer whose "A" is as wide as a function of its font size gives.
class FakeMeasurer : public FontMeasurer {
public:
    explicit FakeMeasurer(std::function<double(double)> widthAt, double size = 9)
        : widthAt_(std::move(widthAt)), size_(size) {}
    double FontSize() const override { return size_; }
    void SetFontSize(double points) override {
        if (failAtSize_ && points == *failAtSize_) throw SurfaceError("gone");
        size_ = points;
    }
    double TextWidth(std::string_view) override { return widthAt_(size_); }
    std::optional<double> failAtSize_;

private:
    std::function<double(double)> widthAt_;
    double size_;
};

RecordingSurface::Primitive Only(const RecordingSurface& s) {
    EXPECT_EQ(s.Drawn().size(), 1u);
    return s.Drawn().empty() ? RecordingSurface::Primitive{} : s.Drawn().front();
}

// A recording surface drawn on as `code` for one test.
class OnSurface : public ::testing::Test {
protected:
    void Select(std::int16_t code) { t = DrawTarget{&surface, code}; }
    RecordingSurface surface{2400, 3300, ScaleUnit::User};
    DrawTarget t;
};

}  // namespace

TEST(MatchFontSize, PicksTheNearestCandidate) {
    // The printer's "A" is 10 units wide; the picture's is 2 units per point.
    FakeMeasurer printer([](double s) { return s; }, 12);
    {
        FakeMeasurer picture([](double s) { return 2 * s; });
        // Candidates 3 (6 wide) to 4.5 (9) are narrower, 5.25 (10.5) is the
        // first not narrower and the nearer: |10.5 − 10| = 0.5 < |10 − 9| = 1.
        EXPECT_DOUBLE_EQ(MatchFontSizeWith(10, &printer, &picture, 1), 5.25);
        EXPECT_DOUBLE_EQ(picture.FontSize(), 9);  // put back
        EXPECT_DOUBLE_EQ(printer.FontSize(), 12);
    }
    {
        // Exactly halfway between 4.5 (9) and 5.25 (10.5) when the printer's
        // "A" is 9.75 wide: the larger candidate wins.
        FakeMeasurer picture([](double s) { return 2 * s; });
        EXPECT_DOUBLE_EQ(MatchFontSizeWith(9.75, &printer, &picture, 1), 5.25);
    }
    {
        // Every candidate up to 39.75 narrower than the printer's "A".
        FakeMeasurer picture([](double s) { return s / 100; });
        EXPECT_DOUBLE_EQ(MatchFontSizeWith(10, &printer, &picture, 1), 40.5);
    }
    {
        // Already the first candidate more than twice as wide.
        FakeMeasurer picture([](double s) { return 10 * s; });
        EXPECT_DOUBLE_EQ(MatchFontSizeWith(10, &printer, &picture, 1), 2.25);
        EXPECT_DOUBLE_EQ(picture.FontSize(), 9);
    }
}

TEST(MatchFontSize, FailureGivesTheScaledSize) {
    FakeMeasurer picture([](double s) { return s; });
    EXPECT_DOUBLE_EQ(MatchFontSizeWith(10, nullptr, &picture, 1.5), 9.9);  // no printer installed
    EXPECT_DOUBLE_EQ(picture.FontSize(), 9);

    FakeMeasurer printer([](double s) { return s; });
    picture.failAtSize_ = 6.0;  // fails in the middle of the search
    EXPECT_DOUBLE_EQ(MatchFontSizeWith(20, &printer, &picture, 2), 26.4);
    EXPECT_DOUBLE_EQ(picture.FontSize(), 9);  // what was changed is put back
}

TEST_F(OnSurface, PrintInBoxAlignments) {
    Select(kPreviewSurface);
    surface.SetTextMetrics(1, 2);  // 9 points: 9 wide per character, 18 high
    struct Case {
        int alignment;
        float x, y;
    } cases[] = {
        {0, 100, 200}, {4, 100 + (300 - 27) / 2.0f, 200 + (100 - 18) / 2.0f}, {8, 400 - 27, 300 - 18},
        {2, 400 - 27, 200}, {6, 100, 300 - 18}, {9, 100, 200},  // outside 0..8: top left
    };
    for (const auto& c : cases) {
        surface.Forget();
        PrintInBox(t, static_cast<std::int16_t>(c.alignment), 100, 400, 200, 300, "abc");
        const auto p = Only(surface);
        EXPECT_FLOAT_EQ(p.x0, c.x) << c.alignment;
        EXPECT_FLOAT_EQ(p.y0, c.y) << c.alignment;
        EXPECT_EQ(p.text, "abc");
    }
}

TEST_F(OnSurface, AnchoredAndCenteredText) {
    Select(kPictureSurface);
    surface.SetTextMetrics(1, 2);  // "abcd" at 9 points: 36 wide
    struct Case {
        std::function<void()> draw;
        float x;
    } cases[] = {
        {[this] { PrintAnchored(t, 0, 500, 10, "abcd"); }, 500},
        {[this] { PrintAnchored(t, 1, 500, 10, "abcd"); }, 464},
        {[this] { PrintAnchored(t, 2, 500, 10, "abcd"); }, 482},
        {[this] { PrintCentered(t, 100, 201, 10, "abcd"); }, 132},  // (101 − 36) / 2 + 100 = 132.5 → 132
        {[this] { PrintCentered(t, 100, 120, 10, "abcd"); }, 92},   // wider than the span: starts left of x0
        {[this] { PrintAt(t, 7, 10, "abcd"); }, 7},
    };
    for (const auto& c : cases) {
        surface.Forget();
        c.draw();
        const auto p = Only(surface);
        EXPECT_FLOAT_EQ(p.x0, c.x);
        EXPECT_FLOAT_EQ(p.y0, 10);
    }
}

TEST_F(OnSurface, ColourVersionsLeaveTheTextColourBlack) {
    Select(kPreviewSurface);
    const std::uint32_t red = RgbColor(255, 0, 0), blue = RgbColor(0, 0, 255);
    for (auto draw : std::initializer_list<std::function<void()>>{
             [&] { PrintAtColor(t, 1, 2, "x", red); },
             [&] { PrintAnchoredColor(t, 1, 50, 2, "x", red); },
             [&] { PrintCenteredColor(t, 0, 100, 2, "x", red); },
         }) {
        surface.Forget();
        surface.SetForeColor(blue);
        draw();
        EXPECT_EQ(Only(surface).color, red);
        EXPECT_EQ(surface.ForeColor(), kBlack);
    }
    surface.SetForeColor(blue);
    PrintAt(t, 1, 2, "y");  // the plain version leaves the colour as it is
    EXPECT_EQ(surface.ForeColor(), blue);
}

TEST_F(OnSurface, BoxIsFourLinesOnThePrinterOnly) {
    using K = RecordingSurface::Kind;
    Select(kPrinterSurface);
    DrawBox(t, 10, 20, 110, 220, kBlack);
    const auto lines = surface.Drawn(K::Line);
    ASSERT_EQ(lines.size(), 4u);
    const float want[4][4] = {{10, 20, 110, 20}, {110, 20, 110, 220}, {110, 220, 10, 220}, {10, 220, 10, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].x0, want[i][0]);
        EXPECT_EQ(lines[i].y0, want[i][1]);
        EXPECT_EQ(lines[i].x1, want[i][2]);
        EXPECT_EQ(lines[i].y1, want[i][3]);
    }
    for (std::int16_t code : {kScreenSurface, kPreviewSurface, kPictureSurface}) {
        surface.Forget();
        Select(code);
        DrawBox(t, 10, 20, 110, 220, kBlack);
        EXPECT_EQ(Only(surface).kind, K::Box) << code;
    }
}

TEST_F(OnSurface, NoSurfaceDrawsNothingAndMeasuresZero) {
    Select(kPreviewSurface);
    for (std::int16_t code : {std::int16_t{5}, std::int16_t{-1}, kPrinterSurface /* no surface */}) {
        t = DrawTarget{code == kPrinterSurface ? nullptr : &surface, code};
        DrawLine(t, 0, 0, 10, 10, kBlack);
        DrawBox(t, 0, 0, 10, 10, kBlack);
        PrintAt(t, 0, 0, "x");
        PrintAtColor(t, 0, 0, "x", kBlack);
        PrintInBox(t, 4, 0, 10, 0, 10, "x");
        PrintCenteredColor(t, 0, 10, 0, "x", kBlack);
        PrintAnchored(t, 1, 0, 0, "x");
        EXPECT_EQ(MeasureTextWidth(t, "x"), 0);
        EXPECT_EQ(MeasureTextHeight(t, "x"), 0);
    }
    EXPECT_TRUE(surface.Drawn().empty());
}

TEST_F(OnSurface, MeasuresUseTheCurrentFont) {
    Select(kPreviewSurface);
    surface.SetTextMetrics(0.5, 1.5);
    surface.SetFontSize(10);
    EXPECT_DOUBLE_EQ(MeasureTextWidth(t, "ab"), 10);
    EXPECT_DOUBLE_EQ(MeasureTextHeight(t, "ab"), 15);
}

// Where a text kept inside a box stands: as PrintAnchored or PrintCentered
// put it where it fits, moved in where it stands out, made smaller down to
// the least size, then wrapped (between words, or between letters of a text
// without blanks), and cut short or left whole where even that does not
// fit. (Every letter 1 unit per point wide, 2 per point high; 10 points.)
TEST_F(OnSurface, PlacedTextFitsItsBoxByTheOneRule) {
    Select(kPrinterSurface);
    surface.SetTextMetrics(1, 2);
    surface.SetFontSize(10);
    const TextBox page{0, 0, 1000, 1000};
    const struct Case {
        const char* name;
        std::function<TextPlace()> place;
        std::vector<std::string> lines;
        double size;
        std::vector<double> left;
        double top;
        bool fits;
    } cases[] = {
        {"as it stands", [&] { return PlaceAnchored(t, 0, 100, 50, "abcd", page); }, {"abcd"}, 10, {100}, 50, true},
        {"right-aligned", [&] { return PlaceAnchored(t, 1, 100, 50, "abcd", page); }, {"abcd"}, 10, {60}, 50, true},
        {"centred as PrintCentered", [&] { return PlaceCentered(t, 100, 201, 50, "abcd", page); }, {"abcd"}, 10, {130}, 50, true},
        {"moved in at the right", [&] { return PlaceAnchored(t, 0, 980, 50, "abcd", page); }, {"abcd"}, 10, {960}, 50, true},
        {"moved in at the bottom", [&] { return PlaceAnchored(t, 0, 0, 990, "abcd", page); }, {"abcd"}, 10, {0}, 980, true},
        {"smaller, around its middle height",
         [&] { return PlaceAnchored(t, 0, 0, 10, "abcd", TextBox{0, 0, 30, 100}); }, {"abcd"}, 7.5, {0}, 12.5, true},
        {"two lines between words",
         [&] { return PlaceAnchored(t, 0, 0, 0, "ab cd ef gh", TextFit{TextBox{0, 0, 60, 100}, 8, 2}); },
         {"ab cd", "ef gh"}, 10, {0, 0}, 0, true},
        {"two lines between letters",
         [&] { return PlaceCentered(t, 0, 40, 0, "한국소재시험", TextFit{TextBox{0, 0, 40, 100}, 8, 2}); },
         {"한국소", "재시험"}, 10, {5, 5}, 0, true},
        {"cut short in the least size",
         [&] { return PlaceAnchored(t, 0, 0, 0, "abcdefgh", TextFit{TextBox{0, 0, 40, 100}, 6}); }, {"abcde…"}, 6, {0}, 4, false},
        {"whole in the least size",
         [&] { return PlaceAnchored(t, 0, 0, 0, "abcdefgh", TextFit{TextBox{10, 0, 40, 100}, 6, 1, false}); },
         {"abcdefgh"}, 6, {10}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextPlace p = c.place();
        EXPECT_EQ(p.lines, c.lines);
        EXPECT_DOUBLE_EQ(p.fontSize, c.size);
        EXPECT_EQ(p.left, c.left);
        EXPECT_DOUBLE_EQ(p.top, c.top);
        EXPECT_EQ(p.fits, c.fits);
        EXPECT_DOUBLE_EQ(surface.FontSize(), 10);  // nothing drawn, the size as it was
        EXPECT_TRUE(surface.Drawn().empty());
    }

    // Printed: each line under the one before, in the placed size and the
    // colour; the size and the black text colour afterwards.
    const TextPlace two = PlaceAnchored(t, 0, 0, 0, "ab cd ef gh", TextFit{TextBox{0, 0, 60, 100}, 8, 2});
    PrintPlaced(t, two, RgbColor(255, 0, 0));
    const auto texts = surface.Drawn(RecordingSurface::Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "ef gh");
    EXPECT_EQ(texts[1].y0, 20);
    EXPECT_EQ(texts[1].color, RgbColor(255, 0, 0));
    EXPECT_EQ(surface.ForeColor(), kBlack);
    EXPECT_DOUBLE_EQ(surface.FontSize(), 10);
}

TEST_F(OnSurface, AWordBreaksAfterAHyphenOnlyWhereNoDigitFollows) {
    Select(kPrinterSurface);
    surface.SetTextMetrics(1, 2);
    surface.SetFontSize(10);  // a letter 10 wide
    const struct {
        const char* text;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab PO-2024-0001-REV", 140, {"ab", "PO-2024-0001-", "REV"}},
        {"ab PO-2024-0001-REV", 200, {"ab PO-2024-0001-REV"}},
        {"ab x-y/z_w", 60, {"ab x-", "y/z_w"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WrapToWidth(t, c.text, c.width), c.lines);
    }
}
