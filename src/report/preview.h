// The preview window's logic: the zoom steps, the size of the page picture,
// the panning of the picture under the pointer, and the picture file's
// proposed name and format.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace qirel {

// The zoom of the menu items "1x", "1.5x", "2x" and "2.5x".
inline constexpr std::array<double, 4> kPreviewZoomSteps{1.0, 1.5, 2.0, 2.5};

// The size of something in screen pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// One page of the picture at `zoom`: 2400 × 3300 preview units, a unit
// 2.95 twips across and 2.790909 twips down, 15 twips to the pixel; a
// landscape page lies on its side. Whole pixels, halves to even.
PixelSize PreviewPageSize(double zoom, bool landscape);
// The whole picture: `pages` pages side by side.
PixelSize PreviewPictureSize(double zoom, bool landscape, int pages);

// Where the picture's top-left corner goes when the pointer moved by `delta`
// pixels: never right of or below the view's corner, and never so far up or
// left that the picture's far edge leaves the view's far edge (a picture
// smaller than the view stays at 0).
int PanPosition(int position, int delta, int pictureExtent, int viewExtent);

// The proposed name of the picture file: the first loaded sample's path less
// its last four characters (its extension), trimmed, with ".bmp"; with no
// sample loaded "Sample.bmp" in the program folder.
std::string PreviewPictureName(int sampleCount, std::string_view firstSamplePath,
                               const std::filesystem::path& programFolder);

// The picture formats of the save dialog, by its filter index.
enum class PictureFormat { Bmp, Png };
// The save dialog's filter in the language (0 Korean, anything else English):
// bitmap first, PNG second.
std::string PreviewSaveFilter(int language);
// The name as it is written, and its format: a name without an extension
// gets the extension of the chosen filter; ".png" (in any case) is written
// as PNG, any other name as a bitmap.
std::string PictureFileName(std::string_view chosen, int filterIndex);
PictureFormat PictureFormatOf(std::string_view fileName);

}  // namespace qirel
