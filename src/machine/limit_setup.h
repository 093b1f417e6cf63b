// The limits of one test kind as their dialog shows and takes them: the load
// maximum and minimum of one load range, the displacement maximum and
// minimum, the four check boxes, the units and the captions of each language.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/box_entry.h"
#include "core/settings_record.h"

namespace qirel {

inline constexpr int kLimitBoxes = 4;  // load maximum, load minimum, displacement maximum, minimum

struct LimitDialogValues {
    std::array<std::string, kLimitBoxes> boxes;  // the texts of the boxes
    std::array<bool, kLimitBoxes> checked{};     // the check boxes
    std::string forceUnit;                       // beside the load boxes
    std::string lengthUnit;                      // beside the displacement boxes
};

// What the dialog shows for test kind `kind` (0..9) and load range `range`
// (0..3): the load limits of that range in the kind's load format, the
// displacement limits in its displacement format, each check box ticked for
// any flag but 0. A load range outside 0..3 shows its load boxes at 0.
LimitDialogValues LimitDialogLoad(const SettingsRecord& s, int kind, int range);

// The text of box `box` once it is left: its leading number (0 without one)
// in the box's format.
std::string LimitBoxText(const SettingsRecord& s, int kind, int box, std::string_view text);

// OK: the leading numbers of the boxes become the load limits of `range` and
// the displacement limits of the kind, the check boxes its flags (1 ticked,
// 0 not). Only what the operator changed is stored: a box he did not edit,
// and a check box as `shown` gave it (LimitDialogLoad's), keep their stored
// values unrounded; a number beyond the range of numbers is not taken. No
// range test: a minimum above the maximum, 0 and negative values are stored
// as typed. A load range outside 0..3 stores no load limit. The settings file
// is the caller's.
void LimitDialogCommit(SettingsRecord& s, int kind, int range, const LimitDialogValues& shown,
                       const std::array<BoxEntry, kLimitBoxes>& boxes, const std::array<bool, kLimitBoxes>& checked);

struct LimitDialogCaptions {
    std::string title;
    std::string ok, cancel;
};
// The captions of `language` (0 Korean, 1 English) for the kind named
// `kindName`; none for any other language (the design texts stay).
std::optional<LimitDialogCaptions> LimitDialogCaptionsFor(int language, std::string_view kindName);

}  // namespace qirel
