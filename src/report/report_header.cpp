// The header of page 1 and the marks around a page: frame, header band,
// approval box, logo, title, company text and page number.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>

#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/support_func.h"
#include "core/test_kinds.h"
#include "graph/drawing.h"
#include "graph/output_surface.h"
#include "graph/ticks.h"
#include "report/report.h"
#include "report/report_parts.h"

namespace qirel {

namespace {

constexpr LanguageText kLogoUnreadable{"회사 로고를 읽을 수 없습니다: ", "Cannot read the logo picture: "};

int ApprovalCount() { return std::clamp<int>(tSettings().Print.ApprovalCount, 1, 5); }

bool ApprovalOn() { return tSettings().Print.ApprovalOn != 0; }

// The room the title keeps from the logo: as much as the logo keeps from the
// frame.
constexpr std::int32_t kLogoMargin = 50;

// Where the logo stands, and what paints it.
struct LogoPlace {
    LogoPainter* painter = nullptr;
    std::string path;
    double x = 0, y = 0, width = 0, height = 0;
    double Right() const { return x + width; }
};

// The logo's place at its size: 0.7 of the band high, as wide as the
// picture's shape asks on the device (where page units are wider than high,
// in landscape, it is fewer units wide), from 50 inside the frame and
// centred in the band's height. None when there is no logo or it cannot be
// read.
std::optional<LogoPlace> PlaceLogo(const ReportCanvas& c, std::int32_t left, std::int32_t top, std::int32_t hh,
                                   Prompts* prompts) {
    const std::string path = tSettings().Folders.Logo.clean();
    ReportLogo* logo = c.parts.logo;
    LogoPainter* painter = logo ? logo->painter : nullptr;
    OutputSurface* surface = c.target.Surface();
    if (path.empty() || !painter || !surface) return std::nullopt;
    LogoMeasure measure = painter->Measure(path);
    if (measure.fault == LogoFault::None && (!(measure.width > 0) || !(measure.height > 0)))
        measure.fault = LogoFault::NotPicture;
    if (measure.fault != LogoFault::None) {
        // A logo that is not there draws nothing, as before any logo was
        // chosen; one that cannot be used draws nothing either, and the
        // operator hears why, once for each reason.
        const std::string message = LogoFaultMessage(path, measure);
        if (!message.empty() && logo->reported.insert(message).second) ReportFailure(prompts, message);
        return std::nullopt;
    }
    const double w = measure.width, h = measure.height;
    const double s = 0.7 * hh / h;
    const double aspect = surface->UnitAspect() > 0 ? surface->UnitAspect() : 1.0;
    return LogoPlace{painter, path, double(left + kLogoMargin), top + (hh - h * s) / 2, w * s / aspect, h * s};
}

// The logo made smaller, keeping its shape and its middle height, so that
// it ends at `right` at most; none where that leaves nothing of it.
std::optional<LogoPlace> LogoEndingBy(const LogoPlace& logo, double right) {
    if (logo.Right() <= right) return logo;
    const double width = right - logo.x;
    if (!(width >= 1)) return std::nullopt;
    LogoPlace smaller = logo;
    smaller.width = width;
    smaller.height = logo.height * width / logo.width;
    smaller.y = logo.y + (logo.height - smaller.height) / 2;
    return smaller;
}

void PaintLogo(const ReportCanvas& c, const LogoPlace& logo) {
    if (OutputSurface* surface = c.target.Surface())
        logo.painter->Paint(*surface, logo.path, logo.x, logo.y, logo.width, logo.height,
                            tSettings().Print.MarkBlack != 0);
}

// Texts of the header keep kLineClear from its lines, the title this much
// from the lines beside it (page units).
constexpr double kTitleClear = 20;
// The title is made no smaller than this to fit (points); where it does not
// fit on one line then, it wraps into more.
constexpr double kLeastTitlePoints = 10;
constexpr int kTitleLines = 3;
// The approval titles are made no smaller than this (points).
constexpr double kLeastApprovalPoints = 6;

// Whether `lines` are `text` broken only between its words: at blanks, or
// after a hyphen, a slash or an underscore.
bool WordsWhole(std::string_view text, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (text.compare(at, lines[k].size(), lines[k]) != 0) return false;
        at += lines[k].size();
        if (k + 1 == lines.size() || lines[k].empty()) continue;
        const char end = lines[k].back();
        if ((at >= text.size() || text[at] != ' ') && end != '-' && end != '/' && end != '_') return false;
    }
    return true;
}

// The title's size: the print settings', but never under the least.
double TitlePoints() { return std::max<double>(tSettings().Print.TitleSize[0], kLeastTitlePoints); }

// The approval box's titles, each centred in its column in the title row,
// all in one size: the row 50 high where every title fits it on one line at
// 6 points or more, otherwise as high as the titles need, wrapped onto a
// second line where that keeps them larger (half the band at most).
struct ApprovalRow {
    std::int32_t height = 50;
    std::vector<TextPlace> titles;
};
ApprovalRow LayOutApprovalTitles(const ReportCanvas& c, const std::vector<std::int32_t>& x, std::int32_t top,
                                 std::int32_t hh) {
    const int n = ApprovalCount();
    const double least = MatchFontSize(c.target, kLeastApprovalPoints);
    std::vector<std::string> texts;
    for (int j = 0; j < n; ++j) texts.push_back(tSettings().Print.ApprovalTitle[static_cast<std::size_t>(n - 1 - j)].clean());
    auto place = [&](std::int32_t height, int lines) {
        ApprovalRow row{height, {}};
        for (int j = 0; j < n; ++j) {
            const std::string& text = texts[static_cast<std::size_t>(j)];
            const std::int32_t l = x[static_cast<std::size_t>(j) + 1], r = x[static_cast<std::size_t>(j)];
            const double y = top + (height - MeasureTextHeight(c.target, text)) / 2;
            const TextBox cell{l + kLineClear, top + kLineClear, r - kLineClear, top + height - kLineClear};
            row.titles.push_back(PlaceAnchored(c.target, 2, (l + r) / 2.0, y, text, TextFit{cell, least, lines, false}));
        }
        return row;
    };
    // All of them in one size: that of the one made smallest.
    auto inOneSize = [&](std::int32_t height, int lines) {
        ApprovalRow row = place(height, lines);
        OutputSurface* s = c.target.Surface();
        if (!s) return row;
        const double size = s->FontSize();
        double smallest = size;
        for (const TextPlace& t : row.titles)
            if (!t.lines.empty() && t.fontSize > 0) smallest = std::min(smallest, t.fontSize);
        if (smallest >= size) return row;
        s->SetFontSize(smallest);
        row = place(height, lines);
        s->SetFontSize(size);
        return row;
    };
    ApprovalRow row = inOneSize(50, 1);
    if (std::all_of(row.titles.begin(), row.titles.end(), [](const TextPlace& t) { return t.fits; })) return row;
    // As high as the titles need where they may take half the band.
    const ApprovalRow tall = place(hh / 2, 2);
    double need = 50;
    for (const TextPlace& t : tall.titles) need = std::max(need, t.box.Height() + 2 * kLineClear);
    return inOneSize(std::min<std::int32_t>(hh / 2, static_cast<std::int32_t>(std::ceil(need))), 2);
}

// The title centred between `left` and `right` and in the band's height,
// kept between `roomLeft` and `roomRight` and clear of the band's lines.
TextPlace PlaceTitle(const ReportCanvas& c, const std::string& title, std::int32_t left, std::int32_t right,
                     double roomLeft, double roomRight, std::int32_t top, std::int32_t hh) {
    const std::int32_t y = RoundHalfEven32(top + (hh - MeasureTextHeight(c.target, title)) / 2.0);
    const TextBox room{roomLeft, top + kLineClear, roomRight, top + hh - kLineClear};
    return PlaceCentered(c.target, left, right, y, title,
                         TextFit{room, MatchFontSize(c.target, kLeastTitlePoints), kTitleLines});
}

// The side letters of the approval box, centred in its side column: their
// tops `step` apart from `first` below the top, or further apart where a
// letter is taller than that (and smaller where the column cannot hold them
// so), the whole column of them kept clear of the band's lines.
void DrawSideLetters(const ReportCanvas& c, const std::vector<const char*>& letters, std::int32_t first,
                     std::int32_t step, std::int32_t x0, std::int32_t x1, std::int32_t top, std::int32_t hh) {
    OutputSurface* s = c.target.Surface();
    if (!s || letters.empty()) return;
    const double n = static_cast<double>(letters.size());
    const double size = s->FontSize();
    double h = s->TextHeight(letters[0]);
    const double room = hh - 2 * kLineClear;
    if (n * h + (n - 1) * kLineClear > room && h > 0) {
        s->SetFontSize(size * (room - (n - 1) * kLineClear) / (n * h));
        h = s->TextHeight(letters[0]);
    }
    if (h + kLineClear <= step) {
        for (std::size_t i = 0; i < letters.size(); ++i)
            PrintCentered(c.target, x0, x1, top + first + step * static_cast<std::int32_t>(i), letters[i]);
    } else {
        // The column of letters around the middle of where they would
        // stand, and inside the band.
        const double pitch = h + kLineClear, column = (n - 1) * pitch + h;
        const double middle = top + first + ((n - 1) * step + h) / 2;
        const LabelExtent placed = PlacedExtent(middle, 0.5, column, top + kLineClear, top + hh - kLineClear);
        for (std::size_t i = 0; i < letters.size(); ++i)
            PrintCentered(c.target, x0, x1, RoundHalfEven32(placed.from + pitch * static_cast<double>(i)), letters[i]);
    }
    if (s->FontSize() != size) s->SetFontSize(size);
}

// Why a logo too large is refused, naming the limits.
std::string TooLargeReason(int language) {
    static_assert(kMaxLogoBytes % (1024 * 1024) == 0 && kMaxLogoPixels % 1'000'000 == 0,
                  "the limits are named in whole megabytes and millions of pixels");
    const std::string megabytes = std::to_string(kMaxLogoBytes / (1024 * 1024)) + " MB";
    if (language == kLanguageKorean)
        return "너무 큽니다 (" + megabytes + " 또는 " + std::to_string(kMaxLogoPixels / 10'000) + "만 화소 초과)";
    return "it is too large (above " + megabytes + " or " + std::to_string(kMaxLogoPixels / 1'000'000) +
           " million pixels)";
}

}  // namespace

std::string LogoFaultMessage(const std::string& path, const LogoMeasure& measure) {
    static constexpr LanguageText kFolder{"폴더입니다", "it is a folder"};
    static constexpr LanguageText kNotRegular{"일반 파일이 아닙니다", "it is not a regular file"};
    static constexpr LanguageText kLoop{"심볼릭 링크가 순환합니다", "its symbolic links form a loop"};
    static constexpr LanguageText kNotPicture{"읽을 수 있는 그림이 아닙니다", "it is not a picture that can be read"};
    const int language = tSettings().Language;
    std::string why;
    switch (measure.fault) {
        case LogoFault::None:
        case LogoFault::Missing: return {};
        case LogoFault::Folder: why = kFolder.In(language); break;
        case LogoFault::NotRegular: why = kNotRegular.In(language); break;
        case LogoFault::LinkLoop: why = kLoop.In(language); break;
        case LogoFault::TooLarge: why = TooLargeReason(language); break;
        case LogoFault::NotPicture: why = kNotPicture.In(language); break;
        case LogoFault::Unreadable: why = measure.systemReason; break;
    }
    return std::string(kLogoUnreadable.In(language)) + path + " (" + why + ")";
}

void ReportFont(const ReportCanvas& c, double points) {
    OutputSurface* s = c.target.Surface();
    if (!s) return;
    s->SetFontSize(MatchFontSize(c.target, points));
}

std::int32_t ReportHeaderHeight() { return ApprovalOn() ? 200 : 150; }

std::vector<std::int32_t> ApprovalEdges(std::int32_t right) {
    const int n = ApprovalCount();
    const std::int32_t step = tSettings().Print.Landscape != 0 ? 150 : 200;
    std::vector<std::int32_t> x;
    for (int i = 0; i <= n; ++i) x.push_back(right - i * step);
    x.push_back(x.back() - 50);
    return x;
}

std::string ReportTitle() {
    if (tSettings().Print.OwnTitleOn == 1) return tSettings().Print.OwnTitle.clean();
    const int kind = nSampleCount() != 0 ? aSampleInfo(0).TestKind : tSettings().TestKind;
    std::string title = GetTestKindName(kind);
    static constexpr LanguageText kReport{" 성적서", " Test Reporter"};
    if (const auto report = kReport.Exactly(tSettings().Language)) title += *report;
    return title;
}

std::int32_t TopAboveFrame(const ReportCanvas& c, std::int32_t top, std::string_view text) {
    // 45 above the frame; higher where the text is taller than 39 units (a
    // landscape page), so that it keeps the same room from the frame's line.
    constexpr std::int32_t kAbove = 45, kClear = 6;
    const double height = MeasureTextHeight(c.target, text);
    return std::min(top - kAbove, static_cast<std::int32_t>(std::floor(top - kClear - height)));
}

void DrawPageNumber(const ReportCanvas& c, int page, int pages, std::int32_t right, std::int32_t top) {
    const std::string text = "Page: " + std::to_string(page) + " of " + std::to_string(pages);
    PrintAnchored(c.target, 1, right - 20, TopAboveFrame(c, top, text), text);
}

void DrawCompanyText(const ReportCanvas& c, std::int32_t right, std::int32_t bottom) {
    ReportFont(c, 15);
    // Below the frame, within its width and above the page's edge.
    const TextBox below{static_cast<double>(c.page.left + kReportPageMargin), static_cast<double>(bottom),
                        static_cast<double>(right), static_cast<double>(c.page.top + c.page.height)};
    PrintAnchoredInside(c.target, 1, right, bottom + 20, tSettings().CompanyText.clean(), below);
    ReportFont(c, 8);
}

std::int32_t DrawReportHeader(const ReportCanvas& c, std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom, Prompts* prompts) {
    const std::int32_t hh = ReportHeaderHeight();
    const int n = ApprovalCount();
    const std::vector<std::int32_t> x = ApprovalEdges(right);
    const std::string title = ReportTitle();
    const bool printer = c.target.IsPrinter();
    std::int32_t titleRight = right;

    SkipFailure([&] {
        if (printer) c.target.Surface()->SetLineWidth(5);
        DrawBox(c.target, left, top, right, bottom, kBlack);
        if (printer) c.target.Surface()->SetLineWidth(2);
    });
    SkipFailure([&] { DrawLine(c.target, left, top + hh, right, top + hh, kBlack); });
    if (ApprovalOn()) {
        SkipFailure([&] {
            for (std::int32_t edge : x) DrawLine(c.target, edge, top, edge, top + hh, kBlack);
        });
        titleRight = x[static_cast<std::size_t>(n) + 1];
    }
    std::optional<LogoPlace> logo;
    SkipFailure([&] { logo = PlaceLogo(c, left, top, hh, prompts); });
    if (ApprovalOn()) {
        SkipFailure([&] {
            ReportFont(c, 8);
            const ApprovalRow row = LayOutApprovalTitles(c, x, top, hh);
            DrawLine(c.target, x[static_cast<std::size_t>(n)], top + row.height, x[0], top + row.height, kBlack);
            for (const TextPlace& t : row.titles) PrintPlaced(c.target, t);
            const std::int32_t sx0 = x[static_cast<std::size_t>(n) + 1], sx1 = x[static_cast<std::size_t>(n)];
            if (tSettings().Print.SignLetters != 0) DrawSideLetters(c, {"S", "i", "g", "n"}, 40, 30, sx0, sx1, top, hh);
            else DrawSideLetters(c, {"결", "재"}, 50, 70, sx0, sx1, top, hh);
        });
    }
    std::optional<TextPlace> placed;
    SkipFailure([&] {
        // The title centred in the band; beside the logo where the logo
        // would reach it, with the logo's margin on both sides. A logo that
        // would leave it too little room there even in 10 points (wrapped
        // into the lines the band holds) is made smaller, keeping its shape,
        // as little as that takes.
        const std::int32_t limit = ApprovalOn() ? left + 120 : left;
        const double roomLeft = limit + kTitleClear, roomRight = titleRight - kTitleClear;
        ReportFont(c, TitlePoints());
        placed = PlaceTitle(c, title, limit, titleRight, roomLeft, roomRight, top, hh);
        if (logo && !title.empty() && placed->box.left < logo->Right() + kLogoMargin) {
            auto beside = [&](const LogoPlace& l) {
                const std::int32_t besideLeft =
                    std::min(titleRight, static_cast<std::int32_t>(std::ceil(l.Right() + kLogoMargin)));
                return PlaceTitle(c, title, besideLeft, titleRight, besideLeft,
                                  std::max(besideLeft, titleRight - kLogoMargin), top, hh);
            };
            // Whole: in 10 points or more, and with its words whole where
            // they can be (a word wider than the whole band's room breaks all
            // the same).
            const bool wordsCanStayWhole = WordsWhole(title, placed->lines);
            auto whole = [&](const TextPlace& p) { return p.fits && (!wordsCanStayWhole || WordsWhole(title, p.lines)); };
            TextPlace besideWhole = beside(*logo);
            if (whole(besideWhole)) {
                placed = besideWhole;
            } else {
                // The widest logo beside which the title stands whole.
                double fitting = 0, tooWide = logo->width;
                for (int i = 0; i < 16 && tooWide - fitting > 0.5; ++i) {
                    const double middle = (fitting + tooWide) / 2;
                    const std::optional<LogoPlace> smaller = LogoEndingBy(*logo, logo->x + middle);
                    (smaller && whole(beside(*smaller)) ? fitting : tooWide) = middle;
                }
                logo = LogoEndingBy(*logo, std::floor(logo->x + fitting));
                if (logo) placed = beside(*logo);
            }
        }
    });
    if (logo) SkipFailure([&] { PaintLogo(c, *logo); });
    SkipFailure([&] {
        if (placed) PrintPlaced(c.target, *placed);
        ReportFont(c, 8);
    });
    SkipFailure([&] { DrawCompanyText(c, right, bottom); });
    return top + hh;
}

}  // namespace qirel
