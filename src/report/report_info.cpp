// The test information block of page 1.
#include <algorithm>
#include <cmath>

#include "core/language.h"
#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "graph/drawing.h"
#include "graph/graph_setup.h"
#include "graph/output_surface.h"
#include "report/report_parts.h"

namespace qirel {

namespace {

constexpr std::int32_t kRow = 70;
// The room of a title or a value from its column's left rule (the left
// edge of its text) and from its right rule.
constexpr std::int32_t kTextInset = 30;
constexpr std::int32_t kTextEndRoom = 15;
// The block's size and the least a text on paper may have; a title or a
// value wraps into this many lines before it is made smaller.
constexpr double kBlockPoints = 8;
constexpr double kLeastPoints = 6;
constexpr int kCellLines = 3;
constexpr double kRemarkPointStep = 0.25;
// The remark area: four rows.
constexpr int kRemarkRows = 4;

// Nothing in a language other than Korean and English.
std::string Pick(const LanguageText& text) { return std::string(text.Exactly(tSettings().Language).value_or("")); }

std::string ShapeName(int shape) {
    switch (shape) {
        case 0: return Pick({"사각형", "Square"});
        case 1: return Pick({"봉형", "Rod"});
        case 2: return Pick({"파이프형", "Pipe"});
        case 3: return Pick({"이형(기타)", "Etc."});
        default: return "";
    }
}

TextBox Cell(double l, double t, double r, double b) { return {l, t, r, b}; }

// The block's font: 8 points for as long as it lives, the size before
// afterwards.
class BlockFont {
public:
    explicit BlockFont(const ReportCanvas& c) : s_(c.target.Surface()) {
        if (!s_) return;
        SkipFailure([&] {
            before_ = s_->FontSize();
            ReportFont(c, kBlockPoints);
        });
    }
    ~BlockFont() {
        if (s_) SkipFailure([&] { s_->SetFontSize(before_); });
    }
    BlockFont(const BlockFont&) = delete;
    BlockFont& operator=(const BlockFont&) = delete;

private:
    OutputSurface* s_ = nullptr;
    double before_ = 0;
};

// A text of a cell, its block centred on `middle` in height: from `x`
// (anchor 0), ending at `x` (1) or centred on `x` (2), inside `room`;
// where it does not fit on one line, wrapped (between words, a word wider
// than the room across lines) before it is made smaller, to `least`.
TextPlace CellText(const ReportCanvas& c, std::int16_t anchor, double x, double middle, const std::string& text,
                   const TextBox& room, double least) {
    if (text.empty()) return {};
    const double h = MeasureTextHeight(c.target, text);
    return PlaceAnchored(c.target, anchor, x, middle - h / 2, text, TextFit{room, least, kCellLines, false});
}

// The cells of one data row (or of the geometry box beside it): what each
// prints, where, in which room.
struct CellSpec {
    std::int16_t anchor = 0;
    double x = 0;
    double left = 0, right = 0;  // the room across
    std::string text;
};

// The geometry box's cells of row `r`: label, value, unit, or the shape's name.
std::vector<CellSpec> GeometryCells(const DataInfoRecord& info, int r, const std::array<std::int32_t, 7>& x) {
    const GraphSetup& g = CurrentGraph();
    const std::string lengthUnit = UnitNameAt(aLengthUnitName(), tSettings().Units.Length);
    const std::string areaUnit = UnitNameAt(aAreaUnitName(), tSettings().Units.Area);
    auto length = [&](double v) { return FormatNumber(v, GraphDecimalsFormat(g, 1)); };
    const double x4 = x[4], x5 = x[5], x6 = x[6];
    std::vector<CellSpec> cells;
    auto row = [&](const std::string& label, const std::string& value, const std::string& unit) {
        cells.push_back({0, x4 + kTextInset, x4 + kTextInset, x5 - kLineClear, label});
        if (value.empty()) return;
        cells.push_back({1, x5 + 190, x5 + kLineClear, x5 + 205, value});
        cells.push_back({0, x5 + 220, x5 + 210, x6 - kLineClear, unit});
    };
    switch (r) {
        case 0:
            cells.push_back({0, x4 + kTextInset, x4 + kTextInset, x5 - kLineClear, Pick({"시료모양", "Sample"})});
            cells.push_back({2, (x5 + x6) / 2, x5 + kLineClear, x6 - kLineClear, ShapeName(info.Shape)});
            break;
        case 1:
            if (info.Shape == 0) row(Pick({"사각 폭", "Width"}), length(info.Width), lengthUnit);
            else if (info.Shape == 1 || info.Shape == 2) row(Pick({"외경지름", "Diameter"}), length(info.Diameter), lengthUnit);
            break;
        case 2:
            if (info.Shape == 0) row(Pick({"사각두께", "Thick"}), length(info.Thickness), lengthUnit);
            else if (info.Shape == 2) row(Pick({"외경두께", "Dia.Thick"}), length(info.Wall), lengthUnit);
            break;
        case 3: row(Pick({"단면적", "Section"}), FormatSectionArea(info.Area), areaUnit); break;
        case 4: row(Pick({"시료길이", "Length"}), length(info.GaugeLength), lengthUnit); break;
        default: break;
    }
    return cells;
}

// Every cell of data row `i`: the titles and values of both halves, and the
// geometry box's row beside them.
std::vector<CellSpec> RowCells(const DataInfoRecord& info, const TestInfoLayout& l, int i) {
    const auto& x = l.x;
    const int R = l.counts.data;
    std::vector<CellSpec> cells;
    auto title = [&](int k) { return info.Title[static_cast<std::size_t>(k)].clean(); };
    auto value = [&](int k) { return info.Value[static_cast<std::size_t>(k)].clean(); };
    cells.push_back({0, double(x[0] + kTextInset), double(x[0] + kTextInset), double(x[1] - kTextEndRoom), title(i)});
    cells.push_back({0, double(x[1] + kTextInset), double(x[1] + kTextInset), double(x[2] - kTextEndRoom), value(i)});
    if (R + i < kInfoValues) {
        cells.push_back({0, double(x[2] + kTextInset), double(x[2] + kTextInset), double(x[3] - kTextEndRoom), title(R + i)});
        cells.push_back({0, double(x[3] + kTextInset), double(x[3] + kTextInset), double(x[4] - kTextEndRoom), value(R + i)});
    }
    if (tSettings().Print.SampleInfoApart == 1 && i < 5) {
        const std::vector<CellSpec> geometry = GeometryCells(info, i, x);
        cells.insert(cells.end(), geometry.begin(), geometry.end());
    }
    return cells;
}

}  // namespace

TestInfoRows CountTestInfoRows(const DataInfoRecord& info) {
    TestInfoRows rows;
    rows.remark = info.Remark.clean().empty() ? 0 : kRemarkRows;
    if (tSettings().Print.SampleInfoApart == 1) {
        rows.data = 5;
    } else {
        int filled = 0;
        for (int i = 0; i <= 8; ++i) filled += info.Title[static_cast<std::size_t>(i)].clean().empty() ? 0 : 1;
        rows.data = (1 + filled) / 2;
    }
    return rows;
}

std::vector<std::string> RemarkLines(const std::string& cleanedRemark) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < cleanedRemark.size(); ++i) {
        const char ch = cleanedRemark[i];
        if (ch != '\r' && ch != '\n') {
            line += ch;
            continue;
        }
        // CR LF is one line end.
        if (ch == '\r' && i + 1 < cleanedRemark.size() && cleanedRemark[i + 1] == '\n') ++i;
        lines.push_back(TrimBlanks(ReplaceNulWithSpace(line)));
        line.clear();
    }
    lines.push_back(TrimBlanks(ReplaceNulWithSpace(line)));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TestInfoLayout LayOutTestInfo(const ReportCanvas& c, const DataInfoRecord& info, std::int32_t left, std::int32_t y,
                              std::int32_t right) {
    TestInfoLayout l;
    l.counts = CountTestInfoRows(info);
    const int R = l.counts.data;
    const bool apart = tSettings().Print.SampleInfoApart == 1;
    const BlockFont font(c);
    auto title = [&](int k) { return info.Title[static_cast<std::size_t>(k)].clean(); };
    auto value = [&](int k) { return info.Value[static_cast<std::size_t>(k)].clean(); };

    const std::int32_t x2 = apart ? left + 770 : RoundHalfEven32(left + (right - left) / 2.0);
    const std::int32_t x4 = apart ? left + 1540 : right;
    // Each half holds a title column and a value column: the title column
    // as wide as the widest of its titles needs (the remark's title counts
    // in the left half) where its widest value keeps the room it needs
    // beside it; otherwise the titles give room back, down to their share of
    // the half by what both need.
    auto titleColumn = [&](int from, int to, bool remarkTitle, double half) {
        double titles = 0, values = 0;
        SkipFailure([&] {
            for (int k = from; k < to; ++k) {
                titles = std::max(titles, MeasureTextWidth(c.target, title(k)));
                values = std::max(values, MeasureTextWidth(c.target, value(k)));
            }
            if (remarkTitle) titles = std::max(titles, MeasureTextWidth(c.target, title(10)));
        });
        const double titleNeed = RoundHalfEven32(titles) + 2 * kTextInset;
        const double valueNeed = values + kTextInset + kTextEndRoom;
        double width = titleNeed;
        if (titleNeed + valueNeed > half)
            width = std::min(titleNeed, std::max(half - valueNeed, half * titleNeed / (titleNeed + valueNeed)));
        return static_cast<std::int32_t>(std::floor(width));
    };
    const std::int32_t leftTitles = titleColumn(0, R, l.counts.remark > 0, x2 - left);
    const std::int32_t rightTitles = titleColumn(R, std::min(2 * R, kInfoValues), false, x4 - x2);
    l.x = {left, left + leftTitles, x2, x2 + rightTitles, x4, apart ? x4 + 220 : right, right};

    // Each row as high as its texts need, 70 at the least.
    double least = 0, line = 0;
    SkipFailure([&] {
        least = MatchFontSize(c.target, kLeastPoints);
        line = MeasureTextHeight(c.target, "0");
    });
    const double tall = kCellLines * line * 1.5 + 2 * kLineClear;
    l.rows.push_back(y);
    for (int i = 0; i < R; ++i) {
        double need = kRow;
        SkipFailure([&] {
            for (const CellSpec& cell : RowCells(info, l, i)) {
                const TextPlace p = CellText(c, cell.anchor, cell.x, y + tall / 2, cell.text,
                                             Cell(cell.left, y + kLineClear, cell.right, y + tall - kLineClear), least);
                if (!p.lines.empty()) need = std::max(need, p.box.Height() + 2 * kLineClear);
            }
        });
        l.rows.push_back(l.rows.back() + static_cast<std::int32_t>(std::ceil(need)));
    }
    l.remarkTop = l.rows.back();
    l.bottom = l.remarkTop + l.counts.remark * kRow;
    return l;
}

