// The sample-information boxes of the panel: the ten values and the remark of
// the current test information `tDataInfo()`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/box_entry.h"

namespace qirel {

inline constexpr int kInfoValueBoxes = 10;  // txtDataBuff(0..9)
inline constexpr int kRemarkBox = 10;       // txtDataBuff(10)

// What a value box and the remark box keep: bytes of code page 949, one less
// than the record's field (the remark's line breaks as CR LF). Each box takes
// no more than that; a value box also takes at most kValueInputLimit
// characters.
inline constexpr int kValueInputLimit = 49;
inline constexpr std::int16_t kValueStoredBytes = 49;
inline constexpr std::int16_t kRemarkStoredBytes = 499;

// The remark as the record keeps it (lines ended by CR LF) and as its box
// shows it (lines ended by LF).
std::string RemarkToRecord(std::string_view boxText);
std::string RemarkToBox(std::string_view recordText);

// The text box i (0..10) shows for the current test information.
std::string InfoBoxText(int i);

// Commit of box i (leaving it, or Enter): a box the operator did not edit
// stores nothing. An edited box's text without surrounding blanks, cut to the
// stored byte limit, goes into tDataInfo().Value(i) (the remark for 10); when
// that changes the stored text the field's change flag is set. With no sample
// loaded "Datainfo.cfg" is written (every time). Returns the text the box
// shows afterwards; a box index outside 0..10 changes nothing and returns the
// text as given.
std::string CommitInfoBox(int i, const BoxEntry& box, const std::filesystem::path& folder);

}  // namespace qirel
