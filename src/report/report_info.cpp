// The test information block of page 1.
#include <algorithm>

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
// The remark's lines, and the sizes it is printed in: the block's own, down
// to the least a text on paper may have.
constexpr std::size_t kRemarkLines = 5;
constexpr double kRemarkPoints = 8;
constexpr double kLeastRemarkPoints = 6;
constexpr double kRemarkPointStep = 0.25;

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

}  // namespace

TestInfoRows CountTestInfoRows(const DataInfoRecord& info) {
    TestInfoRows rows;
    rows.remark = info.Remark.clean().empty() ? 0 : 4;
    if (tSettings().Print.SampleInfoApart == 1) {
        rows.data = 5;
    } else {
        int filled = 0;
        for (int i = 0; i <= 8; ++i) filled += info.Title[static_cast<std::size_t>(i)].clean().empty() ? 0 : 1;
        rows.data = (1 + filled) / 2;
    }
    return rows;
}

std::vector<std::string> RemarkLines(const std::string& cleanedRemark, bool* leftOut) {
    std::vector<std::string> lines;
    std::string rest = cleanedRemark;
    bool more = false;
    while (true) {
        const std::size_t cr = rest.find('\r');
        if (lines.size() == kRemarkLines) {
            more = !TrimBlanks(ReplaceNulWithSpace(rest)).empty();
            break;
        }
        if (cr == std::string::npos) {
            lines.push_back(TrimBlanks(ReplaceNulWithSpace(rest)));
            break;
        }
        lines.push_back(rest.substr(0, cr));
        rest = cr + 2 <= rest.size() ? rest.substr(cr + 2) : std::string();
    }
    if (leftOut) *leftOut = more;
    return lines;
}

