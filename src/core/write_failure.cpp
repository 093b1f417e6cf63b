/*
 * Routes a failed file write to the history and, when prompts are available, a warning box. The
 * single-failure entry points all go through Report, which consults the shared reporter's
 * per-batch set of file-and-reason pairs, writes the history line, optionally shows the box, then
 * runs the window's follow-up. WriteFailureBatch scopes raise and lower the reporter's batch
 * depth, which decides when that set is emptied.
 */
#include "core/write_failure.h"

#include <utility>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/language.h"
#include "core/settings.h"

namespace qirel {

namespace fs = std::filesystem;

namespace {

constexpr LanguageText kBoxTitle{"파일저장 확인창", "FILE SAVE"};
constexpr LanguageText kCannotSave{"파일을 저장할 수 없습니다.\r\n", "Cannot save the file.\r\n"};

void Report(Prompts* prompts, const FailedWrite& failed, bool box) {
    WriteFailureReporter& reporter = WriteFailures();
    // A repeat of the same file and reason in the running batch is dropped entirely: no history
    // line, no box and no follow-up.
    if (!reporter.FirstInBatch(failed.file, failed.reason)) return;
    static constexpr LanguageText kCannotSaveLine{"파일을 저장할 수 없습니다: ", "Cannot save the file: "};
    WriteHistory(std::string(kCannotSaveLine.In(tSettings().Language)) + FailedWriteLine(failed));
    if (box && prompts)
        prompts->Show(WriteFailureText(Utf8Path(failed.file), failed.reason), kBoxTitle.In(tSettings().Language),
                      PromptIcon::Warning);
    reporter.FollowUp();
}

// The reason is taken before the history line is written: a failing history
// file would replace it.
void Report(Prompts* prompts, const fs::path& file, bool box) {
    Report(prompts, FailedWrite{file.string(), LastFileError(file)}, box);
}

bool Reported(bool written, const fs::path& file, Prompts* prompts) {
    // Without explicit prompts the program's prompts take the box; when those are null too, only
    // the history line is written.
    if (!written) Report(prompts ? prompts : WriteFailures().prompts(), file, true);
    return written;
}

}  // namespace

void WriteFailureReporter::FollowUp() const {
    if (followUp_) followUp_();
}

bool WriteFailureReporter::FirstInBatch(const std::string& file, const std::string& reason) {
    // Outside any batch the set is emptied first, so the insert always succeeds and every failure
    // is reported.
    if (batchDepth_ == 0) reported_.clear();
    return reported_.emplace(file, reason).second;
}

void WriteFailureReporter::CloseBatch() {
    // Only the outermost scope's close empties the set: with two nested batches, the first close
    // leaves depth 1 and the pairs kept.
    if (--batchDepth_ == 0) reported_.clear();
}

Prompts* SetWriteFailurePrompts(Prompts* prompts) { return WriteFailures().SetPrompts(prompts); }

Prompts* WriteFailurePrompts() { return WriteFailures().prompts(); }

void SetWriteFailureFollowUp(std::function<void()> followUp) { WriteFailures().SetFollowUp(std::move(followUp)); }

std::string WriteFailureText(const fs::path& file, const std::string& reason) {
    // An empty reason leaves the file alone on the line after the heading.
    const std::string where = file.string() + (reason.empty() ? std::string() : "\r\n" + reason);
    return std::string(kCannotSave.In(tSettings().Language)) + where;
}

std::string FailedWriteLine(const FailedWrite& failed) {
    return failed.file + (failed.reason.empty() ? std::string() : " (" + failed.reason + ")");
}

void ReportWriteFailure(Prompts& prompts, const FailedWrite& failed) { Report(&prompts, failed, true); }

void RecordWriteFailure(const FailedWrite& failed) { Report(nullptr, failed, false); }

void ReportWriteFailures(Prompts& prompts, const std::vector<FailedWrite>& failed, std::string_view heading,
                         std::string_view title) {
    if (failed.empty()) return;
    std::string text(heading);
    for (const FailedWrite& f : failed) {
        text += "\r\n" + FailedWriteLine(f);
        // Each history line is deduplicated by the batch, but the box text lists every entry,
        // repeats included.
        RecordWriteFailure(f);
    }
    prompts.Show(text, title, PromptIcon::Warning);
}

void ReportWriteFailure(const fs::path& file) { Report(WriteFailures().prompts(), file, true); }

void ReportWriteFailure(Prompts& prompts, const fs::path& file) { Report(&prompts, file, true); }

void RecordWriteFailure(const fs::path& file) { Report(nullptr, file, false); }

bool SaveSettingsReported(const fs::path& folder, Prompts* prompts) {
    return Reported(SaveSettings(folder), folder / kSettingsFileName, prompts);
}

bool SaveCalibrationReported(const fs::path& folder, Prompts* prompts) {
    return Reported(SaveCalibration(folder), folder / kCalibrationFileName, prompts);
}

bool SaveDataInfoReported(const fs::path& folder, Prompts* prompts) {
    return Reported(SaveDataInfo(folder), folder / kDataInfoFileName, prompts);
}

// Opening in the constructor and closing in the destructor keeps the depth balanced on every exit
// from the scope.
WriteFailureBatch::WriteFailureBatch() : reporter_(WriteFailures()) { reporter_.OpenBatch(); }

WriteFailureBatch::~WriteFailureBatch() { reporter_.CloseBatch(); }

}  // namespace qirel
