/*
 * Converts the ten value boxes and the remark box to and from the fields of tDataInfo().
 * InfoBoxText gives a field in display form, with the remark's line ends shown as LF.
 * CommitInfoBox stores an edited box's trimmed, byte-cut text and flags the field only when its
 * shown text changed.
 */
#include "mainwindow/panel_info.h"

#include "core/data_info.h"
#include "core/fixed_text.h"
#include "core/loaded_samples.h"
#include "core/support_func.h"
#include "core/write_failure.h"
#include "mainwindow/panel.h"

namespace qirel {

// Adds a CR only before an LF that lacks one, so line breaks already stored as CR LF are not
// doubled: "a\nb\r\nc" becomes "a\r\nb\r\nc".
std::string RemarkToRecord(std::string_view boxText) {
    std::string out;
    out.reserve(boxText.size() + 8);
    for (std::size_t i = 0; i < boxText.size(); ++i) {
        const char c = boxText[i];
        if (c == '\n' && (i == 0 || boxText[i - 1] != '\r')) out += "\r\n";
        else out.push_back(c);
    }
    return out;
}

// Drops each CR directly followed by an LF; a lone CR, or one at the very end, stays.
std::string RemarkToBox(std::string_view recordText) {
    std::string out;
    out.reserve(recordText.size());
    for (std::size_t i = 0; i < recordText.size(); ++i) {
        if (recordText[i] == '\r' && i + 1 < recordText.size() && recordText[i + 1] == '\n') continue;
        out.push_back(recordText[i]);
    }
    return out;
}

std::string InfoBoxText(int i) {
    if (i >= 0 && i < kInfoValueBoxes) return tDataInfo().Value[static_cast<std::size_t>(i)].clean();
    if (i == kRemarkBox) return RemarkToBox(tDataInfo().Remark.clean());
    return {};
}

std::string CommitInfoBox(int i, const BoxEntry& box, const std::filesystem::path& folder) {
    if (i < 0 || i > kRemarkBox) return box.text;
    if (!box.edited) {
        if (nSampleCount() == 0) SaveDataInfoReported(folder);
        return box.text;
    }
    // Read in display form, so the comparison below tells whether the box's shown text changed,
    // not whether the record bytes did.
    const std::string before = InfoBoxText(i);
    const std::string trimmed = TrimBlanks(box.text);
    if (i == kRemarkBox) {
        std::string record = CutToBytes(RemarkToRecord(trimmed), kRemarkStoredBytes);
        // A cut between CR and LF would leave half a line break.
        if (!record.empty() && record.back() == '\r') record.pop_back();
        tDataInfo().Remark.assign(record);
    } else {
        tDataInfo().Value[static_cast<std::size_t>(i)].assign(CutToBytes(trimmed, kValueStoredBytes));
    }
    std::string shown = InfoBoxText(i);
    if (shown != before) aInfoChanged()[static_cast<std::size_t>(i == kRemarkBox ? kInfoRemark : kInfoValueFirst + i)] = true;
    if (nSampleCount() == 0) SaveDataInfoReported(folder);
    return shown;
}

}  // namespace qirel
