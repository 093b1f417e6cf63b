// The result table of page 1: a copy of the result grid as it stands.
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>

#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "core/codepage.h"
#include "core/fixed_text.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "graph/drawing.h"
#include "graph/output_surface.h"
#include "report/report.h"
#include "report/report_parts.h"

namespace qirel {

namespace {

constexpr std::int32_t kRowHeight = 60;
// The room a text keeps from the rules of its column on either side.
constexpr std::int32_t kCellPad = 10;
// The table's largest font size, and the steps its sizes go down in.
constexpr double kTablePoints = 8;
constexpr double kPointStep = 0.25;
// The room two lines of a title and the code below them leave between each
// other and the rules, at the least.
constexpr double kHeadLineGap = 1;

// The grid the table copies: that of the parts' lot results, or none.
class TableGrid {
public:
    explicit TableGrid(const ReportParts& parts) : results_(parts.results) {}
    int Rows() const { return results_ ? results_->grid.Rows() : 0; }
    int Cols() const { return results_ ? results_->grid.Cols() : 0; }
    GridColor Color(int row, int col) const { return results_ ? results_->grid.Color(row, col) : kGridBlack; }
    std::string Cell(int row, int col) const {
        return results_ ? TrimBlanks(results_->grid.Text(row, col)) : std::string();
    }
    std::span<const std::int16_t> ShownItems() const {
        return results_ ? results_->ShownItems() : std::span<const std::int16_t>();
    }

private:
    const LotResults* results_;
};

// N: the grid's rows + 1, less the statistic rows when at most one sample
// is loaded (the grid rows printed are 4 … N - 2).
int PrintedRowLimit(const TableGrid& grid) {
    int n = grid.Rows() + 1;
    if (nSampleCount() <= 1) {
        const auto& r = tSettings().ResultRows;
        for (std::int16_t on : {r.Average, r.KsAverage, r.MaxMin, r.StdDev}) n -= on != 0 ? 1 : 0;
    }
    return n;
}

// 2 when any item column has a spec text, else 0.
int SpecRows(const TableGrid& grid) {
    for (int c = 1; c < grid.Cols(); ++c)
        if (!grid.Cell(kGridSpecRow, c).empty() || !grid.Cell(kGridSpecRow + 1, c).empty()) return 2;
    return 0;
}

// The rows of the whole table: the heading rows (column titles, item codes,
// units and the spec rows) and the body rows (grid rows 4 … N - 2).
struct TableRows {
    int head = 0, body = 0;
};
TableRows CountRows(const TableGrid& grid) {
    const int N = PrintedRowLimit(grid);
    const int all = std::max(0, N - 2 + SpecRows(grid));
    const int body = std::max(0, N - 5);
    return {all - body, body};
}

// The item columns that print: grid columns 1 … this, every shown item.
int PrintedItemColumns(const TableGrid& grid) { return std::max(grid.Cols() - 1, 0); }

// The item code of grid column `col` (1 …).
std::string ItemCode(const TableGrid& grid, int col) {
    const auto items = grid.ShownItems();
    return static_cast<std::size_t>(col - 1) < items.size() ? GetItemCode(items[static_cast<std::size_t>(col - 1)])
                                                             : std::string();
}

// ---- Titles on two lines ----

// A place where a title may go on in a second line: the first line ends at
// byte `end`, the second starts at byte `next`.
struct Split {
    std::size_t end = 0, next = 0;
    bool inWord = false;  // between two letters of a word
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// At blanks (which are dropped), after a slash, a full stop or a hyphen that
// a digit does not follow (never inside a number: "100.0000"), and between
// two letters of a script that writes no blanks between its syllables (any
// letter beyond ASCII). A split of the last kind breaks a word: a title
// is split there only where it fits in no size split between words.

std::vector<Split> SplitPoints(const std::string& text) {
    std::vector<Split> out;
    std::size_t prevStart = std::string::npos;  // the character before `i`
    for (std::size_t i = 0; i < text.size(); i += Utf8CharLength(text, i)) {
        if (prevStart != std::string::npos) {
            const char prev = text[prevStart], here = text[i];
            if (here == ' ') {
                std::size_t end = i, next = i;
                while (end > 0 && text[end - 1] == ' ') --end;
                while (next < text.size() && text[next] == ' ') ++next;
                if (end > 0 && next < text.size() && (out.empty() || out.back().next != next)) out.push_back({end, next});
            } else if (prev != ' ' && ((!IsDigit(here) && (prev == '/' || prev == '.' || prev == '-')) ||
                                       (static_cast<unsigned char>(prev) >= 0x80 && static_cast<unsigned char>(here) >= 0x80))) {
                const bool letters =
                    static_cast<unsigned char>(prev) >= 0x80 && static_cast<unsigned char>(here) >= 0x80 &&
                    prev != '/' && prev != '.' && prev != '-';
                out.push_back({i, i, letters});
            }
        }
        prevStart = i;
    }
    return out;
}

// ---- Measures ----

// The texts of the table, gathered once.
struct TableTexts {
    int items = 0;                                  // item columns printed
    std::vector<std::string> labels;                // per body row
    std::vector<std::vector<std::string>> values;   // per grid column, per body row (column 0 empty)
    std::vector<std::string> titles;                // per grid column
    std::vector<std::vector<Split>> splits;         // per grid column: where its title may split
    std::vector<std::vector<std::string>> heads;    // per grid column: its code, unit and spec texts
};

TableTexts GatherTexts(const TableGrid& grid) {
    TableTexts t;
    t.items = PrintedItemColumns(grid);
    const int cols = t.items + 1;
    const int lastGridRow = PrintedRowLimit(grid) - 2;
    const int E = SpecRows(grid);
    for (int g = kGridFirstSampleRow; g <= lastGridRow; ++g) t.labels.push_back(grid.Cell(g, 0));
    t.values.resize(static_cast<std::size_t>(cols));
    t.titles.resize(static_cast<std::size_t>(cols));
    t.splits.resize(static_cast<std::size_t>(cols));
    t.heads.resize(static_cast<std::size_t>(cols));
    t.titles[0] = grid.Cell(0, 0);
    for (int c = 1; c < cols; ++c) {
        auto& values = t.values[static_cast<std::size_t>(c)];
        for (int g = kGridFirstSampleRow; g <= lastGridRow; ++g) values.push_back(grid.Cell(g, c));
        t.titles[static_cast<std::size_t>(c)] = grid.Cell(0, c);
        t.splits[static_cast<std::size_t>(c)] = SplitPoints(t.titles[static_cast<std::size_t>(c)]);
        auto& heads = t.heads[static_cast<std::size_t>(c)];
        heads.push_back(ItemCode(grid, c));
        for (int g = 1; g <= 1 + E; ++g) heads.push_back(grid.Cell(g, c));
    }
    return t;
}

// What the texts measure in the surface's current font (page units).
struct Measures {
    double height = 0;                 // a line
    double label = 0;                  // the widest row label
    std::vector<double> value;         // per grid column: its widest value
    std::vector<double> head;          // per grid column: its widest code, unit or spec text
    std::vector<double> title;         // per grid column: its title on one line
    std::vector<double> titleTwo;      // … the wider of its two lines where split best (infinite: no split)
    std::vector<std::size_t> bestSplit;
    std::vector<double> titleWords;    // … the same of the splits between words
    std::vector<std::size_t> bestWordSplit;
};

Measures Measure(const DrawTarget& t, const TableTexts& texts) {
    Measures m;
    const auto cols = texts.values.size();
    m.height = MeasureTextHeight(t, "0");
    for (const auto& label : texts.labels) m.label = std::max(m.label, MeasureTextWidth(t, label));
    m.value.assign(cols, 0);
    m.head.assign(cols, 0);
    m.title.assign(cols, 0);
    m.titleTwo.assign(cols, std::numeric_limits<double>::infinity());
    m.bestSplit.assign(cols, 0);
    m.titleWords.assign(cols, std::numeric_limits<double>::infinity());
    m.bestWordSplit.assign(cols, 0);
    for (std::size_t c = 1; c < cols; ++c) {
        for (const auto& v : texts.values[c]) m.value[c] = std::max(m.value[c], MeasureTextWidth(t, v));
        for (const auto& h : texts.heads[c]) m.head[c] = std::max(m.head[c], MeasureTextWidth(t, h));
        const std::string& title = texts.titles[c];
        m.title[c] = MeasureTextWidth(t, title);
        const auto& splits = texts.splits[c];
        for (std::size_t k = 0; k < splits.size(); ++k) {
            const double wider = std::max(MeasureTextWidth(t, std::string_view(title).substr(0, splits[k].end)),
                                          MeasureTextWidth(t, std::string_view(title).substr(splits[k].next)));
            if (wider < m.titleTwo[c]) {
                m.titleTwo[c] = wider;
                m.bestSplit[c] = k;
            }
            if (!splits[k].inWord && wider < m.titleWords[c]) {
                m.titleWords[c] = wider;
                m.bestWordSplit[c] = k;
            }
        }
    }
    return m;
}

// ---- Bands ----

// The item columns in `count` bands, as even as can be (the first bands
// taking one more), with the label column as wide in each: its share of the
// fullest band, widened to the labels `labelWidth` wide and their room (to
// a third of the table at most), and at least `labelFloor`. Every band's
// item columns share the rest evenly; the last one ends at the right end.
std::vector<ResultTableBand> MakeBands(int items, int count, double labelWidth, std::int32_t left, std::int32_t right,
                                       std::int32_t labelFloor) {
    count = std::clamp(count, 1, std::max(items, 1));
    const int per = items / count, extra = items % count;
    const int fullest = per + (extra > 0 ? 1 : 0);
    std::int32_t label = RoundHalfEven32(static_cast<double>(right - left) / (fullest + 1));
    const std::int32_t needed = RoundHalfEven32(labelWidth) + 2 * kCellPad;
    if (needed > label && items > 0) label = std::max(label, std::min(needed, (right - left) / 3));
    if (items > 0) label = std::max(label, labelFloor);
    std::vector<ResultTableBand> bands;
    int first = 1;
    for (int b = 0; b < count; ++b) {
        ResultTableBand band;
        band.first = first;
        band.count = per + (b < extra ? 1 : 0);
        first += band.count;
        band.edges.push_back(left);
        const std::int32_t edge1 = std::min(left + label, right);
        band.edges.push_back(edge1);
        if (band.count > 0) {
            const std::int32_t w = RoundHalfEven32(static_cast<double>(right - edge1) / band.count);
            for (int i = 1; i < band.count; ++i) band.edges.push_back(std::min(edge1 + i * w, right));
            band.edges.push_back(right);
        }
        bands.push_back(std::move(band));
    }
    return bands;
}

// The width of item column i (0 …) of a band.
std::int32_t ColumnWidth(const ResultTableBand& band, int i) {
    return band.edges[static_cast<std::size_t>(i) + 2] - band.edges[static_cast<std::size_t>(i) + 1];
}

// Whether every value fits its column with its room, the widths measured
// times `scale`.
bool ValuesFit(const Measures& m, double scale, const std::vector<ResultTableBand>& bands) {
    for (const ResultTableBand& band : bands)
        for (int i = 0; i < band.count; ++i)
            if (m.value[static_cast<std::size_t>(band.first + i)] * scale + 2 * kCellPad > ColumnWidth(band, i)) return false;
    return true;
}

// Whether every heading text fits its column, a title on one line or on two
// (`wrapped` then tells so) with the code below them in the heading's two
// rows; with `wordsOnly`, a title split between words only.
bool HeadingsFit(const Measures& m, double scale, const std::vector<ResultTableBand>& bands, bool& wrapped,
                 bool wordsOnly = false) {
    wrapped = false;
    for (const ResultTableBand& band : bands)
        for (int i = 0; i < band.count; ++i) {
            const auto c = static_cast<std::size_t>(band.first + i);
            const double room = ColumnWidth(band, i) - 2 * kCellPad;
            if (m.head[c] * scale > room) return false;
            if (m.title[c] * scale <= room) continue;
            if ((wordsOnly ? m.titleWords[c] : m.titleTwo[c]) * scale > room) return false;
            wrapped = true;
        }
    return !wrapped || 3 * m.height * scale + 4 * kHeadLineGap <= 2 * kRowHeight;
}

// The label column's least width: where a label does not fit a third of
// the table on one line at the least size, the room its two lines take at
// that size (to half the table at most), so that it goes on in a second
// line rather than being shortened. 0 where every label fits.
std::int32_t LabelFloor(const ReportCanvas& c, const std::vector<std::string>& labels, std::int32_t left,
                        std::int32_t right) {
    ReportFont(c, kLeastTablePoints);
    const double third = (right - left) / 3 - 2 * kCellPad;
    double widest = 0;
    for (const std::string& label : labels) {
        const double one = MeasureTextWidth(c.target, label);
        if (one <= third) continue;
        // The narrowest width at which it takes two lines.
        double low = one / 2, high = one;
        for (int i = 0; i < 20 && high - low > 0.5; ++i) {
            const double middle = (low + high) / 2;
            (WrapToWidth(c.target, label, middle).size() <= 2 ? high : low) = middle;
        }
        widest = std::max(widest, high);
    }
    if (widest == 0) return 0;
    return std::min(static_cast<std::int32_t>(std::ceil(widest)) + 2 * kCellPad, (right - left) / 2);
}

// Measures, at `points`, kept from one try to the next.
class MeasuresAt {
public:
    MeasuresAt(const ReportCanvas& c, const TableTexts& texts) : c_(c), texts_(texts) {}
    const Measures& operator()(double points) {
        for (const auto& [p, m] : taken_)
            if (p == points) return m;
        ReportFont(c_, points);
        taken_.emplace_back(points, Measure(c_.target, texts_));
        return taken_.back().second;
    }

private:
    const ReportCanvas& c_;
    const TableTexts& texts_;
    std::deque<std::pair<double, Measures>> taken_;  // stays where it is as more are taken
};

// The largest size from kTablePoints down to the least whose measures pass
// `fits`: first as the size's share of the measures at kTablePoints
// foretells, then as measured at that size. None when no size passes.
template <class Fits>
std::optional<double> LargestFitting(MeasuresAt& at, Fits fits) {
    const Measures& base = at(kTablePoints);
    for (double p = kTablePoints; p >= kLeastTablePoints - 1e-9; p -= kPointStep) {
        if (!fits(base, p / kTablePoints)) continue;
        if (p == kTablePoints || fits(at(p), 1.0)) return p;
    }
    return std::nullopt;
}

// A label that does not fit `lines` lines of its room at the least size:
// those lines at that size, the last one shortened with "…", each centred
// across the room and the lines together in its middle.
void PrintLabelCut(const DrawTarget& t, const std::string& label, const TextBox& room, double least, int lines,
                   GridColor color) {
    OutputSurface* s = t.Surface();
    if (!s) return;
    const double size = s->FontSize();
    s->SetFontSize(least);
    const std::vector<std::string> kept =
        KeepLines(t, WrapToWidth(t, label, room.Width()), static_cast<std::size_t>(lines), room.Width());
    TextPlace p;
    p.lines = kept;
    p.fontSize = least;
    p.lineHeight = MeasureTextHeight(t, label);
    p.top = room.top + (room.Height() - p.lineHeight * static_cast<double>(kept.size())) / 2;
    for (const std::string& line : kept) p.left.push_back(room.left + (room.Width() - MeasureTextWidth(t, line)) / 2);
    s->SetFontSize(size);
    PrintPlaced(t, p, color);
}

}  // namespace

int ResultTableRuleCount(const ReportParts& parts) {
    const TableRows rows = CountRows(TableGrid(parts));
    return rows.head + rows.body;
}
int ResultTableHeadRows(const ReportParts& parts) { return CountRows(TableGrid(parts)).head; }
int ResultTableBodyRows(const ReportParts& parts) { return CountRows(TableGrid(parts)).body; }

ResultTableLayout LayOutResultTable(const ReportCanvas& c, std::int32_t left, std::int32_t right) {
    ResultTableLayout layout;
    const TableGrid grid(c.parts);
    if (grid.Cols() < 1) return layout;
    const TableTexts texts = GatherTexts(grid);
    const int items = texts.items;
    OutputSurface* surface = c.target.Surface();
    const double font = surface ? surface->FontSize() : 0;
    MeasuresAt at(c, texts);
    std::int32_t floor = 0;
    SkipFailure([&] { floor = LabelFloor(c, texts.labels, left, right); });

    // The fewest bands in which the least size holds every column; more
    // where the sizes as measured say otherwise.
    const double least = kLeastTablePoints / kTablePoints;
    int count = 1;
    SkipFailure([&] {
        const Measures& base = at(kTablePoints);
        bool wrapped = false;
        while (count < items) {
            const auto trial = MakeBands(items, count, base.label * least, left, right, floor);
            if (ValuesFit(base, least, trial) && HeadingsFit(base, least, trial, wrapped)) break;
            ++count;
        }
    });
    bool done = false;
    SkipFailure([&] {
        for (; !done; ++count) {
            const bool last = count >= std::max(items, 1);
            std::vector<ResultTableBand> bands;
            const auto body = LargestFitting(at, [&](const Measures& m, double scale) {
                bands = MakeBands(items, count, m.label * scale, left, right, floor);
                return ValuesFit(m, scale, bands);
            });
            if (!body && !last) continue;
            layout.bodyPoints = body.value_or(kLeastTablePoints);
            const Measures& m = at(layout.bodyPoints);
            bands = MakeBands(items, count, m.label, left, right, floor);
            bool wrapped = false;
            // Split between words where some size lets the titles so; a
            // word broken between its letters only where none does.
            auto head = LargestFitting(at, [&](const Measures& h, double scale) {
                return HeadingsFit(h, scale, bands, wrapped, true);
            });
            if (!head)
                head = LargestFitting(at, [&](const Measures& h, double scale) {
                    return HeadingsFit(h, scale, bands, wrapped);
                });
            if (!head && !last) continue;
            layout.headPoints = head.value_or(kLeastTablePoints);
            layout.bands = std::move(bands);
            done = true;
        }
    });
    if (!done) layout.bands = MakeBands(items, 1, 0, left, right, floor);

    SkipFailure([&] {
        const Measures& body = at(layout.bodyPoints);
        for (ResultTableBand& band : layout.bands)
            for (int i = 0; i < band.count; ++i)
                band.widestValue =
                    std::max(band.widestValue, RoundHalfEven32(body.value[static_cast<std::size_t>(band.first + i)]));
        const Measures& head = at(layout.headPoints);
        layout.titleLines.resize(texts.titles.size());
        layout.titleLines[0] = {texts.titles[0]};
        for (const ResultTableBand& band : layout.bands)
            for (int i = 0; i < band.count; ++i) {
                const auto col = static_cast<std::size_t>(band.first + i);
                const std::string& title = texts.titles[col];
                auto& lines = layout.titleLines[col];
                if (head.title[col] <= ColumnWidth(band, i) - 2 * kCellPad || texts.splits[col].empty()) {
                    lines = {title};
                } else {
                    const double room = ColumnWidth(band, i) - 2 * kCellPad;
                    const std::size_t k = head.titleWords[col] <= room ? head.bestWordSplit[col] : head.bestSplit[col];
                    const Split s = texts.splits[col][k];
                    lines = {title.substr(0, s.end), title.substr(s.next)};
                    layout.wrappedTitles = true;
                }
            }
    });
    // A label too wide for its column even at the least size takes a
    // second line: its row is two rows high.
    layout.bodySpans.assign(texts.labels.size(), 1);
    SkipFailure([&] {
        if (layout.bands.empty() || layout.bands.front().edges.size() < 2) return;
        const auto& edges = layout.bands.front().edges;
        const double room = edges[1] - edges[0] - 2 * kCellPad;
        ReportFont(c, kLeastTablePoints);
        for (std::size_t i = 0; i < texts.labels.size(); ++i)
            if (MeasureTextWidth(c.target, texts.labels[i]) > room) layout.bodySpans[i] = 2;
    });
    if (surface) SkipFailure([&] { surface->SetFontSize(font); });
    return layout;
}

std::int32_t DrawResultTableBand(const ReportCanvas& canvas, const ResultTableLayout& layout, int bandIndex, std::int32_t top,
                                 int firstRow, int rowCount, std::optional<std::int32_t> frameBottom) {
    const TableGrid grid(canvas.parts);
    const int E = SpecRows(grid);
    const TableRows rows = CountRows(grid);
    firstRow = std::clamp(firstRow, 0, rows.body);
    rowCount = rowCount < 0 ? rows.body - firstRow : std::min(rowCount, rows.body - firstRow);
    const int lastRule = rows.head + rowCount;
    // The rules from the top: a row's height apart under the heading rows,
    // two where a body row's label takes two lines.
    std::vector<std::int32_t> rules{top};
    for (int r = 0; r < lastRule; ++r)
        rules.push_back(rules.back() + kRowHeight * (r < rows.head ? 1 : layout.Span(firstRow + r - rows.head)));
    // Ending just above the frame: on it, the frame's line its last rule.
    const bool onFrame = frameBottom && lastRule > 0 && rules.back() <= *frameBottom &&
                         *frameBottom - rules.back() < kRowHeight / 3;
    if (onFrame) rules.back() = *frameBottom;
    auto rule = [&](int r) { return rules[static_cast<std::size_t>(std::clamp(r, 0, lastRule))]; };
    if (bandIndex < 0 || static_cast<std::size_t>(bandIndex) >= layout.bands.size()) return rule(lastRule);
    const ResultTableBand& band = layout.bands[static_cast<std::size_t>(bandIndex)];
    if (band.edges.size() < 2) return rule(lastRule);
    const DrawTarget& t = canvas.target;
    const std::int32_t left = band.edges.front(), right = band.edges.back();
    // Edge i: the left end (0), the label column's right (1), then the right
    // edge of each item column; column k (0: the labels) lies between edges
    // k and k + 1 and shows grid column 0, then band.first + k - 1.
    auto at = [&](int i) { return band.edges[static_cast<std::size_t>(i)]; };
    auto gridCol = [&](int k) { return k == 0 ? 0 : band.first + k - 1; };
    const int columns = band.count + 1;
    auto cell = [&](int k, int r, int rowsDown = 1) {
        return TextBox{static_cast<double>(at(k)), static_cast<double>(rule(r)), static_cast<double>(at(k + 1)),
                       static_cast<double>(rule(r + rowsDown))};
    };

    SkipFailure([&] {
        for (int r = 0; r <= lastRule; ++r) {
            if (r == 1 || (r == 4 && E != 0) || (onFrame && r == lastRule)) continue;
            DrawLine(t, left, rule(r), right, rule(r), kBlack);
        }
    });
    SkipFailure([&] {
        for (int i = 1; i < columns; ++i) DrawLine(t, at(i), rule(0), at(i), rule(lastRule), kBlack);
    });

    // The heading rows in the heading size.
    SkipFailure([&] {
        ReportFont(canvas, layout.headPoints);
        const double h = MeasureTextHeight(t, "0");
        const std::int32_t v = RoundHalfEven32((kRowHeight - h) / 2.0);
        if (E != 0) {
            DrawLine(t, at(0), rule(3), at(1), rule(5), kBlack);
            PrintAnchoredInside(t, 1, at(1) - 10, rule(3) + v, "Spec.", cell(0, 3));
            PrintAnchoredInside(t, 0, at(0) + 10, rule(4) + v, "No.", cell(0, 4));
        }
        // Titles on two lines share the heading's two rows with the codes:
        // three lines evenly apart, a title of one line in the middle of
        // the two.
        const double gap = (2 * kRowHeight - 3 * h) / 4;
        const std::int32_t titleTop = layout.wrappedTitles ? RoundHalfEven32(rule(0) + gap) : rule(0) + v;
        const std::int32_t secondTop = RoundHalfEven32(rule(0) + 2 * gap + h);
        const std::int32_t singleTop = layout.wrappedTitles ? RoundHalfEven32(rule(0) + 1.5 * gap + h / 2) : titleTop;
        const std::int32_t codeTop = layout.wrappedTitles ? RoundHalfEven32(rule(0) + 3 * gap + 2 * h) : rule(1) + v;
        for (int k = 0; k < columns; ++k) {
            const auto col = static_cast<std::size_t>(gridCol(k));
            const TextBox head = cell(k, 0, 2);
            const std::vector<std::string> one{grid.Cell(0, static_cast<int>(col))};
            const auto& lines = col < layout.titleLines.size() && !layout.titleLines[col].empty() ? layout.titleLines[col] : one;
            if (lines.size() == 1) {
                PrintCenteredInside(t, at(k), at(k + 1), singleTop, lines[0], head);
            } else {
                PrintCenteredInside(t, at(k), at(k + 1), titleTop, lines[0], head);
                PrintCenteredInside(t, at(k), at(k + 1), secondTop, lines[1], head);
            }
        }
        for (int k = 1; k < columns; ++k) PrintCenteredInside(t, at(k), at(k + 1), codeTop, ItemCode(grid, gridCol(k)), cell(k, 0, 2));
        for (int r = 2; r <= 2 + E; ++r)
            for (int k = 1; k < columns; ++k)
                PrintCenteredInside(t, at(k), at(k + 1), rule(r) + v, grid.Cell(r - 1, gridCol(k)), cell(k, r));
    });

    // The body rows in the values' size: the label centred in its colour,
    // every value right-aligned so that the band's widest stands in the
    // middle of its column. A value is never cut or shrunk; a label is made
    // smaller down to the least size, then goes on in the second line of its
    // row, and only where even that is too little is it shortened.
    SkipFailure([&] {
        ReportFont(canvas, layout.bodyPoints);
        const double h = MeasureTextHeight(t, "0");
        const double least = MatchFontSize(t, kLeastTablePoints);
        const std::int32_t w = band.count > 0 ? ColumnWidth(band, 0) : 0;
        const std::int32_t inset = std::max(0, RoundHalfEven32((w - band.widestValue) / 2.0));
        for (int b = firstRow; b < firstRow + rowCount; ++b) {
            const int g = kGridFirstSampleRow + b;
            const int r = rows.head + b - firstRow;
            const std::int32_t y = RoundHalfEven32(rule(r) + (rule(r + 1) - rule(r) - h) / 2.0);
            const TextBox labelRoom{static_cast<double>(at(0) + kCellPad), static_cast<double>(rule(r)),
                                    static_cast<double>(at(1) - kCellPad), static_cast<double>(rule(r + 1))};
            const std::string label = grid.Cell(g, 0);
            const int lines = layout.Span(b);
            const TextPlace placed =
                PlaceCentered(t, at(0), at(1), y, label, TextFit{lines < 2 ? cell(0, r) : labelRoom, least, lines});
            if (placed.fits || lines < 2) {
                PrintPlaced(t, placed, grid.Color(g, 0));
            } else {
                PrintLabelCut(t, label, labelRoom, least, lines, grid.Color(g, 0));
            }
            for (int k = 1; k < columns; ++k) PrintAnchored(t, 1, at(k + 1) - inset, y, grid.Cell(g, gridCol(k)));
        }
    });
    SkipFailure([&] { ReportFont(canvas, 8); });
    return rule(lastRule);
}

std::int32_t DrawResultTable(const ReportCanvas& c, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t, std::int16_t) {
    const ResultTableLayout layout = LayOutResultTable(c, left, right);
    if (layout.bands.empty()) return top + kRowHeight * ResultTableRuleCount(c.parts);
    std::int32_t y = top;
    for (std::size_t b = 0; b < layout.bands.size(); ++b) {
        if (b > 0) y += kTableBandGap;
        y = DrawResultTableBand(c, layout, static_cast<int>(b), y);
    }
    return y;
}

}  // namespace qirel
