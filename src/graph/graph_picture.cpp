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

void AutoSaveGraphPicture(GraphPictureHost& host) {
    if (tSettings().Print.SaveGraphBmp == 0) return;
    WriteGraphPicture(GraphPicturePath(sDataFile()), sDataFile(), host);
}

// ---------------------------------------------------------------------------
// The frame

namespace {

// The font of the page surface in points (matched to the printer's letters
// on the page pictures).
void PageFont(const DrawTarget& t, double points) {
    OutputSurface* s = t.Surface();
    if (!s) return;
    s->SetFontSize(t.IsPrinter() ? points : MatchFontSize(t, points));
}

// Where a text of `size` that PrintAnchoredInside anchors at `anchor` (a
// `share` of it before the anchor) stands between `low` and `high`: moved in
// where it stands out.
LabelExtent PlacedLabelExtent(double anchor, double share, double size, double low, double high) {
    const double from = std::clamp(anchor - share * size, low, std::max(low, high - size));
    return {from, from + size};
}

void BoxAxisTexts(const DrawTarget& t, const TickLabelState& labels, std::int32_t nY, std::int32_t nX,
                  const TextBox& area) {
    if (!IsDrawableLineCount(nY) || !IsDrawableLineCount(nX)) return;
    const GraphSetup& g = CurrentGraph();
    const PlotArea& plot = t.plot;
    const std::int32_t th = RoundHalfEven32(MeasureTextHeight(t, "1"));
    const std::int32_t x0 = plot.left + 6;
    const std::int32_t y0 = RoundHalfEven32(plot.top - th / 2.0);
    const double w = plot.Width(), h = plot.Height();
    const std::int32_t x1 = RoundHalfEven32(x0 + w);
    const std::int32_t y1 = RoundHalfEven32(y0 + h);
    const double plotLeft = std::min(plot.left, plot.right), plotRight = std::max(plot.left, plot.right);
    const double plotTop = std::min(plot.top, plot.bottom), plotBottom = std::max(plot.top, plot.bottom);
    const bool second = g.YAxisShown[1] == -1;
    // The tick texts of the first Y axis stand left of the box, those of the
    // second right of it, the X tick texts below it.
    const TextBox leftSide{area.left, area.top, plotLeft, area.bottom};
    const TextBox rightSide{plotRight, area.top, area.right, area.bottom};
    const TextBox below{area.left, plotBottom, area.right, area.bottom};
    // Where neighbouring texts would touch, only every second line (or
    // third, …) gets its text, measured in this surface's font.
    std::vector<LabelExtent> extents;
    for (int a = 0; a < 2; ++a) {
        if (g.YAxisShown[static_cast<std::size_t>(a)] != -1) continue;
        const std::uint32_t color = GetCurveColor(0, g.YQuantity[static_cast<std::size_t>(a)]);
        const TextBox& side = a == 0 ? leftSide : rightSide;
        extents.clear();
        for (std::int32_t i = 0; i <= nY; ++i) {
            const std::string& text = labels.y[static_cast<std::size_t>(20 * a + i)];
            extents.push_back(PlacedLabelExtent(RoundHalfEven32(y1 - h * i / nY), 0, MeasureTextHeight(t, text),
                                                side.top, side.bottom));
        }
        const std::vector<bool> labelled = LabelledLines(extents, 0);
        for (std::int32_t i = 0; i <= nY; ++i) {
            if (!labelled[static_cast<std::size_t>(i)]) continue;
            const std::string& text = labels.y[static_cast<std::size_t>(20 * a + i)];
            const std::int32_t y = RoundHalfEven32(y1 - h * i / nY);
            if (a == 0) PrintAnchoredInside(t, 1, x0 - 30, y, text, leftSide, color);
            else PrintAnchoredInside(t, 0, x1 + 30, y, text, rightSide, color);
        }
    }
    const std::uint32_t xColor = GetCurveColor(0, g.XQuantity);
    extents.clear();
    for (std::int32_t i = 0; i <= nX; ++i)
        extents.push_back(PlacedLabelExtent(RoundHalfEven32(x0 + w * i / nX), 0.5,
                                            MeasureTextWidth(t, labels.x[static_cast<std::size_t>(i)]), below.left,
                                            below.right));
    const std::vector<bool> xLabelled = LabelledLines(extents, MeasureTextWidth(t, " "));
    for (std::int32_t i = 0; i <= nX; ++i)
        if (xLabelled[static_cast<std::size_t>(i)])
            PrintAnchoredInside(t, 2, RoundHalfEven32(x0 + w * i / nX), y1 + th, labels.x[static_cast<std::size_t>(i)],
                                below, xColor);

    // The X title under the box, below the tick texts and within the box's
    // width: from 100 short of its right end, or ending there when it is
    // longer; centred when the second Y axis has its title at the right.
    const TextBox xTitle{plotLeft, std::min<double>(y1 + 2 * th, area.bottom), plotRight, area.bottom};
    const std::int32_t titleTop = RoundHalfEven32(y1 + 2.2 * th);
    if (!second) PrintAnchoredInside(t, 0, x1 - 100, titleTop, GetAxisCaption(g.XQuantity, 0), xTitle, xColor);
    else PrintCenteredInside(t, x0, x1, titleTop, GetAxisCaption(g.XQuantity, 0), xTitle, xColor);
    // The Y titles above the box: the first from its left end, the second
    // ending at its right end, each in its half when both are shown.
    const double middle = (plotLeft + plotRight) / 2;
    const TextBox yTitle{plotLeft, area.top, second ? middle : plotRight, plotTop};
    PrintAnchoredInside(t, 0, x0, y0 - th, GetAxisCaption(g.YQuantity[0], 0), yTitle,
                        GetCurveColor(0, g.YQuantity[0]));
    if (second)
        PrintAnchoredInside(t, 1, x1, y0 - th, GetAxisCaption(g.YQuantity[1], 0),
                            TextBox{middle, area.top, static_cast<double>(x1), plotTop}, GetCurveColor(0, g.YQuantity[1]));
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

void DrawGraphBox(const DrawTarget& page, const TickLabelState& labels, const TextBox& area) {
    const PlotArea& box = page.plot;
    DrawBox(page, box.left, box.top, box.right, box.bottom, kBlack);
    PageFont(page, 8);
    const GraphSetup& g = CurrentGraph();
    // A step that fails leaves its texts or lines out; the next one follows.
    SkipFailure([&] { BoxAxisTexts(page, labels, g.YLines, g.XLines, area); });
    SkipFailure([&] { BoxGrid(page, g.YLines, g.XLines); });
    DrawSectionLines(page, 0);
    PageFont(page, 9);
}

}  // namespace qirel
