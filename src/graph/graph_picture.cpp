#include "graph/graph_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data_file.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/save_path.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "graph/axis_labels.h"
#include "graph/drawing.h"
#include "graph/graph_setup.h"
#include "graph/grid.h"
#include "graph/ticks.h"

namespace qirel {

namespace {

// The path (and the system's reason) follows the text.
constexpr LanguageText kNotWritten{"그래프 파일을 저장할 수 없습니다: ", "Cannot save the graph picture: "};
constexpr LanguageMessage kSaveQuestion{{"그래프를 저장 하겠습니까?     ", "Do you want to SAVE this graph?"},
                                        {"확인창", "FILE SAVE"}};

bool EndsInBmp(const std::string& path) { return LowerTail(path, 4) == ".bmp"; }

// The system's reason (full disk, no permission) follows the path when the
// file itself could not be written.
std::string NotWrittenText(const std::string& path) {
    const std::string why = LastFileError(Utf8Path(path));
    return std::string(kNotWritten.In(tSettings().Language)) + path +
           (why.empty() ? std::string() : " (" + why + ")");
}

}  // namespace

std::string GraphPicturePath(const std::string& dataFile) { return WithExtension(dataFile, ".bmp"); }

bool WriteGraphPicture(const std::string& path, const std::string& dataFile, GraphPictureHost& host) {
    bool written = false;
    if (EndsInBmp(path) && path != dataFile) {
        try {
            written = host.SaveGraphPicture(path);
        } catch (...) {
            written = false;
        }
    }
    if (!written) {
        const std::string text = NotWrittenText(path);
        host.ShowStatusMessage(text);
        WriteHistory(text);
    }
    return written;
}

void SaveGraphPictureAsked(Prompts& prompts, GraphPictureHost& host, const std::filesystem::path& programFolder) {
    const bool yes =
        prompts.Ask(kSaveQuestion.text.In(tSettings().Language), kSaveQuestion.title.In(tSettings().Language));
    if (!yes) return;
    if (nSampleCount() > 0) {
        WriteGraphPicture(GraphPicturePath(aSampleFile(0)), aSampleFile(0), host);
    } else {
        const std::u8string name = (programFolder / "Sample.bmp").u8string();
        WriteGraphPicture(std::string(name.begin(), name.end()), {}, host);
    }
}

bool AutoSaveGraphPicture(GraphPictureHost& host) {
    if (tSettings().Print.SaveGraphBmp == 0) return true;
    return WriteGraphPicture(GraphPicturePath(sDataFile()), sDataFile(), host);
}

// ---------------------------------------------------------------------------
// The frame

namespace {

// The page surface's font at `points` (matched to the printer's letters on
// the page pictures).
void PageFont(const DrawTarget& t, double points) {
    OutputSurface* s = t.Surface();
    if (!s) return;
    s->SetFontSize(MatchFontSize(t, points));
}

// The texts of a graph box are made no smaller than this to fit their room
// (points): they move instead.
constexpr double kLeastGraphTextPoints = 6;
// The room a title keeps from the texts beside it, in page units (the texts
// keep kLineClear from the lines round their area).
constexpr double kTitleGap = 20;

// The height of a text in the surface's font size `size`.
double HeightAt(const DrawTarget& t, double size, std::string_view text) {
    OutputSurface* s = t.Surface();
    if (!s) return 0;
    const double before = s->FontSize();
    s->SetFontSize(size);
    const double h = s->TextHeight(text);
    s->SetFontSize(before);
    return h;
}

// The height of a line of the box's texts and the top of its first Y tick
// text (in the surface's current font).
struct BoxRows {
    std::int32_t th = 0;
    std::int32_t y0 = 0;
};
BoxRows RowsOf(const DrawTarget& t) {
    const std::int32_t th = RoundHalfEven32(MeasureTextHeight(t, "1"));
    return {th, RoundHalfEven32(t.plot.top - th / 2.0)};
}

void BoxAxisTexts(const DrawTarget& t, const TickLabelState& labels, std::int32_t nY, std::int32_t nX,
                  const TextBox& area, std::span<const TextBox> keepClear) {
    if (!IsDrawableLineCount(nY) || !IsDrawableLineCount(nX)) return;
    const GraphSetup& g = CurrentGraph();
    const PlotArea& plot = t.plot;
    const BoxRows rows = RowsOf(t);
    const std::int32_t th = rows.th, y0 = rows.y0;
    const std::int32_t x0 = plot.left + 6;
    const double w = plot.Width(), h = plot.Height();
    const std::int32_t x1 = RoundHalfEven32(x0 + w);
    const std::int32_t y1 = RoundHalfEven32(y0 + h);
    const double plotLeft = std::min(plot.left, plot.right), plotRight = std::max(plot.left, plot.right);
    const double plotTop = std::min(plot.top, plot.bottom), plotBottom = std::max(plot.top, plot.bottom);
    const bool second = g.YAxisShown[1] == -1;
    const double least = MatchFontSize(t, kLeastGraphTextPoints);
    const std::string xTitle = GetAxisCaption(g.XQuantity, 0);

    // Below the box the X tick texts, and under them the X title. Where
    // that leaves the title less than its height in the least size, the
    // tick texts move up towards the box to give it the room.
    std::int32_t tickTop = y1 + th;
    const double tickHeight = MeasureTextHeight(t, "1");
    const double titleLeast = HeightAt(t, least, xTitle);
    const bool raised = area.bottom - (tickTop + tickHeight) < titleLeast;
    if (raised)
        tickTop = std::max(RoundHalfEven32(plotBottom) + 2,
                           static_cast<std::int32_t>(std::floor(area.bottom - titleLeast - tickHeight)));

    // The tick texts of the first Y axis stand left of the box, those of the
    // second right of it (down to the X tick texts where those moved up),
    // the X tick texts below it; they are never cut short.
    const double sideBottom = raised ? tickTop : area.bottom;
    const TextBox leftSide{area.left, area.top, plotLeft, sideBottom};
    const TextBox rightSide{plotRight, area.top, area.right, sideBottom};
    const TextBox below{area.left, plotBottom, area.right, area.bottom};
    // Where neighbouring texts would touch, only every second line (or
    // third, …) gets its text, by where the drawing puts each.
    std::vector<TextPlace> placed;
    std::vector<LabelExtent> extents;
    auto printLabelled = [&](double gap, std::uint32_t color) {
        const std::vector<bool> labelled = LabelledLines(extents, gap);
        for (std::size_t i = 0; i < placed.size(); ++i)
            if (labelled[i] && ClearOf(placed[i].box, keepClear)) PrintPlaced(t, placed[i], color);
    };
    for (int a = 0; a < 2; ++a) {
        if (g.YAxisShown[static_cast<std::size_t>(a)] != -1) continue;
        const TextFit fit{a == 0 ? leftSide : rightSide, least, 1, false};
        placed.clear();
        extents.clear();
        for (std::int32_t i = 0; i <= nY; ++i) {
            const std::string& text = labels.y[static_cast<std::size_t>(20 * a + i)];
            const std::int32_t y = RoundHalfEven32(y1 - h * i / nY);
            placed.push_back(a == 0 ? PlaceAnchored(t, 1, x0 - 30, y, text, fit) : PlaceAnchored(t, 0, x1 + 30, y, text, fit));
            extents.push_back({placed.back().box.top, placed.back().box.bottom});
        }
        printLabelled(0, GetCurveColor(0, g.YQuantity[static_cast<std::size_t>(a)]));
    }
    placed.clear();
    extents.clear();
    const TextFit tickFit{below, least, 1, false};
    for (std::int32_t i = 0; i <= nX; ++i) {
        placed.push_back(
            PlaceAnchored(t, 2, RoundHalfEven32(x0 + w * i / nX), tickTop, labels.x[static_cast<std::size_t>(i)], tickFit));
        extents.push_back({placed.back().box.left, placed.back().box.right});
    }
    const std::uint32_t xColor = GetCurveColor(0, g.XQuantity);
    printLabelled(MeasureTextWidth(t, " "), xColor);
    double tickBottom = tickTop + tickHeight;
    for (const TextPlace& p : placed) tickBottom = std::max(tickBottom, p.box.bottom);

    // The X title under the tick texts and within the box's width: from 100
    // short of its right end, or ending there when it is longer; centred
    // when the second Y axis has its title at the right.
    const TextFit xTitleFit{TextBox{plotLeft, std::min(tickBottom, area.bottom), plotRight, area.bottom}, least};
    const std::int32_t titleTop = std::max(RoundHalfEven32(y1 + 2.2 * th), static_cast<std::int32_t>(std::ceil(tickBottom)));
    if (!second) PrintAnchoredInside(t, 0, x1 - 100, titleTop, xTitle, xTitleFit, xColor);
    else PrintCenteredInside(t, x0, x1, titleTop, xTitle, xTitleFit, xColor);

    // The Y titles above the box, side by side: the first from its left
    // end, the second ending at its right end, or where a text to be kept
    // clear of (the sample's label in a cell's corner) begins. Where the
    // two do not fit side by side they share the room by their widths.
    const double rowTop = y0 - th;
    double rowRight = second ? x1 : plotRight;
    for (const TextBox& k : keepClear)
        if (k.top < plotTop && k.bottom > rowTop && k.right > x0) rowRight = std::min(rowRight, k.left - kTitleGap);
    const std::string y1Title = GetAxisCaption(g.YQuantity[0], 0);
    const std::uint32_t y1Color = GetCurveColor(0, g.YQuantity[0]);
    if (!second) {
        PrintAnchoredInside(t, 0, x0, y0 - th, y1Title, TextFit{TextBox{plotLeft, area.top, rowRight, plotTop}, least},
                            y1Color);
        return;
    }
    const std::string y2Title = GetAxisCaption(g.YQuantity[1], 0);
    const double w1 = MeasureTextWidth(t, y1Title), w2 = MeasureTextWidth(t, y2Title);
    const double room = rowRight - x0;
    double split = rowRight - w2 - kTitleGap / 2;  // between the two titles
    if (w1 + kTitleGap + w2 > room && w1 + w2 > 0) split = x0 + (room - kTitleGap) * w1 / (w1 + w2) + kTitleGap / 2;
    PrintAnchoredInside(t, 0, x0, y0 - th, y1Title,
                        TextFit{TextBox{plotLeft, area.top, split - kTitleGap / 2, plotTop}, least}, y1Color);
    PrintAnchoredInside(t, 1, RoundHalfEven32(rowRight), y0 - th, y2Title,
                        TextFit{TextBox{split + kTitleGap / 2, area.top, rowRight, plotTop}, least},
                        GetCurveColor(0, g.YQuantity[1]));
}

void BoxGrid(const DrawTarget& t, std::int32_t nY, std::int32_t nX) {
    if (tSettings().View.NoGrid == 1 || !IsDrawableLineCount(nY) || !IsDrawableLineCount(nX)) return;
    OutputSurface* s = t.Surface();
    if (!s) return;
    const GraphSetup& g = CurrentGraph();
    const PlotArea& plot = t.plot;
    const bool printer = t.IsPrinter();
    const double w = plot.Width(), h = plot.Height();
    auto across = [&](std::int32_t y) { DrawLine(t, plot.left, y, plot.right, y, kBlack); };
    auto down = [&](std::int32_t x) { DrawLine(t, x, plot.top, x, plot.bottom, kBlack); };

    // Parts of a division: those of the inserted lines where they are drawn.
    // An inserted line on a major line's place is left to the major line,
    // which is drawn there from the same place.
    const std::int32_t partsY = g.InsertLinesX != 0 && IsInsertLineCount(g.InsertLinesX) ? g.InsertLinesX + 1 : 1;
    const std::int32_t partsX = g.InsertLinesY != 0 && IsInsertLineCount(g.InsertLinesY) ? g.InsertLinesY + 1 : 1;
    if (printer) s->SetLineWidth(1);
    s->SetLineStyle(g.InsertLineStyle);
    for (std::int32_t i = 1; i < nY * partsY; ++i)
        if (i % partsY != 0) across(GridLineAt(plot.bottom, -h, i, nY * partsY));
    for (std::int32_t i = 1; i < nX * partsX; ++i)
        if (i % partsX != 0) down(GridLineAt(plot.right, -w, i, nX * partsX));
    s->SetLineStyle(kSolid);
    if (printer) s->SetLineWidth(2);
    for (std::int32_t i = 1; i < nY; ++i) across(GridLineAt(plot.bottom, -h, i * partsY, nY * partsY));
    for (std::int32_t i = 1; i < nX; ++i) down(GridLineAt(plot.right, -w, i * partsX, nX * partsX));

    const AxisSpan x = XSpan(), y = YSpan(0);
    if (printer) s->SetLineWidth(3);
    if (x.min < 0 && x.max > 0) DrawPageSegment(t, 0, 0, y.min, 0, y.max, kBlack);
    if (y.min < 0 && y.max > 0) DrawPageSegment(t, 0, x.min, 0, x.max, 0, kBlack);
    if (printer) s->SetLineWidth(2);
}

}  // namespace

void DrawGraphBox(const DrawTarget& page, const TickLabelState& labels) {
    TextBox area{0, 0, 0, 0};
    if (const OutputSurface* s = page.Surface())
        area = {s->ScaleLeft(), s->ScaleTop(), s->ScaleLeft() + s->ScaleWidth(), s->ScaleTop() + s->ScaleHeight()};
    DrawGraphBox(page, labels, area);
}

GraphBoxTitles GraphBoxTitleRow(const DrawTarget& page) {
    const double top = page.plot.top;
    GraphBoxTitles row{top, top, static_cast<double>(page.plot.left)};
    OutputSurface* s = page.Surface();
    if (!s) return row;
    const double size = s->FontSize();
    PageFont(page, 8);
    const BoxRows rows = RowsOf(page);
    const GraphSetup& g = CurrentGraph();
    row.top = rows.y0 - rows.th;
    row.bottom = rows.y0;
    row.right = page.plot.left + 6 + MeasureTextWidth(page, GetAxisCaption(g.YQuantity[0], 0)) + kTitleGap;
    if (g.YAxisShown[1] == -1) row.right += MeasureTextWidth(page, GetAxisCaption(g.YQuantity[1], 0)) + kTitleGap;
    s->SetFontSize(size);
    return row;
}

void DrawGraphBox(const DrawTarget& page, const TickLabelState& labels, const TextBox& area,
                  std::span<const TextBox> keepClear) {
    const PlotArea& box = page.plot;
    DrawBox(page, box.left, box.top, box.right, box.bottom, kBlack);
    PageFont(page, 8);
    const GraphSetup& g = CurrentGraph();
    // The texts keep clear of the lines round the area too.
    const TextBox inside{area.left + kLineClear, area.top + kLineClear, area.right - kLineClear, area.bottom - kLineClear};
    // A step that fails leaves its texts or lines out; the next one follows.
    SkipFailure([&] { BoxAxisTexts(page, labels, g.YLines, g.XLines, inside, keepClear); });
    SkipFailure([&] { BoxGrid(page, g.YLines, g.XLines); });
    DrawSectionLines(page, 0);
    PageFont(page, 9);
}

}  // namespace qirel