std::int32_t DrawTestInfo(const ReportCanvas& c, const DataInfoRecord& info, std::int32_t left, std::int32_t y, std::int32_t right) {
    const TestInfoRows rows = CountTestInfoRows(info);
    const std::int32_t R = rows.data;
    const std::int32_t bottom = y + (R + rows.remark) * kRow;
    const bool apart = tSettings().Print.SampleInfoApart == 1;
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

    auto title = [&](int i) { return info.Title[static_cast<std::size_t>(i)].clean(); };
    std::int32_t w = 0;
    step([&] {
        for (int i = 0; i <= 8; ++i) w = std::max(w, RoundHalfEven32(MeasureTextWidth(c.target, title(i))));
    });
    const std::int32_t x0 = left;
    const std::int32_t x1 = x0 + w + 60;
    const std::int32_t x2 = apart ? left + 770 : RoundHalfEven32(left + (right - left) / 2.0);
    const std::int32_t x3 = x2 + w + 60;
    const std::int32_t x4 = apart ? left + 1540 : right;
    const std::int32_t x5 = apart ? x4 + 220 : right;
    const std::int32_t x6 = right;

    step([&] {
        DrawLine(c.target, x1, y, x1, bottom, kBlack);
        for (std::int32_t x : {x2, x3, x4, x5}) DrawLine(c.target, x, y, x, y + R * kRow, kBlack);
        for (std::int32_t i = 0; i <= R; ++i) DrawLine(c.target, left, y + i * kRow, right, y + i * kRow, kBlack);
        DrawLine(c.target, left, bottom, right, bottom, kBlack);
    });

    std::int32_t th = 0, yT = y;
    step([&] {
        th = RoundHalfEven32(MeasureTextHeight(c.target, title(0)));
        yT = RoundHalfEven32(y + (kRow - th) / 2.0);
    });
    // Every text stays in its cell of the ruled grid.
    auto cell = [](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        return TextBox{static_cast<double>(l), static_cast<double>(t), static_cast<double>(r), static_cast<double>(b)};
    };
    step([&] {
        for (std::int32_t i = 0; i < R; ++i) {
            const std::int32_t top = yT + i * kRow;
            const std::int32_t rowTop = y + i * kRow, rowBottom = rowTop + kRow;
            PrintAnchoredInside(c.target, 0, x0 + 30, top, title(i), cell(x0, rowTop, x1, rowBottom));
            PrintAnchoredInside(c.target, 0, x1 + 30, top, info.Value[static_cast<std::size_t>(i)].clean(),
                                cell(x1, rowTop, x2, rowBottom));
            if (R + i < 10) {
                PrintAnchoredInside(c.target, 0, x2 + 30, top, title(R + i), cell(x2, rowTop, x3, rowBottom));
                PrintAnchoredInside(c.target, 0, x3 + 30, top, info.Value[static_cast<std::size_t>(R + i)].clean(),
                                    cell(x3, rowTop, x4, rowBottom));
            }
        }
    });

    if (apart) {
        step([&] {
            const GraphSetup& g = CurrentGraph();
            const std::string lengthUnit = UnitNameAt(aLengthUnitName(), tSettings().Units.Length);
            const std::string areaUnit = UnitNameAt(aAreaUnitName(), tSettings().Units.Area);
            auto length = [&](double v) { return FormatNumber(v, GraphDecimalsFormat(g, 1)); };
            auto row = [&](int r, const std::string& label, const std::string& value, const std::string& unit) {
                const std::int32_t top = yT + r * kRow;
                const std::int32_t rowTop = y + r * kRow, rowBottom = rowTop + kRow;
                PrintAnchoredInside(c.target, 0, x4 + 30, top, label, cell(x4, rowTop, x5, rowBottom));
                if (!value.empty()) {
                    PrintAnchoredInside(c.target, 1, x5 + 190, top, value, cell(x5, rowTop, x5 + 205, rowBottom));
                    PrintAnchoredInside(c.target, 0, x5 + 220, top, unit, cell(x5 + 205, rowTop, x6, rowBottom));
                }
            };
            PrintAnchoredInside(c.target, 0, x4 + 30, yT, Pick({"시료모양", "Sample"}), cell(x4, y, x5, y + kRow));
            PrintCenteredInside(c.target, x5, x6, yT, ShapeName(info.Shape), cell(x5, y, x6, y + kRow));
            if (info.Shape == 0) row(1, Pick({"사각 폭", "Width"}), length(info.Width), lengthUnit);
            else if (info.Shape == 1 || info.Shape == 2)
                row(1, Pick({"외경지름", "Diameter"}), length(info.Diameter), lengthUnit);
            if (info.Shape == 0) row(2, Pick({"사각두께", "Thick"}), length(info.Thickness), lengthUnit);
            else if (info.Shape == 2) row(2, Pick({"외경두께", "Dia.Thick"}), length(info.Wall), lengthUnit);
            row(3, Pick({"단면적", "Section"}), FormatSectionArea(info.Area), areaUnit);
            row(4, Pick({"시료길이", "Length"}), length(info.GaugeLength), lengthUnit);
        });
    }

    if (rows.remark > 0) {
        step([&] {
            const std::int32_t top = yT + R * kRow;
            const std::int32_t areaTop = y + R * kRow;
            PrintAnchoredInside(c.target, 0, x0 + 30, top, info.Title[10].clean(), cell(x0, areaTop, x1, bottom));
        });
        step([&] {
            const RemarkPrint remark = LayOutRemark(c, info, x1 + 30, right - 30, y + R * kRow, bottom);
            OutputSurface* s = c.target.Surface();
            const double size = s ? s->FontSize() : 0;
            if (s && remark.points != kRemarkPoints) ReportFont(c, remark.points);
            for (std::size_t k = 0; k < remark.lines.size(); ++k)
                PrintAnchoredInside(c.target, 0, x1 + 30, remark.tops[k], remark.lines[k],
                                    cell(x1, y + R * kRow, right, bottom));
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
    bool leftOut = false;
    const std::vector<std::string> given = RemarkLines(info.Remark.clean(), &leftOut);
    const double width = right - left;
    const std::string measured = info.Title[0].clean();
    std::vector<std::string> lines;
    std::int32_t th = 0;
    // The lines in the block's size, each wrapped at the width; where they
    // take more than the remark's lines, in a smaller size, down to the
    // least. Where even that is not enough, what does not fit is left out
    // and the last line says so.
    for (double p = kRemarkPoints; p >= kLeastRemarkPoints - 1e-9; p -= kRemarkPointStep) {
        if (p == kRemarkPoints) s->SetFontSize(size);
        else ReportFont(c, p);
        r.points = p;
        th = RoundHalfEven32(MeasureTextHeight(c.target, measured));
        lines.clear();
        for (const std::string& line : given) {
            std::vector<std::string> wrapped = WrapToWidth(c.target, TrimBlanks(line), width);
            if (wrapped.empty()) wrapped.emplace_back();
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        }
        if (lines.size() <= kRemarkLines) break;
    }
    // Lines after the fifth are not printed: the last one printed says so.
    if (leftOut) lines.emplace_back();
    r.lines = KeepLines(c.target, std::move(lines), kRemarkLines, width);
    const std::int32_t first = RoundHalfEven32(top + (kRow - th) / 2.0);
    for (std::size_t k = 0; k < r.lines.size(); ++k)
        r.tops.push_back(std::min(RoundHalfEven32(first + static_cast<double>(k) * th * 1.3), bottom - th));
    s->SetFontSize(size);
    return r;
}

}  // namespace qirel