std::int32_t DrawTestInfo(const ReportCanvas& c, const DataInfoRecord& info, std::int32_t left, std::int32_t y, std::int32_t right,
                          const TestInfoLayout* layout) {
    // On the printer the first failing step ends the block; on the pictures
    // a failing step is left out.
    const bool stopAtFailure = c.target.IsPrinter();
    bool stopped = false;
    auto step = [&](auto&& f) {
        if (stopped) return;
        try {
            f();
        } catch (...) {
            stopped = stopAtFailure;
        }
    };
    TestInfoLayout l;
    l.counts = CountTestInfoRows(info);
    l.bottom = y + (l.counts.data + l.counts.remark) * kRow;
    if (layout) l = *layout;
    else step([&] { l = LayOutTestInfo(c, info, left, y, right); });
    if (l.rows.empty()) return l.bottom;
    const BlockFont font(c);
    const auto& x = l.x;
    const std::int32_t dataBottom = l.remarkTop, bottom = l.bottom;

    step([&] {
        DrawLine(c.target, x[1], y, x[1], bottom, kBlack);
        for (std::size_t k = 2; k <= 5; ++k) DrawLine(c.target, x[k], y, x[k], dataBottom, kBlack);
        for (std::int32_t row : l.rows) DrawLine(c.target, left, row, right, row, kBlack);
        DrawLine(c.target, left, bottom, right, bottom, kBlack);
    });

    double least = 0;
    step([&] { least = MatchFontSize(c.target, kLeastPoints); });
    step([&] {
        for (int i = 0; i < l.counts.data; ++i) {
            const double top = l.rows[static_cast<std::size_t>(i)], end = l.rows[static_cast<std::size_t>(i) + 1];
            for (const CellSpec& cell : RowCells(info, l, i))
                PrintPlaced(c.target, CellText(c, cell.anchor, cell.x, (top + end) / 2, cell.text,
                                               Cell(cell.left, top + kLineClear, cell.right, end - kLineClear), least));
        }
    });

    if (l.counts.remark > 0) {
        const RemarkPrint remark = [&] {
            RemarkPrint r;
            step([&] { r = LayOutRemark(c, info, x[1] + kTextInset, right - kTextInset, dataBottom, bottom); });
            return r;
        }();
        step([&] {
            // The remark's title beside its first line, wrapped down its column where it needs to.
            const std::string title = info.Title[10].clean();
            if (title.empty()) return;
            const double h = MeasureTextHeight(c.target, title);
            const double firstTop = remark.tops.empty() ? dataBottom + (kRow - h) / 2 : remark.tops.front();
            PrintPlaced(c.target,
                        PlaceAnchored(c.target, 0, x[0] + kTextInset, firstTop, title,
                                      TextFit{Cell(x[0] + kTextInset, dataBottom + kLineClear, x[1] - kTextEndRoom,
                                                   bottom - kLineClear),
                                              least, kRemarkRows * 2, false}));
        });
        step([&] {
            OutputSurface* s = c.target.Surface();
            const double size = s ? s->FontSize() : 0;
            if (s && remark.points != kBlockPoints) ReportFont(c, remark.points);
            for (std::size_t k = 0; k < remark.lines.size(); ++k)
                PrintAnchored(c.target, 0, x[1] + kTextInset, remark.tops[k], remark.lines[k]);
            if (s) s->SetFontSize(size);
        });
    }
    return bottom;
}

