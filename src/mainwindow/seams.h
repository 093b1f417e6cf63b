// The services the main window calls in the other subsystems: the machine
// link, the curve display, the result analysis, the report, and the window's
// own file commands (the prompts are core/prompts.h). The window holds one
// object of each; tests put recording fakes in their place.
//
// A service whose subsystem is not built yet is represented by its Null
// form: it reports Built() false, the window keeps the menu items and
// buttons that lead to it visible and disabled, and its calls do nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machine/any_work.h"
#include "mainwindow/commands.h"

namespace qirel {

class LiveLabels;

// ---------------------------------------------------------------------------
// Machine link and test control.

// The parts of the machine link: the port and its commands, the test run
// (Start, Stop and the one-shot timer), the crosshead jog, the tare buttons.
enum class LinkPart { Port, TestRun, Jog, Tare };

class MachineLink {
public:
    virtual ~MachineLink() = default;
    // Whether a part is built.
    virtual bool Has(LinkPart part) const = 0;
    // Probes the ports once at start-up (nothing shown).
    virtual void CommPortScan() = 0;
    // Opens the indicator's port with the serial settings; true when it
    // opened, else false after telling the operator.
    virtual bool CommOpen() = 0;
    // The end of the program: closes the port when it is open; nothing of
    // the link writes the history after it (what its watches found is told
    // first).
    virtual void CommClose() = 0;
    // Queues one command for the indicator (exactly the bytes to send).
    virtual void SendOrder(std::string_view Buffer) = 0;
    // Queues commands that go out back to back (a direction and its speed).
    virtual void SendOrders(std::span<const std::string> orders) {
        for (const std::string& o : orders) SendOrder(o);
    }
    // Where the live values are shown from now on (none: nowhere).
    virtual void AttachLiveLabels(LiveLabels* labels) = 0;
    // The first step of every end: sends every queued command back to back
    // while the port is open (no history lines), drops them when it is
    // closed; then the stop of a crosshead that may still move. The port
    // stays open.
    virtual void FlushQueue() = 0;
    // Starts the poll timer `tmrGetValue` at the window's first activation:
    // its first tick after `firstIntervalMs`, then every 1 ms.
    virtual void StartPolling(int firstIntervalMs) = 0;
    // The test run's one-shot timer `tmrAnyWork` has come to its job.
    virtual void AnyWorkTick(AnyWorkJob job) = 0;
    // `nTestState`: 0 idle, 1 a test runs, 2 the step programme finished.
    virtual std::int16_t TestState() const = 0;
    // Whether a running test moves the crosshead at the test speed now (a
    // change of the test speed then goes to the crosshead).
    virtual bool MovingAtTestSpeed() const = 0;
    // At start-up, once the port is open: the stop that the Stop button
    // sends goes out at once, after the commands queued before it, so that a
    // crosshead a program ended by force left moving stops before any file
    // work; until it has gone out the last stop is armed.
    virtual void StopCrosshead() = 0;
    // The start-up's first step after the lock and the serial settings,
    // before any other file work: opens the indicator's port (a failure told
    // nowhere: CommOpen opens it again later and tells why, in the language
    // of the settings read by then) and, when it opened, stops the crosshead
    // as StopCrosshead does, the stop's history lines held until
    // HistoryBegun (a stop that the start-up already wrote to this port from
    // the last-stop record counts as this one: its lines, no second stop).
    // True when the port opened.
    virtual bool OpenAndStopFirst() = 0;
    // The history has begun ("Program Begin") and its folder is there: the
    // lines held for it follow.
    virtual void HistoryBegun() = 0;
    // The program ends without questions: a running test is stopped as Stop
    // stops it (its stop queued, to go out with FlushQueue); then, after
    // the flush, KeepTestForExit keeps its points in the recording file for
    // the next start.
    virtual void StopTestForExit() = 0;
    // The indicator was set to answer polls (no longer to send by itself):
    // the link polls it again.
    virtual void PollAgain() {}
    virtual void KeepTestForExit() = 0;
};

// ---------------------------------------------------------------------------
// Curve display.

class CurveDisplay {
public:
    virtual ~CurveDisplay() = default;
    virtual bool Built() const = 0;
    virtual void RedrawAxes() = 0;
    virtual void RedrawGrid() = 0;
    // surface: 0 the screen graph (the pages, the preview and the picture
    // draw their curves themselves; any other code draws nothing).
    virtual void DrawAllCurves(std::int16_t surface) = 0;
    virtual void LayoutTickLabels(std::int32_t yLines, std::int32_t xLines) = 0;
    virtual void RestoreAxisRanges() = 0;
    // The axis ranges of the current test kind from all loaded samples.
    virtual void AutoScaleLoaded() = 0;
    // Curve colour (0x00BBGGRR) of a slot and an axis quantity.
    virtual std::int32_t GetCurveColor(std::int16_t slot, std::int16_t quantity) = 0;
};

// ---------------------------------------------------------------------------
// Result analysis and the result grid.

class ResultAnalysis {
public:
    virtual ~ResultAnalysis() = default;
    virtual bool Built() const = 0;
    virtual void BuildResultGrid() = 0;
    virtual void SetResultGridNames() = 0;
    virtual void RecalcAllResults() = 0;
};

// ---------------------------------------------------------------------------
// Reports.

class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    virtual bool Built() const = 0;
    // surface 1 printer, 2 preview.
    virtual void MakeReport(std::int16_t surface) = 0;
};

