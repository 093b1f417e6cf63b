// A host that records what the file commands asked of the window, and a
// result grid given by its cells.
#pragma once

#include <string>
#include <vector>

#include "core/settings_record.h"
#include "mainwindow/file_services.h"
#include "support/scripted_prompts.h"

namespace qirel {

// Records the calls a command makes on the window, one text each.
class RecordingHost : public FileCommandHost {
public:
    // The text of each host call in order, such as "enable SaveAs" or "DrawSample 0". Tests
    // compare whole sequences, so the order of pushes matters.
    std::vector<std::string> calls;
    std::vector<int> kindsSelected;
    // The slots passed to DrawSample, also logged in calls.
    std::vector<int> samplesShown;
    std::string fileTitle;
    std::string fileStem;
    // Goes up on SetBusy(true) and down on SetBusy(false), so it returns to 0 only when every on
    // is matched by an off.
    int busy = 0;  // hourglass depth
    int testState = 0;
    // When false, SelectTestKind only records the kind and tSettings().TestKind stays as it was.
    bool switchKind = false;  // SelectTestKind makes the kind current, as the window does
    // ShowProgress appends here and is not logged in calls.
    std::vector<double> progress;  // what the progress bar showed

    int TestState() const override { return testState; }
    void SetCommandEnabled(Command command, bool enabled) override {
        calls.push_back(std::string(enabled ? "enable " : "disable ") + std::string(CommandName(command)));
    }
    void SetBusy(bool on) override { busy += on ? 1 : -1; }
    void SelectTestKind(int kind) override {
        kindsSelected.push_back(kind);
        if (switchKind) tSettings().TestKind = static_cast<std::int16_t>(kind);
        calls.push_back("SelectTestKind " + std::to_string(kind));
    }
    void KeepAxisRanges() override { calls.push_back("KeepAxisRanges"); }
    void AutoScaleLoaded() override { calls.push_back("AutoScaleLoaded"); }
    void RestoreAxisRanges() override { calls.push_back("RestoreAxisRanges"); }
    void RedrawAxes() override { calls.push_back("RedrawAxes"); }
    void RedrawGrid() override { calls.push_back("RedrawGrid"); }
    void BuildResultGrid() override { calls.push_back("BuildResultGrid"); }
    void ClearResultRows() override { calls.push_back("ClearResultRows"); }
    void DrawSample(int slot) override {
        samplesShown.push_back(slot);
        calls.push_back("DrawSample " + std::to_string(slot));
    }
    void DrawAllCurves() override { calls.push_back("DrawAllCurves"); }
    void ShowProgress(double percent) override { progress.push_back(percent); }
    void HideProgress() override { calls.push_back("HideProgress"); }
    void ClearReYield() override { calls.push_back("ClearReYield"); }
    void SampleInfoView() override { calls.push_back("SampleInfoView"); }
    void PressAutoSize() override { calls.push_back("PressAutoSize"); }
    // An empty title keeps the previous fileTitle, while the stem is always replaced, even by an
    // empty one.
    void SetFileNameLabel(std::string_view title, std::string_view stem) override {
        if (!title.empty()) fileTitle = std::string(title);
        fileStem = std::string(stem);
    }
    // Holds only the last message set.
    std::string status;  // what the status bar's message panel shows
    void SetStatusMessage(std::string_view text) override { status = std::string(text); }
    // Ignored and not logged.
    void SetElasticLabel(std::string_view) override {}
    // Always reports success, so a save never fails at the picture step.
    bool SaveGraphPicture() override {
        calls.push_back("SaveGraphPicture");
        return true;
    }

    // Counts whole-string matches only, so "SaveAs" does not count "enable SaveAs".
    int Count(std::string_view call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};

// A small grid given by its cells.
class TableGrid : public ResultGridView {
public:
    // Row-major cells; rows may differ in length.
    std::vector<std::vector<std::string>> cells;
    // Starts at -1 and is returned by CurrentRow until a test sets it.
    int current = -1;
    bool visible = true;
    // Counts SetVisible(false) calls, while visible keeps the last value set.
    int hides = 0;

    int Rows() const override { return static_cast<int>(cells.size()); }
    // Takes the width of the first row only, and 0 when there are no rows.
    int Cols() const override { return cells.empty() ? 0 : static_cast<int>(cells[0].size()); }
    // An out-of-range row or column yields an empty string. The column is checked against that
    // row's own length, so short rows read as empty.
    std::string CellText(int r, int c) const override {
        if (r < 0 || r >= Rows() || c < 0 || c >= static_cast<int>(cells[static_cast<std::size_t>(r)].size()))
            return {};
        return cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
    int CurrentRow() const override { return current; }
    void SetVisible(bool v) override {
        if (!v) ++hides;
        visible = v;
    }
};

}  // namespace qirel
