// How a file that could not be written reaches the operator: one route for
// every write of the program. The operator gets a box, "Cannot save the
// file." ("파일을 저장할 수 없습니다." in Korean) with the file on the next line
// and the system's reason ("No space left on device") on the line after when
// it is known; the message history gets a line with the same file and reason.
//
// Writes made from a dialog of their own report through that dialog's
// prompts; the others (the window's stored choices, the condition panel, the
// machine controls, the exit) through the program's prompts, which the main
// window sets for its life. Without any prompts the history alone records the
// failure.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fileio.h"
#include "core/prompts.h"

namespace qirel {

// The state of the route: the program's prompts, the window's follow-up and
// the failures already reported in the running batch. The records of the run
// keep one (core/records.h); the functions below work on theirs.
class WriteFailureReporter {
public:
    Prompts* prompts() const { return prompts_; }
    Prompts* SetPrompts(Prompts* prompts) { return std::exchange(prompts_, prompts); }
    void SetFollowUp(std::function<void()> followUp) { followUp_ = std::move(followUp); }
    // Runs the follow-up, when there is one.
    void FollowUp() const;
    // False when the same failure (file and reason) was reported already in
    // the running batch.
    bool FirstInBatch(const std::string& file, const std::string& reason);
    void OpenBatch() { ++batchDepth_; }
    void CloseBatch();

private:
    Prompts* prompts_ = nullptr;
    std::function<void()> followUp_;
    int batchDepth_ = 0;
    std::set<std::pair<std::string, std::string>> reported_;  // file and reason, within a batch
};

// The reporter of the records in use.
WriteFailureReporter& WriteFailures();

// The prompts of the writes that have none of their own (none: the history
// alone). The previous ones are returned.
Prompts* SetWriteFailurePrompts(Prompts* prompts);
Prompts* WriteFailurePrompts();

// Called after each reported failure; the window opens a batch there that
// lasts until control is back in its event loop, so that the rest of the
// operator's step reports no file twice. None: every failure is reported.
void SetWriteFailureFollowUp(std::function<void()> followUp);

// The box's text for `file`, with `reason` on its own line when not empty.
std::string WriteFailureText(const std::filesystem::path& file, const std::string& reason);

// `file` could not be written; the reason is the system's for the last
// failed file operation on it (LastFileError). The box goes to `prompts`,
// else to the program's prompts; the history line is always written.
void ReportWriteFailure(const std::filesystem::path& file);
void ReportWriteFailure(Prompts& prompts, const std::filesystem::path& file);
// The history line alone: for writes that go on in the background of a
// running test, where a box would hide the Stop button.
void RecordWriteFailure(const std::filesystem::path& file);

// The same for a failure whose reason was taken when it happened (a writer
// that went on to other files): the box and the history line, or the line
// alone.
void ReportWriteFailure(Prompts& prompts, const FailedWrite& failed);
void RecordWriteFailure(const FailedWrite& failed);
// A failure as one line of a list and of the history: "<file> (<reason>)",
// the file alone when the reason is not known.
std::string FailedWriteLine(const FailedWrite& failed);
// Several failures in one box to `prompts`: `heading`, then each failure's
// line on a line of its own; a history line each. Nothing when `failed` is
// empty.
void ReportWriteFailures(Prompts& prompts, const std::vector<FailedWrite>& failed, std::string_view heading,
                         std::string_view title);

// The record files as the controls and dialogs save them: true when written,
// else the failure is reported as above (through `prompts` when given).
bool SaveSettingsReported(const std::filesystem::path& folder, Prompts* prompts = nullptr);
bool SaveCalibrationReported(const std::filesystem::path& folder, Prompts* prompts = nullptr);
bool SaveDataInfoReported(const std::filesystem::path& folder, Prompts* prompts = nullptr);

// While one of these lives, a file that fails again with the same reason is
// not reported again: one step of the operator (a click whose handlers write
// the same file twice), start-up and exit write the same file from several
// places, and one box per file is enough. Scopes may nest.
class WriteFailureBatch {
public:
    WriteFailureBatch();
    ~WriteFailureBatch();
    WriteFailureBatch(const WriteFailureBatch&) = delete;
    WriteFailureBatch& operator=(const WriteFailureBatch&) = delete;

private:
    WriteFailureReporter& reporter_;
};

}  // namespace qirel