// ---------------------------------------------------------------------------
// The main window's file commands and the loaded samples they manage.

class FileCommands {
public:
    virtual ~FileCommands() = default;
    // Whether a command of the file commands (Open, LotSave, SaveAs, Clear,
    // Smooth, SaveResult, AutoName) is built: each separately, so that one
    // built command does not enable the others.
    virtual bool Has(Command command) const = 0;
    virtual void Open() = 0;
    virtual void LotSave() = 0;
    virtual void SaveAs() = 0;
    virtual void Clear() = 0;
    virtual void SmoothAllCurves() = 0;
    virtual void SaveResult() = 0;
    // The automatic-name button: the lot's base name chosen in a dialog.
    virtual void ChooseAutoFileName() = 0;
    // The number of loaded samples.
    virtual int SampleCount() const = 0;
    // `RebuildDisplayCurve` of one loaded sample for the current test kind
    // and units, with its result points taken again from the rebuilt curve.
    virtual void RebuildDisplayCurve(int slot) = 0;
    // Exit: the edited test information is offered to the loaded files
    // (`DataCompSave` when `IsInfoChanged`), the test information of before
    // the loading is put back, the axis ranges restored, the set emptied.
    virtual void ReleaseAtExit() = 0;
    // The same without the question: edited test information is not written
    // into the loaded files (the program is ended by the system).
    virtual void ReleaseWithoutQuestions() = 0;
    // At start-up: every sample that a program killed during a test or a save
    // left behind is offered for saving, and removed when declined.
    virtual void OfferLeftSamples() = 0;
};

// ---------------------------------------------------------------------------
// The Null forms.

// The machine link before its subsystem is built: the port is reported as
// not open, exactly as an absent port would be (see AbsentPortLink).

class NullMachineLink : public MachineLink {
public:
    bool Has(LinkPart) const override { return false; }
    void CommPortScan() override {}
    bool CommOpen() override { return false; }
    void CommClose() override {}
    void SendOrder(std::string_view) override {}
    void AttachLiveLabels(LiveLabels*) override {}
    void FlushQueue() override {}
    void StartPolling(int) override {}
    void AnyWorkTick(AnyWorkJob) override {}
    std::int16_t TestState() const override { return 0; }
    bool MovingAtTestSpeed() const override { return false; }
    void StopCrosshead() override {}
    bool OpenAndStopFirst() override { return false; }
    void HistoryBegun() override {}
    void StopTestForExit() override {}
    void KeepTestForExit() override {}
};

class NullCurveDisplay : public CurveDisplay {
public:
    bool Built() const override { return false; }
    void RedrawAxes() override {}
    void RedrawGrid() override {}
    void DrawAllCurves(std::int16_t) override {}
    void LayoutTickLabels(std::int32_t, std::int32_t) override {}
    void RestoreAxisRanges() override {}
    void AutoScaleLoaded() override {}
    std::int32_t GetCurveColor(std::int16_t, std::int16_t) override { return 0; }
};

class NullResultAnalysis : public ResultAnalysis {
public:
    bool Built() const override { return false; }
    void BuildResultGrid() override {}
    void SetResultGridNames() override {}
    void RecalcAllResults() override {}
};

class NullReportOutput : public ReportOutput {
public:
    bool Built() const override { return false; }
    void MakeReport(std::int16_t) override {}
};

class NullFileCommands : public FileCommands {
public:
    bool Has(Command) const override { return false; }
    void Open() override {}
    void LotSave() override {}
    void SaveAs() override {}
    void Clear() override {}
    void SmoothAllCurves() override {}
    void SaveResult() override {}
    void ChooseAutoFileName() override {}
    int SampleCount() const override { return 0; }
    void RebuildDisplayCurve(int) override {}
    void ReleaseAtExit() override {}
    void ReleaseWithoutQuestions() override {}
    void OfferLeftSamples() override {}
};

}  // namespace qirel
