#include "mainwindow/loaded_set.h"

#include "core/data_file.h"
#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings.h"

namespace qirel {

int LoadedSetCommands::SampleCount() const { return nSampleCount; }

void LoadedSetCommands::RebuildDisplayCurve(int slot) {
    if (slot >= 0 && slot < nSampleCount) qirel::RebuildDisplayCurve(slot);
}

void LoadedSetCommands::ReleaseAtExit() {
    if (IsInfoChanged() == -1) {
        const CompSaveResult r = DataCompSave(
            [this](const SaveQuestion& q) { return messages_.Ask(q.text, q.title) == -1; });
        if (!r.notWritten.empty()) {
            const bool korean = tSettings.Language == 0;
            std::string text = korean ? "수정된 데이터를 저장하지 못한 파일:" : "The edited data could not be saved in:";
            for (const auto& f : r.notWritten) text += "\r\n" + f;
            messages_.Show(text, korean ? "파일저장 확인창" : "FILE SAVE", MsgIcon::Warning);
        }
    }
    tDataInfo = tDataInfoBackup;
    ClearSampleSlots();
}

}  // namespace qirel
