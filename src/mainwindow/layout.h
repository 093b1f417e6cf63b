// The arrangement of the main window at a given window size, in twips.
//
// The graph and the result panel take the width and height that the fixed
// right-hand column and the fixed panel height leave; the right-hand column
// stays flush right; a row of small buttons stays right-aligned on the line
// above the result panel.
#pragma once

namespace qirel {

// Twips per logical pixel: the window works in twips, Qt scales logical
// pixels to the screen.
inline constexpr int kLayoutTwipsPerPixel = 15;

// Rounds twips to the nearest logical pixel.
constexpr int TwipsToPixels(int twips) {
    return twips >= 0 ? (twips + kLayoutTwipsPerPixel / 2) / kLayoutTwipsPerPixel
                      : -((-twips + kLayoutTwipsPerPixel / 2) / kLayoutTwipsPerPixel);
}
constexpr int PixelsToTwips(int pixels) { return pixels * kLayoutTwipsPerPixel; }

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

// Fixed sizes of the window's controls (twips).
namespace twips {
inline constexpr int kWindowWidth = 18000;  // the window placed at start-up
inline constexpr int kWindowHeight = 13500;
inline constexpr int kMinWidth = 10000;  // smallest normal window
inline constexpr int kMinHeight = 7000;
inline constexpr int kToolbarHeight = 660;
inline constexpr int kStatusHeight = 375;
inline constexpr int kStatusPanelMinWidth = 2500;
inline constexpr int kFraMainLeft = 120, kFraMainTop = 720;
inline constexpr int kGraLeft = 840, kGraTop = 480;
inline constexpr int kResultLeft = 120, kResultHeight = 3015;
inline constexpr int kGridLeft = 120, kGridTop = 480, kGridHeight = 2415;
inline constexpr int kElonLeft = 120, kElonTop = 480, kElonWidth = 3015, kElonHeight = 2415;
inline constexpr int kAverageLeft = 3240, kAverageTop = 480, kAverageHeight = 975;
inline constexpr int kReMathLeft = 3240, kReMathTop = 1560, kReMathHeight = 1335;
inline constexpr int kAutoSaveTop = 120, kAutoSaveWidth = 6975, kAutoSaveHeight = 855;
inline constexpr int kTestTop = 1080, kTestWidth = 3735, kTestHeight = 1455;
inline constexpr int kStartLoadTop = 2640, kStartLoadWidth = 3735, kStartLoadHeight = 1215;
inline constexpr int kManual0Top = 1080, kManual0Width = 3135, kManual0Height = 2775;
inline constexpr int kManual1Top = 1080, kManual1Width = 3015, kManual1Height = 2775;
inline constexpr int kInfoTabsTop = 3960, kInfoTabsWidth = 6975, kInfoTabsHeight = 4935;
inline constexpr int kMonitWidth = 5535, kMonitHeight = 1815;
inline constexpr int kResultButtonWidth = 495, kResultButtonHeight = 375;
inline constexpr int kRowButton = 375;
inline constexpr int kAxisCaptionHeight = 180, kYunitTop = 240;
inline constexpr int kXunitDesignWidth = 870, kYunit1DesignWidth = 780;
}  // namespace twips

// The row of small buttons above the result panel, right to left.
enum RowButton {
    kRowClear,
    kRowAutoSize,
    kRowCross,
    kRowWidth,
    kRowReYield,
    kRowReturn,
    kRowSavePicture,
    kRowGraphTry,
    kRowButtonCount
};

// Every place the layout sets. Rectangles of controls inside `fraMain` are
// relative to it, those inside the result panel's pages relative to the
// result panel, the window's own (`fraMain`) relative to the window.
struct MainLayout {
    int windowWidth = 0;   // after the minimum of a normal window
    int windowHeight = 0;
    TwipRect fraMain;
    TwipRect fraAutoSave, fraTest, fraStartLoad, fraManual0, fraManual1, sstInfo, fraMonit;
    TwipRect graMain;
    TwipRect lblXunit, lblYunit1;  // the first Y caption keeps its place (840, 240)
    TwipRect sstResult;
    TwipRect grdResult, txtStatusBox, fraElonPoint, fraAverage, fraReMath;
    TwipRect cmdQ, cmdSaveResult;
    TwipRect row[kRowButtonCount];
};

// The layout for an outer window size W × H (twips). A normal window is
// held at its minimum size; a maximised one is laid out as it is. Sizes that
// would come out below zero on a tiny screen are held at zero.
// `xunitWidth` and `yunit1Width` are the widths of the two axis captions,
// which follow their texts.
MainLayout ComputeLayout(int width, int height, bool maximised,
                         int xunitWidth = twips::kXunitDesignWidth,
                         int yunit1Width = twips::kYunit1DesignWidth);

}  // namespace qirel
