#include "analysis/ui/setup_dialogs.h"

#include "core/settings.h"

namespace qirel {

void ReportSettingsNotSaved(Prompts& prompts, const std::filesystem::path& folder) {
    const std::string path = (folder / kSettingsFileName).string();
    if (tSettings.Language == 0)
        prompts.Show("파일을 저장할 수 없습니다.\r\n" + path, "파일저장 확인창", PromptIcon::Warning);
    else
        prompts.Show("Cannot save the file.\r\n" + path, "FILE SAVE", PromptIcon::Warning);
}

}  // namespace qirel
