/*
 * Turns a zoom into page and picture sizes in pixels from fixed page units and twip factors, keeps
 * panning within the picture, and proposes and resolves the saved picture's file name and format.
 */
#include "report/preview.h"

#include <algorithm>
#include <cctype>

#include "core/fixed_text.h"
#include "core/language.h"
#include "core/numfmt.h"

namespace qirel {

namespace {

constexpr double kTwipsAcross = 2.95;
constexpr double kTwipsDown = 2.790909;
constexpr double kTwipsPerPixel = 15;
constexpr double kUnitsWide = 2400;
constexpr double kUnitsHigh = 3300;

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// Landscape swaps the unit counts but not the factors. Portrait at zoom 1: 2400·2.95/15 = 472
// across, 3300·2.790909/15 ≈ 613.99998 → 614 down. Landscape: 649 across, 446.545 → 447 down.
PixelSize PreviewPageSize(double zoom, bool landscape) {
    const double across = landscape ? kUnitsHigh : kUnitsWide;
    const double down = landscape ? kUnitsWide : kUnitsHigh;
    return {static_cast<int>(RoundHalfEven(across * zoom * kTwipsAcross / kTwipsPerPixel)),
            static_cast<int>(RoundHalfEven(down * zoom * kTwipsDown / kTwipsPerPixel))};
}

PixelSize PreviewPictureSize(double zoom, bool landscape, int pages) {
    PixelSize page = PreviewPageSize(zoom, landscape);
    // Pages below 1 count as 1; only the width grows.
    page.width *= std::max(1, pages);
    return page;
}

int PanPosition(int position, int delta, int pictureExtent, int viewExtent) {
    // Picture 1000, view 400: lowest = −600, so position −100 moved by −700 stops at −600. A
    // picture of 300 in that view gives lowest 0 and cannot move.
    const int lowest = std::min(0, viewExtent - pictureExtent);
    return std::clamp(position + delta, lowest, 0);
}

std::string PreviewPictureName(int sampleCount, std::string_view firstSamplePath,
                               const std::filesystem::path& programFolder) {
    if (sampleCount <= 0) return (programFolder / "Sample.bmp").string();
    // The last four characters are cut whatever they are, so the path must carry a three-letter
    // extension for the result to keep its whole name.
    const std::string_view base = firstSamplePath.substr(0, firstSamplePath.size() - std::min<std::size_t>(4, firstSamplePath.size()));
    return TrimBlanks(base) + ".bmp";
}

std::string PreviewSaveFilter(int language) {
    static constexpr LanguageText kFilter{"이미지파일(*.bmp)|*.bmp|PNG 이미지파일(*.png)|*.png|",
                                          "File(*.bmp)|*.bmp|PNG File(*.png)|*.png|"};
    return std::string(kFilter.In(language));
}

std::string PictureFileName(std::string_view chosen, int filterIndex) {
    const std::filesystem::path p{std::string(chosen)};
    // Any existing extension is kept as typed. Filter index 2 adds ".png"; every other index adds
    // ".bmp".
    if (p.has_extension()) return std::string(chosen);
    return std::string(chosen) + (filterIndex == 2 ? ".png" : ".bmp");
}

PictureFormat PictureFormatOf(std::string_view fileName) {
    // Compared in lower case, so "A.PNG" gives Png; no extension or any other one gives Bmp.
    const std::string ext = Lower(std::filesystem::path{std::string(fileName)}.extension().string());
    return ext == ".png" ? PictureFormat::Png : PictureFormat::Bmp;
}

}  // namespace qirel