RemarkPrint LayOutRemark(const ReportCanvas& c, const DataInfoRecord& info, std::int32_t left, std::int32_t right,
                         std::int32_t top, std::int32_t bottom) {
    RemarkPrint r;
    OutputSurface* s = c.target.Surface();
    if (!s) return r;
    const double size = s->FontSize();
    const std::vector<std::string> given = RemarkLines(info.Remark.clean());
    const double width = right - left;
    std::vector<std::string> lines;
    std::int32_t th = 0, first = top;
    std::size_t room = 1;
    // The lines in the block's size, each wrapped at the width; where they
    // take more lines than the area holds, in a smaller size, down to the
    // least. Where even that is not enough, what does not fit is left out
    // and the last line says so.
    for (double p = kBlockPoints; p >= kLeastPoints - 1e-9; p -= kRemarkPointStep) {
        ReportFont(c, p);
        r.points = p;
        th = RoundHalfEven32(MeasureTextHeight(c.target, "0"));
        // The first line centred in the area's first row, as the titles of
        // the rows above stand in theirs; the others 1.3 line heights apart,
        // as many as end inside the area.
        first = RoundHalfEven32(top + (kRow - th) / 2.0);
        const double pitch = th * 1.3;
        room = pitch > 0 ? static_cast<std::size_t>(std::max(0.0, std::floor((bottom - kLineClear - th - first) / pitch))) + 1
                         : 1;
        lines.clear();
        for (const std::string& line : given) {
            std::vector<std::string> wrapped = WrapToWidth(c.target, line, width);
            if (wrapped.empty()) wrapped.emplace_back();
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        }
        if (lines.size() <= room) break;
    }
    r.lines = KeepLines(c.target, std::move(lines), room, width);
    for (std::size_t k = 0; k < r.lines.size(); ++k)
        r.tops.push_back(RoundHalfEven32(first + static_cast<double>(k) * th * 1.3));
    s->SetFontSize(size);
    return r;
}

}  // namespace qirel
