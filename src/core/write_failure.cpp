#include "core/write_failure.h"

#include <set>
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

Prompts* gPrompts = nullptr;
std::function<void()> gFollowUp;
int gBatchDepth = 0;
std::set<std::pair<std::string, std::string>> gReported;  // file and reason, within a batch

// False when the same failure was reported already in the running batch.
bool FirstInBatch(const std::string& file, const std::string& reason) {
    if (gBatchDepth == 0) gReported.clear();
    return gReported.emplace(file, reason).second;
}

void Report(Prompts* prompts, const fs::path& file, bool box) {
    // The reason is taken before the history line is written: a failing
    // history file would replace it.
    const std::string reason = LastFileError(file);
    const std::string path = file.string();
    if (!FirstInBatch(path, reason)) return;
    WriteHistory("Cannot save the file: " + path + (reason.empty() ? std::string() : " (" + reason + ")"));
    if (box && prompts) prompts->Show(WriteFailureText(file, reason), kBoxTitle.In(tSettings().Language), PromptIcon::Warning);
    if (gFollowUp) gFollowUp();
}

bool Reported(bool written, const fs::path& file, Prompts* prompts) {
    if (!written) Report(prompts ? prompts : gPrompts, file, true);
    return written;
}

}  // namespace

Prompts* SetWriteFailurePrompts(Prompts* prompts) { return std::exchange(gPrompts, prompts); }

Prompts* WriteFailurePrompts() { return gPrompts; }

void SetWriteFailureFollowUp(std::function<void()> followUp) { gFollowUp = std::move(followUp); }

std::string WriteFailureText(const fs::path& file, const std::string& reason) {
    const std::string where = file.string() + (reason.empty() ? std::string() : "\r\n" + reason);
    return std::string(kCannotSave.In(tSettings().Language)) + where;
}

void ReportWriteFailure(const fs::path& file) { Report(gPrompts, file, true); }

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

WriteFailureBatch::WriteFailureBatch() { ++gBatchDepth; }

WriteFailureBatch::~WriteFailureBatch() {
    if (--gBatchDepth == 0) gReported.clear();
}

}  // namespace qirel
