/*
 * Runs the text conversion dialog's logic: which slot is chosen, converting that slot's points
 * into rows_, and writing those rows as a text export. The window is driven through TextViewWindow
 * (options stored, grid header, hourglass and progress bar), while Prompts carries the messages,
 * the save dialog and the overwrite question. selSlot_, convSlot_, converted_, rowCount_ and rows_
 * are the shared state: SelectSample moves only selSlot_ and rowCount_, ConvertSample fills rows_
 * and convSlot_, and WriteTextExport goes through Apply first when nothing was converted or the
 * chosen slot is not the converted one.
 */
#include "tools/text_view.h"

#include <filesystem>

#include "core/codepage.h"
#include "core/fileio.h"
#include "core/fixed_text.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/save_path.h"
#include "core/settings_record.h"
#include "core/write_failure.h"

namespace qirel {

namespace {

// The hourglass and the progress bar for the length of a scope.
class BusyScope {
public:
    // The constructor turns the pointer and bar on, and the destructor turns them off in reverse
    // order, so they are reset on every way out of the scope, early returns included.
    explicit BusyScope(TextViewWindow& window) : window_(window) {
        window_.SetBusy(true);
        window_.ShowProgress(true);
    }
    ~BusyScope() {
        window_.ShowProgress(false);
        window_.SetBusy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TextViewWindow& window_;
};

}  // namespace

TextView::TextView(Prompts& prompts, TextViewWindow& window) : prompts_(prompts), window_(window) {
    // With no sample loaded there is no slot 0 to count, so the row count starts at 0.
    rowCount_ = nSampleCount() > 0 ? GetUsablePointCount(0) : 0;
}

namespace {

constexpr LanguageMessage kNoSample{{"파일열기를 선택하세요.", "Open File     "}, {"파일 확인창", "FILE"}};
// The title is followed by the pattern of the chosen file kind.
constexpr LanguageText kSaveTitle{"텍스트 저장", "Text Save"};
constexpr LanguageText kSaveFilter{"Text 파일(*.txt)|*.txt|Csv 파일(*.csv)|*.csv|모든 파일 (*.*)|*.*|",
                                   "Text File(*.txt)|*.txt|Csv File(*.csv)|*.csv|All File(*.*)|*.*|"};
constexpr LanguageMessage kOverwrite{{"덮어 쓰겠습니까?", "Do you want to OVERWRITE this data?"},
                                     {"파일저장 확인창", "FILE SAVE"}};

}  // namespace

void TextView::ShowNoSampleMessage() {
    const int language = tSettings().Language;
    prompts_.Show(kNoSample.text.In(language), kNoSample.title.In(language), PromptIcon::Information);
}

TextExportLayout TextView::GridLayout() const {
    const LoadedSample* sample = LoadedSamples().Find(selSlot_);
    return CurrentTextExportLayout(sample ? sample->Info.TestKind : tSettings().TestKind);
}

void TextView::SelectSample(int slot) {
    // Choosing the same slot again keeps the row count, so after a conversion it still holds the
    // number of rows kept rather than the usable point count.
    if (slot == selSlot_) return;
    selSlot_ = slot;
    rowCount_ = GetUsablePointCount(slot);
}

void TextView::ConvertSample(int slot) {
    window_.ShowProgress(true);
    ProgressThrottle progress([this](int percent) { window_.SetProgress(percent); });
    // The count is zeroed before the lookup: for a slot with no sample it stays 0, while rows_,
    // convSlot_ and converted_ keep the last conversion.
    rowCount_ = 0;
    if (const LoadedSample* sample = LoadedSamples().Find(slot)) {
        rows_ = ConvertSamplePoints(*sample, tSettings().TailCut, tSettings().TextExport, &progress);
        rowCount_ = static_cast<std::int32_t>(rows_.size());
        convSlot_ = slot;
        converted_ = true;
    }
    window_.ShowProgress(false);
}

void TextView::Apply() {
    // The options are stored first so that the conversion, and the header built after it, use what
    // the controls show now.
    window_.SaveTextOptions();
    if (nSampleCount() < 1) {
        // Even with no sample, the header is built so the grid shows the ticked columns.
        window_.BuildTextGridHeader();
        ShowNoSampleMessage();
        return;
    }
    BusyScope busy(window_);
    ConvertSample(selSlot_);
    window_.BuildTextGridHeader();
    window_.ShowTextPage();
}

std::string TextView::DefaultExportName(std::string_view samplePath, int fileKind) {
    // The last four characters (not bytes) go.
    std::vector<std::size_t> starts;
    // Collects the byte offset where each UTF-8 character starts. For "시료.dat" these are
    // 0,3,6,7,8,9; keep is then starts[2] = 6, which leaves "시료". A path of four characters or
    // fewer keeps nothing and yields only the extension.
    for (std::size_t i = 0; i < samplePath.size(); i += Utf8CharLength(samplePath, i)) starts.push_back(i);
    const std::size_t keep = starts.size() > 4 ? starts[starts.size() - 4] : 0;
    return TrimBlanks(samplePath.substr(0, keep)) + std::string(TextExportExtension(fileKind));
}

void TextView::Save() {
    window_.SaveTextOptions();
    if (nSampleCount() < 1) {
        ShowNoSampleMessage();
        return;
    }
    const int fileKind = tSettings().TextExport.FileKind;
    const bool txt = IsFixedWidthKind(fileKind);
    FileDialogRequest request;
    request.fileName = DefaultExportName(aSampleFile(selSlot_), fileKind);
    request.folder = FolderPart(request.fileName);
    request.title = std::string(kSaveTitle.In(tSettings().Language)) + (txt ? "(*.txt)" : "(*.csv)");
    request.filter = kSaveFilter.In(tSettings().Language);
    // The index follows the filter's order: 1 selects the Text pattern and 2 the Csv pattern.
    request.filterIndex = txt ? 1 : 2;
    const FileDialogResult chosen = prompts_.SaveFile(request);
    // A cancelled dialog returns no path, or an empty one, and nothing is written.
    if (chosen.paths.empty() || chosen.paths.front().empty()) return;
    // The result is not used here because WriteTextExport has already reported a failed write.
    WriteTextExport(chosen.paths.front(), selSlot_);
}

bool TextView::WriteTextExport(const std::string& path, int slot) {
    // Once Apply has converted, convSlot_ equals selSlot_, so the second check repeats the
    // conversion only when a different sample has been chosen since.
    if (!converted_) Apply();
    if (selSlot_ != convSlot_) Apply();
    const LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return false;

    std::error_code ec;
    // With the error_code overload, a failed check counts as no file, so no overwrite question is
    // asked.
    if (std::filesystem::exists(Utf8Path(path), ec)) {
        const bool yes = prompts_.Ask(kOverwrite.text.In(tSettings().Language), kOverwrite.title.In(tSettings().Language));
        if (!yes) return false;
    }

    bool written = false;
    {
        BusyScope busy(window_);
        ProgressThrottle progress([this](int percent) { window_.SetProgress(percent); });
        // The rows of the conversion, with the columns and formats in force now.
        written = WriteTextExportFile(path, CurrentTextExportLayout(sample->Info.TestKind),
                                      tSettings().TextExport.FileKind, rows_, &progress);
    }
    if (!written) ReportWriteFailure(prompts_, Utf8Path(path));
    return written;
}

}  // namespace qirel
