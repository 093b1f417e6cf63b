#include "mainwindow/panel_info.h"

#include "core/data_info.h"
#include "core/fixed_text.h"
#include "core/loaded_samples.h"
#include "core/support_func.h"
#include "core/write_failure.h"
#include "mainwindow/panel.h"

namespace qirel {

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

std::string RemarkToBox(std::string_view recordText) {
    std::string out;
    out.reserve(recordText.size());
    for (std::size_t i = 0; i < recordText.size(); ++i) {
        if (recordText[i] == '\r' && i + 1 < recordText.size() && recordText[i + 1] == '\n') continue;
        out.push_back(recordText[i]);
    }
    return out;
}

int RemarkInputLength(std::string_view boxText) {
    // Characters, not bytes: a UTF-8 lead byte starts one; LF stands for CR LF.
    int n = 0;
    for (char c : boxText) {
        const auto u = static_cast<unsigned char>(c);
        if ((u & 0xC0) == 0x80) continue;
        n += c == '\n' ? 2 : 1;
    }
    return n;
}

std::string InfoBoxText(int i) {
    if (i >= 0 && i < kInfoValueBoxes) return tDataInfo().Value[static_cast<std::size_t>(i)].clean();
    if (i == kRemarkBox) return RemarkToBox(tDataInfo().Remark.clean());
    return {};
}

std::string CommitInfoBox(int i, std::string_view boxText, std::string_view shownText,
                          const std::filesystem::path& folder) {
    if (i < 0 || i > kRemarkBox) return std::string(boxText);
    if (boxText == shownText) {
        if (nSampleCount() == 0) SaveDataInfoReported(folder);
        return std::string(shownText);
    }
    const std::string trimmed = TrimBlanks(boxText);
    if (i == kRemarkBox) {
        std::string record = CutToBytes(RemarkToRecord(trimmed), kRemarkStoredBytes);
        // A cut between CR and LF would leave half a line break.
        if (!record.empty() && record.back() == '\r') record.pop_back();
        tDataInfo().Remark.assign(record);
    } else {
        tDataInfo().Value[static_cast<std::size_t>(i)].assign(CutToBytes(trimmed, kValueStoredBytes));
    }
    std::string shown = InfoBoxText(i);
    if (shown != shownText) aInfoChanged()[static_cast<std::size_t>(i == kRemarkBox ? kInfoRemark : kInfoValueFirst + i)] = true;
    if (nSampleCount() == 0) SaveDataInfoReported(folder);
    return shown;
}

}  // namespace qirel
