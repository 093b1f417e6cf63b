/*
 * Builds the file-name label's title and tool tip and runs the save dialog for the automatic name.
 * ChooseAutoFileName asks Prompts for a path and checks the name without its extension. It then
 * updates the current data file and the automatic base name and folder, and through ShowFileName
 * the label.
 */
#include "mainwindow/auto_names.h"

#include <cmath>

#include "core/data_file.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/save_path.h"
#include "core/settings_record.h"
#include "core/support_func.h"

namespace qirel {

namespace {

constexpr LanguageText kSaveTitle{"저장파일:", "Save Filename:"};
constexpr LanguageText kOpenFilenameTitle{"읽은파일:", "Open Filename:"};
constexpr LanguageText kDialogTitle{"파일저장", "File Save"};
constexpr LanguageText kDialogFilter{"데이터 파일(*.dat)|*.dat|모든 파일 (*.*)|*.*|", "Data File(*.dat)|*.dat|All File(*.*)|*.*|"};

}  // namespace

std::string FileNameTitle(int mode) {
    if (mode == 0) return std::string(kSaveTitle.In(tSettings().Language));
    if (mode == 1) return std::string(kOpenFilenameTitle.In(tSettings().Language));
    return {};
}

void ShowFileName(FileCommandHost& host, int mode, std::string_view name) {
    host.SetFileNameLabel(FileNameTitle(mode), GetFileStem(name));
}

// A non-finite width or font size always gives the caption. Example: width 100.4 and font 12 → w =
// 100, estimate = 100 + 100 × 3 × 0.2 = 160, so a 150-wide label gets the caption. At font 9 the
// estimate is just w.
std::string FileNameToolTip(std::string_view caption, double textWidth, double labelWidth, double fontSize) {
    if (!std::isfinite(textWidth) || !std::isfinite(fontSize)) return std::string(caption);
    const double w = static_cast<double>(RoundHalfEven(textWidth));
    const double estimate = static_cast<double>(RoundHalfEven(w + w * (fontSize - 9) * 0.2));
    return labelWidth >= estimate ? std::string() : std::string(caption);
}

void ChooseAutoFileName(Prompts& prompts, FileCommandHost& host, std::int16_t& filterIndex) {
    FileDialogRequest request;
    request.title = kDialogTitle.In(tSettings().Language);
    request.filter = kDialogFilter.In(tSettings().Language);
    request.folder = AutoNameFolder();
    request.fileName = tSettings().AutoName.Base.clean();
    request.filterIndex = filterIndex;
    const FileDialogResult chosen = prompts.SaveFile(request);
    // Taken before the cancel check, so a cancelled dialog still updates the remembered filter.
    filterIndex = static_cast<std::int16_t>(chosen.filterIndex);
    if (chosen.paths.empty() || chosen.paths.front().empty()) return;

    const std::string& path = chosen.paths.front();
    std::string name = FileNamePart(path);
    const std::string tail = LowerTail(name, 4);
    // Only these two extensions are cut; "run.dat" becomes "run", while "run.txt" stays whole.
    if (tail == ".dat" || tail == ".lot") name.erase(name.size() - 4);
    // A rejected name changes neither the data file nor the settings; the message is shown and the
    // dialog is not reopened.
    if (!IsAutoNameBase(name)) {
        const AutoNameError m = BadAutoNameText();
        prompts.Show(m.text, m.title, PromptIcon::Information);
        return;
    }
    // The data file keeps the full path with its extension, while the base name takes the
    // shortened name.
    sDataFile() = path;
    tSettings().AutoName.Base.assign(name);
    tSettings().AutoName.Folder.assign(FolderPart(path));
    ShowFileName(host, 0, tSettings().AutoName.Base.clean());
}

}  // namespace qirel
