// The main window's file commands over the loaded samples: Open (data files,
// text samples and lot lists), a tested sample joining the set, removing a
// sample from the result grid, the lot list writers, Save As, Clear and the
// result-grid export, with the save questions and the save dialog they share
// with the end of a test.
//
// Every step that writes a file reports its failure to the operator and then
// changes nothing else: no sample is added or switched to the new path, no lot
// line is written.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result_record.h"
#include "mainwindow/file_services.h"

namespace qirel {

class LotResults;
struct LeftSample;

// How the save at the end of a test went.
enum class TestSaveOutcome {
    Declined,    // the operator chose not to save (or gave up in the dialog)
    LotUsedUp,   // automatic naming: the lot's last name is taken; nothing saved
    Saved,       // written and added to the loaded samples
};

// A file that an Open did not load, and why.
struct NotLoadedFile {
    enum class Why { Missing, Unreadable, OverLimit, OtherKind, KindUntold };
    std::string file;
    Why why = Why::Missing;
    int kind = -1;  // OtherKind: the test kind the file names
};

class DataFileCommands {
public:
    // `grid`: the result grid the export writes and the removal reads;
    // `lot`: the lot results the opened samples are shown in.
    DataFileCommands(Prompts& prompts, FileCommandHost& host, ResultGridView& grid, LotResults& lot);

    // ---- Commands of the File menu, the toolbar and the buttons ----

    // Open: data files (".dat"), text samples (".csv") and lot lists (".lot"),
    // at most 50 files at a time; does nothing while a test runs. The
    // samples of one kind are opened (KindOfOpening over every file chosen
    // and every file the lot lists name: the kind of the loaded set, or with
    // none loaded the current kind or the one most of them are of), the
    // others left out. The files it does not load (lot lines whose file is
    // not found, files that cannot be read, files of another test kind, those
    // chosen beyond the 50) are told in one box at its end, each with why,
    // and each gets a line in the history.
    void Open();
    // Save to Lot File: a line for every loaded sample that reads back to it
    // (its file name beside the lot, else its path from the lot's folder).
    // Samples whose files have gone are told once the lot's name is chosen
    // and before anything is written: saved again to their files, or left
    // out, as the operator says. Names no line can give back are refused,
    // and nothing is written.
    void LotSave();
    // Save As: the one loaded sample under another name.
    void SaveAs();
    // Clear: empties the loaded set (see SetStartClear).
    void Clear();
    // True while the start of a test runs Clear to empty the graph: Clear then
    // asks nothing and keeps the current test information and axis ranges.
    void SetStartClear(bool startClear) { startClear_ = startClear; }
    // The result-grid export with its dialog; while no sample is loaded the
    // operator is told that there is nothing to save, and no file is written.
    void SaveResult();
    // Smoothing: the smoothed copy of every loaded sample, to which its slot
    // switches; then the results, the grid and the curves. A copy that could
    // not be written is reported (its sample stays on its file).
    void SmoothAllCurves();
    // The right mouse button on the result grid: offers to remove the sample
    // of the grid's current row.
    void RemoveSampleAtCurrentRow();

    // ---- The loaded set ----

    // Adds one data file or text sample to the set, as Open adds a file
    // chosen alone. A path already in the set, a missing file, a file that
    // cannot be read and a sample of another test kind than the loaded ones
    // are not added (a duplicate is told in Korean only, the others are
    // reported).
    bool LoadDataFile(const std::string& path);
    // Adds the data file a test has just written (sDataFile()) as a binary
    // sample; false (reported) when it cannot be read back.
    bool LoadTestedFile();
    // At exit: edited test information is offered to the loaded files
    // (unless told not to ask: it is then not written), the test information
    // of before the loading comes back and the set is emptied (the window
    // restores the axis ranges itself).
    void ReleaseAtExit(bool ask = true);
    // Asks whether edited test information is to be written into the loaded
    // files and writes it on Yes; files that could not be written are
    // reported. True when the answer was Yes.
    bool SaveEditedInfo();

    // ---- Saving a sample ----

