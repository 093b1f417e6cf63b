// The file commands as the main window runs them: the window's seam for its
// File menu, toolbar and buttons, backed by DataFileCommands with the
// questions and dialogs on the screen and the window and its services as the
// host. What the window's seams do not carry yet (drawing a stored curve,
// the graph picture) is reached through hooks that those subsystems set; an
// unset hook does nothing. The result grid is that of the program's lot
// results.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <functional>
#include <memory>
#include <vector>

#include "mainwindow/file_commands.h"
#include "mainwindow/grid_export.h"
#include "mainwindow/seams.h"
#include "mainwindow/ui/prompts_qt.h"

namespace qirel {

class DialogLauncher;
class FrmMain;

struct FileCommandHooks {
    // The stored curve of a sample on the screen graph, with its yield lines
    // and result marks when those are shown.
    std::function<void(int slot)> drawSample;
    // The graph picture after a test's save, when that print option is on.
    std::function<bool()> saveGraphPicture;
};

class QtFileCommands : public FileCommands, private FileCommandHost {
public:
    // `lot`: the lot results the loaded samples are shown in (its grid is
    // the one exported, the one whose rows a Clear empties).
    explicit QtFileCommands(LotResults& lot);
    ~QtFileCommands() override;

    // Connects to the window once it exists: questions and dialogs over it,
    // the right mouse button on its result grid, the tool tip of
    // `lblFileName`, the busy pointer of the recomputation. The services
    // may be null (nothing is then called on them; a command whose dialog is
    // not in `dialogs` stays disabled).
    void Attach(FrmMain& window, MachineLink* link, CurveDisplay* curves, ResultAnalysis* results,
                DialogLauncher* dialogs);

    FileCommandHooks hooks;
    DataFileCommands& Commands() { return commands_; }

    // FileCommands
    bool Has(Command command) const override;
    void Open() override { commands_.Open(); }
    void LotSave() override { commands_.LotSave(); }
    void SaveAs() override { commands_.SaveAs(); }
    void Clear() override { commands_.Clear(); }
    void SmoothAllCurves() override { commands_.SmoothAllCurves(); }
    void SaveResult() override { commands_.SaveResult(); }
    void ChooseAutoFileName() override { commands_.ChooseAutoFileName(); }
    int SampleCount() const override;
    void RebuildDisplayCurve(int slot) override;
    void ReleaseAtExit() override { commands_.ReleaseAtExit(); }
    void ReleaseWithoutQuestions() override { commands_.ReleaseAtExit(false); }
    void OfferLeftSamples() override;

private:
    // FileCommandHost
    int TestState() const override;
    void SetCommandEnabled(Command command, bool enabled) override;
    void SetBusy(bool busy) override;
    void SelectTestKind(int kind) override;
    void KeepAxisRanges() override;
    void AutoScaleLoaded() override;
    void RestoreAxisRanges() override;
    void RedrawAxes() override;
    void RedrawGrid() override;
    void BuildResultGrid() override;
    void ClearResultRows() override;
    void DrawSample(int slot) override;
    void DrawAllCurves() override;
    void ShowProgress(double percent) override;
    void HideProgress() override;
    void ClearReYield() override;
    void SampleInfoView() override;
    void PressAutoSize() override;
    void SetFileNameLabel(std::string_view title, std::string_view stem) override;
    void SetStatusMessage(std::string_view text) override;
    void SetElasticLabel(std::string_view text) override;
    bool SaveGraphPicture() override;
    bool OpeningProgress(std::size_t done, std::size_t total) override;
    void OpeningEnded() override;

    // False for a command whose part of the program is not built yet: it
    // stays disabled when samples are loaded.
    bool Built(Command command) const;

    QtPrompts prompts_;
    LotResults& lot_;
    ModelResultGrid grid_;
    DataFileCommands commands_;
    QPointer<FrmMain> window_;
    MachineLink* link_ = nullptr;
    CurveDisplay* curves_ = nullptr;
    ResultAnalysis* results_ = nullptr;
    DialogLauncher* dialogs_ = nullptr;
    bool attached_ = false;
    // The progress of an Open while it runs, and whether Esc stopped it.
    QPointer<QProgressDialog> opening_;
    bool openingStopped_ = false;
};

}  // namespace qirel
