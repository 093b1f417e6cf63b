// What the file commands need from the screen besides the prompts: the result
// grid as it stands, and the window and the other subsystems they drive (test
// kind, graph, result rows, command states). The window provides Qt forms of
// these; tests script them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/prompts.h"
#include "mainwindow/commands.h"

namespace qirel {

// The result grid `grdResult` as it stands: rows 0..3 are its fixed header
// rows, the sample in slot s is row s + 4, the statistic rows follow.
class ResultGridView {
public:
    virtual ~ResultGridView() = default;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    // The text of a cell; "" outside the grid.
    virtual std::string CellText(int row, int col) const = 0;
    // The grid's current row (-1 when none).
    virtual int CurrentRow() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

// A grid with nothing in it.
class EmptyResultGrid : public ResultGridView {
public:
    int Rows() const override { return 0; }
    int Cols() const override { return 0; }
    std::string CellText(int, int) const override { return {}; }
    int CurrentRow() const override { return -1; }
    void SetVisible(bool) override {}
};

// The window and the other subsystems, as the file commands drive them: the
// window provides every call.
class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;
    // `nTestState`: 0 while no test runs.
    virtual int TestState() const = 0;
    // Enables or disables every control of a command.
    virtual void SetCommandEnabled(Command command, bool enabled) = 0;
    // The hourglass pointer on or off.
    virtual void SetBusy(bool busy) = 0;
    // Sets the test-kind list to `kind`; a kind other than the current one
    // switches the window to it.
    virtual void SelectTestKind(int kind) = 0;
    virtual void KeepAxisRanges() = 0;
    virtual void AutoScaleLoaded() = 0;
    virtual void RestoreAxisRanges() = 0;
    virtual void RedrawAxes() = 0;
    virtual void RedrawGrid() = 0;
    virtual void BuildResultGrid() = 0;
    virtual void ClearResultRows() = 0;
    // The stored curve of an analysed sample is drawn on the screen graph,
    // with its yield lines and result marks when those are shown.
    virtual void DrawSample(int slot) = 0;
    // Every loaded sample's curve on the screen graph.
    virtual void DrawAllCurves() = 0;
    // The progress bar of a long run at `percent` (shown), and hidden.
    virtual void ShowProgress(double percent) = 0;
    virtual void HideProgress() = 0;
    // The manual re-selection of the yield is switched off.
    virtual void ClearReYield() = 0;
    virtual void SampleInfoView() = 0;
    // Presses the Auto Size button.
    virtual void PressAutoSize() = 0;
    // The file-name label: its title (left as it is when `title` is empty)
    // and the file stem it shows.
    virtual void SetFileNameLabel(std::string_view title, std::string_view stem) = 0;
    // Status-bar message panel (panel 2).
    virtual void SetStatusMessage(std::string_view text) = 0;
    // The elastic-slope read-out `lblElastic`.
    virtual void SetElasticLabel(std::string_view text) = 0;
    // The graph picture of a just-saved test (sDataFile()), when that print
    // option is on; false when it was wanted and could not be written.
    virtual bool SaveGraphPicture() = 0;
    // An Open has gone through `done` of the `total` files it opens (lot
    // lines included); the window shows how far it is and keeps answering.
    // False when the operator has stopped it (Esc): the opening ends there
    // and keeps the samples opened so far. Without a window it goes on.
    virtual bool OpeningProgress(std::size_t done, std::size_t total) {
        (void)done;
        (void)total;
        return true;
    }
    // The opening has ended (its progress goes away).
    virtual void OpeningEnded() {}
};

}  // namespace qirel
