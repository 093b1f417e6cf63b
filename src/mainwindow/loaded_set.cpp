/*
 * Connects the main window's sample commands to the shared loaded set. The count and the curve
 * rebuild pass straight through. Both release paths put back the test information of before the
 * loading and empty the set, and the exit path first offers any edited information to the files.
 */
#include "mainwindow/loaded_set.h"

#include "analysis/sample_reading.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "core/write_failure.h"

namespace qirel {

int LoadedSetCommands::SampleCount() const { return nSampleCount(); }

void LoadedSetCommands::RebuildDisplayCurve(int slot) { RebuildShownSample(slot); }

void LoadedSetCommands::ReleaseAtExit() {
    // What the operator typed stays, saved into the files or not.
    DataInfoRecord next = InfoAfterRelease();
    if (IsInfoChanged()) {
        const CompSaveResult r = DataCompSave(prompts_);
        static constexpr LanguageMessage kNotSaved{
            {"수정된 데이터를 저장하지 못한 파일:", "The edited data could not be saved in:"},
            {"파일저장 확인창", "FILE SAVE"}};
        ReportWriteFailures(prompts_, r.notWritten, kNotSaved.text.In(tSettings().Language),
                            kNotSaved.title.In(tSettings().Language));
    }
    // The value is taken before the save but assigned only after it, so the save runs while the
    // edited information is still in place.
    tDataInfo() = std::move(next);
    LoadedSamples().Clear();
}

void LoadedSetCommands::ReleaseWithoutQuestions() {
    tDataInfo() = InfoAfterRelease();
    LoadedSamples().Clear();
}

}  // namespace qirel
