// The line colour dialog `dlgSetLineColor` without its window: the forty
// curve colours (ten loaded-sample slots by load, displacement, strength and
// elongation), the two yield line colours and the curve widths on the screen
// and on paper, as the dialog shows them and as OK stores them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings_record.h"

namespace qirel {

inline constexpr int kColorSlots = 10;
inline constexpr int kColorQuantities = 4;  // load, displacement, strength, elongation
inline constexpr int kColorLabels = kColorSlots * kColorQuantities;

// The dialog shows slot s, quantity q in label 4 s + q (a row per slot); the
// settings keep it at entry 10 q + s. -1 for an index outside 0..39.
int CurveEntryOfLabel(int label);
int LabelOfCurveEntry(int entry);

// The width boxes: 0 the screen (1..5), 1 the printer (1..8).
inline constexpr std::array<int, 2> kLineWidthMax{5, 8};
// A width box left: the leading number rounded to a 16-bit whole number
// (halves to even), below 1 taken as 1, above the box's maximum as that.
std::int16_t LineWidthOf(std::string_view text, int box);
std::string LineWidthText(std::string_view text, int box);

// What the dialog shows: the colours of its labels (0x00BBGGRR) and the texts
// of its width boxes.
struct LineColorForm {
    std::array<std::uint32_t, kColorLabels> label{};  // lblFile(0..39)
    std::array<std::uint32_t, 2> yield{};              // lblYield(0..1)
    std::array<std::string, 2> width;                  // txtLineW(0..1)
    // Whether the operator edited each width box (a form made in code counts
    // both as typed): one he did not edit keeps the stored width, one he
    // edited holds the text he typed.
    std::array<bool, 2> widthEdited{true, true};
};

// The form of the settings.
LineColorForm LoadLineColorForm(const SettingsRecord& s);
// OK: the colours and the widths the operator typed (by the width boxes'
// rule, LineWidthOf) into the settings. Nothing else changes.
void StoreLineColorForm(const LineColorForm& f, SettingsRecord& s);

}  // namespace qirel
