// The parts the program's main window works with: the built subsystems
// behind the window's seams. main() makes them once.
#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "analysis/lot_results.h"
#include "analysis/manual_yield.h"
#include "analysis/yield_marks.h"
#include "calibration/calibration_lock.h"
#include "core/ui/file_work_qt.h"
#include "machine/live_readings.h"
#include "mainwindow/subsystem_services.h"
#include "mainwindow/ui/dialog_launcher.h"
#include "mainwindow/ui/file_commands_qt.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/prompts_qt.h"
#include "mainwindow/ui/report_output.h"
#include "mainwindow/ui/serial_machine_link.h"
#include "mainwindow/ui/window_limits_steps.h"
#include "mainwindow/ui/window_test_run.h"

namespace qirel {

struct ProgramParts {
    ProgramParts() = default;
    ProgramParts(ProgramParts&&) = default;
    // The parts in hand go first, in the order of their destruction (the last
    // made first, the live readings last), then these take the others'.
    ProgramParts& operator=(ProgramParts&& other) noexcept {
        if (this != &other) {
            std::destroy_at(this);
            std::construct_at(this, std::move(other));
        }
        return *this;
    }
    // The records in use stop handing work to the file-work thread first.
    ~ProgramParts() {
        if (fileWork) fileWork->Release();
    }

    // The file-work thread: the history's lines, the recording file and the
    // record files saved while the crosshead may move are written there,
    // never on the event thread (core/file_work.h). Made first and destroyed
    // last, so that every part may hand it work while it lives.
    std::unique_ptr<FileWorkQt> fileWork;
    // The live readings and their recording, which the link, the window and
    // the test run share; made first, destroyed last.
    std::unique_ptr<LiveReadings> live;
    // The lot results: the statistics, the result grid and its shown items.
    // Made first, so that it outlives every part that works on it.
    std::unique_ptr<LotResults> lot = std::make_unique<LotResults>();
    // Whether a password has unlocked the two calibration dialogs: for the
    // life of the program, shared by both.
    std::unique_ptr<CalibrationLockState> calibrationLock = std::make_unique<CalibrationLockState>();
    // The screen graph: the window binds its graph and labels into it, and
    // everything that draws is handed it.
    std::unique_ptr<GraphScreen> screen = std::make_unique<GraphScreen>();
    // How the parts and the window ask the operator: the screen's prompts
    // over the window unless MakeProgramParts was given others.
    std::unique_ptr<QtPrompts> screenPrompts;
    Prompts* prompts = nullptr;
    std::unique_ptr<SerialMachineLink> link;
    std::unique_ptr<DialogLauncher> dialogs;
    std::unique_ptr<GraphCurveDisplay> curves;
    std::unique_ptr<AnalysisResults> results;
    std::unique_ptr<QtFileCommands> files;
    // The yield lines and point marks drawn with each curve, and the yield
    // chosen by hand on the graph.
    std::unique_ptr<ResultMarksOverlay> marks;
    std::unique_ptr<HandYieldSelection> handYield;
    // The Print command's report and the logo of the report's header (the
    // painter, and the header's logo with the files reported unreadable).
    std::unique_ptr<ReportOutputQt> reports;
    std::unique_ptr<QtLogoPainter> logo;
    std::unique_ptr<ReportLogo> headerLogo = std::make_unique<ReportLogo>();
    // Made by AttachTo; destroyed first (it is attached to the link).
    std::unique_ptr<WindowTestRun> testRun;
    // The live limits and the step sequencer in the test run's pass; made by
    // AttachTo with the test run.
    std::unique_ptr<WindowLimitsAndSteps> limits;

    // The services for the window, with the parts' prompts (none: the
    // window's own).
    MainWindowServices Services(const std::filesystem::path& folder);
    // Once the window exists: the screen's prompts stand over it, the link
    // asks the operator through the window's prompts (a part left empty is
    // passed over); the marks and the yield by hand go into the window's
    // screen graph ("Re" is enabled with them), the logo painter into the
    // header's logo; the file-work thread learns whether the crosshead may
    // move and tells on the window's status bar.
    void AttachTo(FrmMain& window);
};

// The parts with the screen's prompts, or with `prompts` (a test's operator).
ProgramParts MakeProgramParts(const std::filesystem::path& folder);
ProgramParts MakeProgramParts(const std::filesystem::path& folder, Prompts& prompts);

// The result view and spec setup and the result item names dialogs (they lay
// out the result grid of the window's lot results again).
void AddResultItemDialogs(DialogTable& table);
// The yield setup dialog (it redraws the window's screen graph).
void AddYieldDialog(DialogTable& table);
// The break and limit setup dialogs.
void AddBreakAndLimitDialogs(DialogTable& table);
// The curve tracer.
void AddCurveTracer(DialogTable& table);
// The ASCII conversion with its text export.
void AddTextConversion(DialogTable& table);
// The machine settings, A/D linearisation and password dialogs; the first two
// share `lock`, which must outlive the table.
void AddCalibrationDialogs(DialogTable& table, CalibrationLockState& lock);
// The preview window (its header with `logo`; none: no logo), the print
// setup and the folder settings dialogs.
void AddReportWindows(DialogTable& table, ReportLogo* logo = nullptr);

}  // namespace qirel
