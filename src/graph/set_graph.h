// The graph setup dialog `frmSetGraph` without its window: what it shows (its
// form, filled from the settings), the rules its boxes follow when they are
// left, and the entries of its unit lists. Apply (graph/apply_setup.h) takes
// the form back into the settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_record.h"

namespace qirel {

inline constexpr int kSetGraphRangeBoxes = 10;   // txtBuff(0..9)
inline constexpr int kSetGraphDecimalBoxes = 6;  // txtPoint(0..5)
inline constexpr int kSetGraphQuantities = 5;    // rows of the axis-quantity table
inline constexpr int kInsertLineChoices = 6;     // "0" .. "5"
inline constexpr int kInsertLineStyles = 5;      // solid, dash, dot, dash-dot, dash-dot-dot
// Entries of the display unit lists: seven forces, five lengths ("um" is not
// offered), five areas, 36 strengths, one time ("sec").
inline constexpr int kLoadUnitChoices = 7;
inline constexpr int kLengthUnitChoices = 5;
inline constexpr int kAreaUnitChoices = 5;
inline constexpr int kStressUnitChoices = 36;
inline constexpr int kTimeUnitChoices = 1;

// Everything the dialog shows that Apply reads. A list or an option group
// that shows no entry (a stored code outside it) holds -1 here; Apply then
// keeps the stored value.
template <std::size_t N>
constexpr std::array<bool, N> AllTyped() {
    std::array<bool, N> all{};
    all.fill(true);
    return all;
}

struct GraphSetupForm {
    int kind = 0;                                  // the test kind edited (nGraphKind)
    std::int32_t xQuantity = 1;                    // nXChoice
    std::array<std::int32_t, 2> yQuantity{0, 1};   // aYChoice: Y axis 0 and the second Y axis
    bool secondYAxis = false;                      // chkY1
    bool xLinesFixed = false;                      // chkXLineHold
    bool yLinesFixed = false;                      // chkYLineHold
    std::array<std::string, 2> lines{"10", "10"};  // txtLine: X and Y grid divisions
    int insertLinesX = 0;                          // cboLineX
    int insertLinesY = 0;                          // cboLineY
    int insertLineStyle = 2;                       // the optLine that is on
    std::array<std::string, kSetGraphDecimalBoxes> decimals;  // txtPoint
    std::array<std::string, kSetGraphRangeBoxes> range;       // txtBuff: minimum, maximum per row
    // Whether the operator edited each box since the dialog showed the stored
    // setup (a form made in code counts every box as typed). A box he did not
    // edit keeps the stored value, unrounded; one he edited holds the text he
    // typed, which Apply takes by the box's rule (not the box's display).
    std::array<bool, kSetGraphRangeBoxes> rangeEdited = AllTyped<kSetGraphRangeBoxes>();
    std::array<bool, 2> linesEdited = AllTyped<2>();
    std::array<bool, kSetGraphDecimalBoxes> decimalsEdited = AllTyped<kSetGraphDecimalBoxes>();
    std::array<bool, 2> autoScale{};               // chkGAutoSize: during a test, at file open
    bool breakPointView = false;                   // chkBrkView
    // The unit lists: load, length, stress, area and time (Temp is not shown).
    std::int16_t loadUnit = 0;
    std::int16_t lengthUnit = 0;
    std::int16_t stressUnit = 0;
    std::int16_t areaUnit = 1;
    std::int16_t timeUnit = 0;
};

// The form of the settings' graph setup of `kind` (0..9) and of the display
// settings, as the dialog shows it when it opens.
GraphSetupForm LoadGraphSetupForm(const SettingsRecord& s, int kind);

// The AxisRange entry edited by range row `row` (0 load, 1 displacement,
// 2 strength, 3 elongation, 4 time): the row itself, time's range being
// entry 5.
int RangeEntryOfRow(int row);
// The decimals entry that formats range box `box` (box / 2: load,
// displacement, strength, elongation, time).
inline int DecimalsOfRangeBox(int box) { return box / 2; }

// A range value in the number format of decimals entry `d` of `g` (a stored
// count outside 0..5 takes the entry's default).
std::string RangeText(double value, const GraphSetup& g, int d);

// ---- The boxes when they are left ----

// A grid-division count: the leading number rounded to a whole number (halves
// to even), 1 for anything up to 0 and 19 for anything from 20 on.
std::int32_t LineCountOf(std::string_view text);
std::string LineCountText(std::string_view text);
// A number of decimals: the leading number rounded (halves to even), kept in
// 0..4.
std::int16_t DecimalsCountOf(std::string_view text);
std::string DecimalsCountText(std::string_view text);
// Range box `box` (0..9): its leading number in the format of the stored
// decimals of its row (not of a decimals box not yet applied).
std::string RangeBoxText(std::string_view text, const GraphSetup& g, int box);

// ---- The unit lists ----

// The force, length, area and time names offered, by list index (= code);
// the area names in the spelling of `language` (0 Korean, otherwise English).
std::vector<std::string> LoadUnitEntries();
std::vector<std::string> LengthUnitEntries();
std::vector<std::string> AreaUnitEntries(int language);
std::vector<std::string> TimeUnitEntries();
// The 36 strength entries (code = list index) in their long form: a force per
// area, or, with `perLength`, a force per length (code 35 then has an empty
// entry).
std::vector<std::string> StrengthUnitEntries(bool perLength, int language);

// The list index showing a stored code, or -1 when the list has no such entry.
inline int ListIndexOf(int code, int entries) { return code >= 0 && code < entries ? code : -1; }

}  // namespace qirel
