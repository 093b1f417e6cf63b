// What the file commands need from the screen: message boxes and questions,
// the open and save dialogs, the result grid as it stands, and the window and
// the other subsystems they drive (test kind, graph, result rows, command
// states). The window provides Qt forms of these; tests script them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qirel {

enum class PromptIcon { Information, Warning };

// One showing of the common file dialog.
struct FileDialogRequest {
    std::string title;
    // Pairs of description and pattern, each followed by "|":
    // "Data File(*.dat)|*.dat|All File(*.*)|*.*|".
    std::string filter;
    int filterIndex = 1;   // 1 = the first pair
    std::string folder;    // where the dialog starts
    std::string fileName;  // proposed name, or a whole path
    bool multiSelect = false;
};

struct FileDialogResult {
    // The chosen files as whole paths, in the order the dialog gives them;
    // empty when the operator cancelled (or chose nothing).
    std::vector<std::string> paths;
    int filterIndex = 1;  // the filter chosen last
};

class FilePrompts {
public:
    virtual ~FilePrompts() = default;
    // A box with an OK button.
    virtual void Show(std::string_view text, std::string_view title, PromptIcon icon) = 0;
    // A Yes/No box with the question icon: -1 for Yes, 0 for No.
    virtual std::int16_t Ask(std::string_view text, std::string_view title) = 0;
    virtual FileDialogResult OpenFiles(const FileDialogRequest& request) = 0;
    virtual FileDialogResult SaveFile(const FileDialogRequest& request) = 0;
};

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

// The window and the other subsystems, as the file commands drive them. Every
// call does nothing unless the window provides it.
class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;
    // `nTestState`: 0 while no test runs.
    virtual int TestState() const { return 0; }
    // Enables a menu item ("mnuSaveAs"), toolbar key ("btnEdit") or button
    // ("cmdElon(0)", "cmdElon(1)").
    virtual void SetCommandEnabled(std::string_view name, bool enabled) {}
    // The hourglass pointer on or off.
    virtual void SetBusy(bool busy) {}
    // Drawing goes to the screen graph.
    virtual void SelectScreenSurface() {}
    // Sets the test-kind list to `kind`; a kind other than the current one
    // switches the window to it.
    virtual void SelectTestKind(int kind) {}
    virtual void KeepAxisRanges() {}
    virtual void AutoScaleLoaded() {}
    virtual void RestoreAxisRanges() {}
    virtual void RedrawAxes() {}
    virtual void RedrawGrid() {}
    virtual void BuildResultGrid() {}
    virtual void ClearResultRows() {}
    // The stored curve of an analysed sample is drawn on the screen graph,
    // with its yield lines and result marks when those are shown.
    virtual void DrawSample(int slot) {}
    // The manual re-selection of the yield is switched off.
    virtual void ClearReYield() {}
    virtual void SampleInfoView() {}
    // Presses the Auto Size button.
    virtual void PressAutoSize() {}
    // The file-name label: its title (left as it is when `title` is empty)
    // and the file stem it shows.
    virtual void SetFileNameLabel(std::string_view title, std::string_view stem) {}
    // Status-bar message panel (panel 2).
    virtual void SetStatusMessage(std::string_view text) {}
    // The elastic-slope read-out `lblElastic`.
    virtual void SetElasticLabel(std::string_view text) {}
    // The graph picture of a just-saved test, when that print option is on.
    virtual void SaveGraphPicture() {}
    // The result items of the grid's columns, in their order (ERP line).
    virtual std::vector<std::int16_t> ShownItems() const { return {}; }
};

}  // namespace qirel