    // "데이터를 저장하겠습니까?" after a test: true for Yes.
    bool AskSaveData();
    // "데이터를 다른 이름으로 저장하겠습니까?" before Save As: true for Yes.
    bool AskSaveCopy();
    // The save dialog of a sample: true when a name was accepted (sDataFile()
    // then holds it, with its extension, and the data folder follows it),
    // false when the operator gave up. `withCsv` (Save As) offers the
    // text-sample filter and keeps the rules of the loaded sample's format;
    // without it (end of a test) the data-file rules always apply. A path that is the same
    // file as `source` is refused; an existing file is accepted only after the
    // overwrite question, and is not touched here: the write that follows
    // replaces it whole, so it stays as it was when that write fails.
    bool ShowSaveAsDialog(bool withCsv, std::string_view source = {});
    // Appends the file name of sDataFile() to the automatic lot list; false
    // (reported) when it could not be written.
    bool LotFileAppend();
    // The save at the end of a test, after the recording has been closed:
    // the save question, then the automatic name (with its lot line) or the
    // save dialog, the data file, the sample joining the loaded set and, when
    // the ERP export is on, its ERP line with the values of its row in the
    // result grid (none for a sample that cannot be read back, which is
    // reported). When the data file cannot be written the operator is told
    // and may choose another name in the save dialog. sDataFile() names the
    // temporary file again after an automatic save. The caller erases the recording buffer
    // afterwards in every case. `points` are the recorded points; before each
    // write of the data file, where it goes (its lot list, whether an ERP
    // line and a graph picture follow) is noted beside `recordingFile`, the
    // recording file that holds the sample, when given, and again as each
    // later step is done (see RecordingSaveNote). A note that cannot be
    // written is told in the status bar and the history, and the save goes on.
    TestSaveOutcome SaveTestedSample(std::span<const CurvePoint> points,
                                     const std::filesystem::path& recordingFile = {});
    // At start-up: each sample that a program killed during a test or a save
    // left behind in `programFolder` (FindLeftSamples) is offered: Yes shows
    // the save dialog and writes it (a file that cannot be written is
    // reported and the dialog offered again), No or giving up in the dialog
    // removes it. The history records either way; the files that held it go.
    // A sample whose data file was written already is not offered: the steps
    // of its save not yet done are done, each once (its ERP line and graph
    // picture, the sample joining the loaded set for them; its lot line when
    // the lot list's last line is not its name), and the history says so.
    void OfferLeftSamples(const std::filesystem::path& programFolder);

    // The file-name label (mode 0 save form, 1 open form).
    void ShowFileName(int mode, std::string_view name);
    // The Click of `cmdSaveFile`.
    void ChooseAutoFileName();
    // The filter last chosen in the Open dialog ([0]) and in the
    // automatic-name dialog ([1]); 1 at start-up, not saved.
    std::int16_t FilterIndex(int dialog) const { return filterIndex_[static_cast<std::size_t>(dialog)]; }

private:
    // A file that cannot be read is reported, or joins `notLoaded` when given.
    bool AddLoadedSample(const std::string& path, std::int16_t format, bool fromTest,
                         std::vector<NotLoadedFile>* notLoaded = nullptr, int kind = -1);
    bool AddAndShow(const std::string& path, std::int16_t format, bool fromTest, int kind);
    void EmptySet();
    void ResetAfterClear();
    void ShowSample(int slot);
    bool ReadBack(int& slot, std::vector<std::string>& unreadable);
    bool CopySample(const std::string& source, const std::string& target, bool withEdits);
    bool WriteTextSampleAsData(const std::string& target);
    bool LoadDataFile(const std::string& path, std::vector<NotLoadedFile>* notLoaded, int kind);
    void TellNotLoaded(const std::vector<NotLoadedFile>& notLoaded);
    bool TakesUntoldKind(const std::string& path, int kind, std::vector<NotLoadedFile>* notLoaded);
    void SettleGoneSamples();
    void TellLotCannotName(const std::vector<std::string>& files);
    void CompleteLeftSave(const LeftSample& left);
    void RemoveLeftFiles(const LeftSample& left, const std::string& saved);
    bool AskOverwrite();
    void ReportWriteFailure(std::string_view path);
    void ReportUnreadable(std::string_view path);

    Prompts& prompts_;
    FileCommandHost& host_;
    ResultGridView& grid_;
    LotResults& lot_;
    bool startClear_ = false;
    std::array<std::int16_t, 2> filterIndex_{1, 1};
};

}  // namespace qirel
