// The test-condition panel of the main window, without the window: number
// formats of the current test kind, the reading of a box's number, the
// colours and display states of the boxes and the arrow-key movement inside
// each group of boxes. The groups' commits (each given the box's text and
// whether the operator edited it) are in panel_info.h, panel_geometry.h,
// panel_conditions.h and panel_steps.h; the Qt side is
// mainwindow/ui/frm_main_panel.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/arrow_key.h"

namespace qirel {

// ---- Numbers ------------------------------------------------------------------

// Axis quantities whose decimals the panel uses (places of GraphSetup.Decimals).
enum PanelQuantity : int {
    kQtyLoad = 0,
    kQtyDisp = 1,
    kQtyStrength = 2,
    kQtyElong = 3,
    kQtyTime = 4,
    kQtyArea = 5,
};

// The decimals the current test kind gives quantity q; -1 when the stored
// count lies outside 0..5 (the quantity then has no format).
int PanelDecimals(int q);

// The value in `decimals` fixed decimals ("#0" .. "#0.00000"); with decimals
// outside 0..5, or a value of kLargestFixedBoxNumber or more (which only a
// damaged or foreign file gives: fixed, it would be hundreds of digits), the
// plain general form (up to 15 significant digits, no trailing zeros: 12.5 →
// "12.5", 2.5e20 → "2.5E+20").
inline constexpr double kLargestFixedBoxNumber = 1e15;
std::string FormatDecimals(double value, int decimals);
// The value in the format of quantity q of the current test kind (an area:
// FormatSectionArea, with the digits it needs).
std::string FormatQuantity(double value, int q);

// The number at the start of a box's text (ParseLeadingNumber: period as the
// decimal point, a text without a leading number reads 0).
double BoxNumber(std::string_view text);
// The same, or no value when the text does not start with a number (blanks
// and a sign aside) or the number is not finite.
std::optional<double> ReadBoxNumber(std::string_view text);

// ---- Colours and display states ----------------------------------------------

enum class BoxColor {
    Window,       // the system window colour: a value in use
    Grey,         // 0x00E0E0E0: a value not in use
    LightYellow,  // 0x0080FFFF: a computed area that cannot be typed
    Yellow,       // 0x0000FFFF: the current lot row, the chosen geometry mode
};

// The colour as red, green, blue (Window has none: the system decides).
struct Rgb {
    int r = 0, g = 0, b = 0;
};
std::optional<Rgb> BoxColorRgb(BoxColor c);
// Text colour of the current lot row's number: 0x00C000C0.
inline constexpr Rgb kCurrentRowText{192, 0, 192};

struct BoxState {
    bool enabled = true;
    bool readOnly = false;
    BoxColor color = BoxColor::Window;
    friend bool operator==(const BoxState&, const BoxState&) = default;
};

// ---- Arrow keys ----------------------------------------------------------------

// The groups of input boxes.
enum class BoxGroup { DataBuff, Value, ValLot, Filter, Buff, CntBuff, Hold0, AnaBuff };
inline constexpr int kBoxGroups = 8;

// How a group is laid out for the arrow keys.
struct BoxGrid {
    int count = 0;            // boxes 0 .. count - 1 that the arrows move over
    int columns = 1;          // boxes per row (rows follow each other)
    bool leftRight = false;   // Left and Right move inside the row
    bool arrows = true;       // false: the arrows do nothing
    bool passHidden = true;   // hidden boxes are passed over (disabled ones always are)
};
BoxGrid GridOf(BoxGroup group);

// The box the focus moves to from box `from` with an arrow key: the
// previous or next box (Up, Down; in a table the same column of the previous
// or next row), or the previous or next box of the row (Left, Right), wrapping,
// repeated past every box for which `usable` is false. No value when the key
// does not move in this group or when no other usable box is found (the focus
// stays).
std::optional<int> ArrowTarget(const BoxGrid& grid, int from, ArrowKey key,
                               const std::function<bool(int)>& usable);

}  // namespace qirel
