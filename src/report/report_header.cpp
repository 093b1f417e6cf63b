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

// Paints the logo; returns its right edge, none when nothing was painted.
std::optional<double> DrawLogo(const ReportCanvas& c, std::int32_t left, std::int32_t top, std::int32_t hh,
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
    // 0.7 of the band high, and as wide as the picture's shape asks on the
    // device: where page units are wider than high (landscape) the logo is
    // fewer units wide.
    const double s = 0.7 * hh / h;
    const double aspect = surface->UnitAspect() > 0 ? surface->UnitAspect() : 1.0;
    const double x = left + kLogoMargin, width = w * s / aspect;
    painter->Paint(*surface, path, x, top + (hh - h * s) / 2, width, h * s, tSettings().Print.MarkBlack != 0);
    return x + width;
}

// The left limit of a title `titleWidth` wide, centred between `left` and
// `right`, beside a logo whose right edge is `logoRight` (none: no logo):
// none where the logo and its margin end before the title starts; otherwise
// the end of the margin (at most `right`), so that the title is centred in
// the room beside the logo.
std::optional<std::int32_t> TitleLeftBesideLogo(std::int32_t left, std::int32_t right, double titleWidth,
                                                std::optional<double> logoRight) {
    if (!logoRight) return std::nullopt;
    // Where the title starts centred between its limits (as PrintCentered
    // puts it; one too wide for them is made smaller and starts at `left`).
    const double centred = static_cast<double>(
        RoundHalfEven(static_cast<double>(right - left - RoundHalfEven(titleWidth)) / 2 + left));
    const double start = std::max<double>(centred, left);
    const double clear = *logoRight + kLogoMargin;
    if (!(clear > start)) return std::nullopt;
    // A logo across the whole band leaves the title no room at all.
    return static_cast<std::int32_t>(std::min<double>(std::ceil(clear), right));
}

}  // namespace

std::string LogoFaultMessage(const std::string& path, const LogoMeasure& measure) {
    static constexpr LanguageText kFolder{"폴더입니다", "it is a folder"};
    static constexpr LanguageText kNotRegular{"일반 파일이 아닙니다", "it is not a regular file"};
    static constexpr LanguageText kLoop{"심볼릭 링크가 순환합니다", "its symbolic links form a loop"};
    static constexpr LanguageText kTooLarge{"너무 큽니다 (128 MB 또는 2500만 화소 초과)",
                                            "it is too large (above 128 MB or 25 million pixels)"};
    static constexpr LanguageText kNotPicture{"읽을 수 있는 그림이 아닙니다", "it is not a picture that can be read"};
    const int language = tSettings().Language;
    std::string why;
    switch (measure.fault) {
        case LogoFault::None:
        case LogoFault::Missing: return {};
        case LogoFault::Folder: why = kFolder.In(language); break;
        case LogoFault::NotRegular: why = kNotRegular.In(language); break;
        case LogoFault::LinkLoop: why = kLoop.In(language); break;
        case LogoFault::TooLarge: why = kTooLarge.In(language); break;
        case LogoFault::NotPicture: why = kNotPicture.In(language); break;
        case LogoFault::Unreadable: why = measure.systemReason; break;
    }
    return std::string(kLogoUnreadable.In(language)) + path + " (" + why + ")";
}

void ReportFont(const ReportCanvas& c, double points) {
    OutputSurface* s = c.target.Surface();
    if (!s) return;
    s->SetFontSize(c.target.IsPrinter() ? points : MatchFontSize(c.target, points));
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

void DrawPageNumber(const ReportCanvas& c, int page, int pages, std::int32_t right, std::int32_t top) {
    PrintAnchored(c.target, 1, right - 20, top - 45,
                  "Page: " + std::to_string(page) + " of " + std::to_string(pages));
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
            DrawLine(c.target, x[static_cast<std::size_t>(n)], top + 50, x[0], top + 50, kBlack);
        });
        titleRight = x[static_cast<std::size_t>(n) + 1];
    }
    std::optional<double> logoRight;
    SkipFailure([&] { logoRight = DrawLogo(c, left, top, hh, prompts); });
    if (ApprovalOn()) {
        SkipFailure([&] {
            ReportFont(c, 8);
            for (int j = 0; j < n; ++j) {
                const std::string text = tSettings().Print.ApprovalTitle[static_cast<std::size_t>(n - 1 - j)].clean();
                const std::int32_t l = x[static_cast<std::size_t>(j) + 1], r = x[static_cast<std::size_t>(j)];
                if (MeasureTextWidth(c.target, text) <= r - l) {
                    PrintInBox(c.target, 4, l, r, top, top + 50, text);
                } else {
                    const std::int32_t y = RoundHalfEven32(top + (50 - MeasureTextHeight(c.target, text)) / 2);
                    PrintCenteredInside(c.target, l, r, y, text, TextBox{double(l), double(top), double(r), double(top + 50)});
                }
            }
            const std::int32_t sx0 = x[static_cast<std::size_t>(n) + 1], sx1 = x[static_cast<std::size_t>(n)];
            if (tSettings().Print.SignLetters != 0) {
                const char* letters[] = {"S", "i", "g", "n"};
                for (int i = 0; i < 4; ++i) PrintCentered(c.target, sx0, sx1, top + 40 + 30 * i, letters[i]);
            } else {
                PrintCentered(c.target, sx0, sx1, top + 50, "결");
                PrintCentered(c.target, sx0, sx1, top + 120, "재");
            }
        });
    }
    SkipFailure([&] {
        ReportFont(c, tSettings().Print.TitleSize[0]);
        // Beside the logo where it would reach the title, and smaller where
        // it is too wide for the room there; it then keeps the logo's margin
        // from its right limit too.
        const std::int32_t limit = ApprovalOn() ? left + 120 : left;
        const std::optional<std::int32_t> beside =
            TitleLeftBesideLogo(limit, titleRight, MeasureTextWidth(c.target, title), logoRight);
        const std::int32_t titleLeft = beside.value_or(limit);
        const std::int32_t fitRight = beside ? std::max(titleLeft, titleRight - kLogoMargin) : titleRight;
        const std::int32_t y = RoundHalfEven32(top + (hh - MeasureTextHeight(c.target, title)) / 2.0);
        PrintCenteredInside(c.target, titleLeft, titleRight, y, title,
                            TextBox{double(titleLeft), double(top), double(fitRight), double(top + hh)});
        ReportFont(c, 8);
    });
    SkipFailure([&] { DrawCompanyText(c, right, bottom); });
    return top + hh;
}

}  // namespace qirel
