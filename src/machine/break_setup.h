// The break detection setup of one test kind as its dialog shows and takes
// it: the four boxes (load drop, drop ratio in percent, arming load,
// displacement jump) with their number formats, the two check boxes, the
// units and the captions of each language.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/box_entry.h"
#include "core/settings_record.h"

namespace qirel {

inline constexpr int kBreakBoxes = 4;
enum BreakBox : int { kBoxLoadDrop = 0, kBoxDropRatio = 1, kBoxArmLoad = 2, kBoxDispJump = 3 };

struct BreakDialogValues {
    std::array<std::string, kBreakBoxes> boxes;  // the texts of the boxes
    bool loadOn = false;                          // the load tests' box ticked
    bool dispOn = false;                          // the displacement test's box ticked
    std::string forceUnit;                        // beside the load drop and the arming load
    std::string lengthUnit;                       // beside the displacement jump
};

// What the dialog shows for test kind `kind` (0..9): the values in their
// formats (loads in the kind's load decimals, the ratio × 100 in "#0.00",
// the jump in its displacement decimals), the boxes ticked for any value
// but 0.
BreakDialogValues BreakDialogLoad(const SettingsRecord& s, int kind);

// The text of box `box` once it is left: its leading number (0 without one)
// in the box's format.
std::string BreakBoxText(const SettingsRecord& s, int kind, int box, std::string_view text);

// OK: the leading numbers of the boxes (the ratio divided by 100) and the
// two boxes' states (1 ticked, 0 not) become the break settings of the kind;
// no range is checked. Only what the operator changed is stored: a box he
// did not edit, and a check box as `shown` gave it (BreakDialogLoad's), keep
// their stored values unrounded; a number beyond the range of numbers is not
// taken. The settings file is the caller's.
void BreakDialogCommit(SettingsRecord& s, int kind, const BreakDialogValues& shown,
                       const std::array<BoxEntry, kBreakBoxes>& boxes, bool loadOn, bool dispOn);

struct BreakDialogCaptions {
    std::string title;
    std::string fraLoad, fraDisp;
    std::string chkLoad, chkDisp;
    std::string ok, cancel;
    bool korean = false;  // which explanation pictures are shown
};
// The captions of `language` (0 Korean, 1 English) for the kind named
// `kindName`; none for any other language (the design texts stay).
std::optional<BreakDialogCaptions> BreakDialogCaptionsFor(int language, std::string_view kindName);

}  // namespace qirel
