// The sample-information boxes of the panel: the ten values and the remark of
// the current test information `tDataInfo()`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qirel {

inline constexpr int kInfoValueBoxes = 10;  // txtDataBuff(0..9)
inline constexpr int kRemarkBox = 10;       // txtDataBuff(10)

// What a value box and the remark box accept as typed (the edit box's own
// limit: characters, a line break of the remark counting two) and what is
// stored of it (bytes of code page 949: one less than the record's field).
inline constexpr int kValueInputLimit = 49;
inline constexpr int kRemarkInputLimit = 500;
inline constexpr std::int16_t kValueStoredBytes = 49;
inline constexpr std::int16_t kRemarkStoredBytes = 499;

// The remark as the record keeps it (lines ended by CR LF) and as its box
// shows it (lines ended by LF).
std::string RemarkToRecord(std::string_view boxText);
std::string RemarkToBox(std::string_view recordText);

// The length of a remark box text as its input limit counts it.
int RemarkInputLength(std::string_view boxText);

// The text box i (0..10) shows for the current test information.
std::string InfoBoxText(int i);

// Commit of box i (leaving it, or Enter): a text equal to `shownText` (what
// the program last put in the box) stores nothing. Otherwise the text without
// surrounding blanks, cut to the stored byte limit, goes into
// tDataInfo().Value(i) (the remark for 10); when the text shown afterwards
// differs from `shownText` the field's change flag is set. With no sample
// loaded "Datainfo.cfg" is written (every time). Returns the text the box
// shows afterwards; a box index outside 0..10 changes nothing and returns the
// text as given.
std::string CommitInfoBox(int i, std::string_view boxText, std::string_view shownText,
                          const std::filesystem::path& folder);

}  // namespace qirel
