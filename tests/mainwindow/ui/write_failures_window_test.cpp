// The program's windows on a program folder that cannot take a file: each
// dialog, panel and control that writes a record file tells the operator
// which file could not be saved and why, and the history records it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/calibration_records.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/history.h"
#include "core/loaded_samples.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "graph/ui/dlg_set_line_color.h"
#include "graph/ui/frm_set_graph.h"
#include "machine/ui/dlg_break.h"
#include "machine/ui/dlg_limit.h"
#include "mainwindow/ui/dlg_in_data_sub.h"
#include "mainwindow/ui/fakes.h"
#include "mainwindow/ui/program_parts.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"
#include "support/write_failures.h"
#include "tools/ui/dlg_data_search.h"
#include "tools/ui/dlg_textview.h"
#include "mainwindow/ui/frm_main_panel.h"

namespace qirel {
namespace {

namespace fs = std::filesystem;

// The program's window and all its parts on a temporary folder whose
// indicator ports are absent.
struct FailingFolderWindow {
    // The constructor builds the window in a fixed order. It writes the port map, then default
    // settings saved with Language 1, then an empty sample list. After that it makes the parts,
    // attaches them and loads the window. Showing the window and processing events before clearing
    // the messages lets the start-up report arrive first, so each case begins with nothing
    // recorded.
    FailingFolderWindow() {
        ::unsetenv("QIREL_PORTS_MAP");
        std::string map;
        // Each of COM1 through COM16 gets one line of the form COM<n>=<dir>/absent. Nothing named
        // absent is ever created, so every port names a missing path.
        for (int n = 1; n <= 16; ++n) map += "COM" + std::to_string(n) + "=" + (dir.path() / "absent").string() + "\n";
        EXPECT_TRUE(WriteFileAtomic(dir.path() / "ports.map", map));
        SetSettingsDefaults(dir.path());
        // Language is set after the defaults and then saved, so the stored settings file carries
        // it too.
        tSettings().Language = 1;
        EXPECT_TRUE(SaveSettings(dir.path()));
        LoadedSamples().Clear();
        // The parts report through the same operator that the test reads its messages from
        // afterwards.
        parts = MakeProgramParts(dir.path(), messages);
        w = std::make_unique<FrmMain>(parts.Services(dir.path()));
        parts.AttachTo(*w);
        EXPECT_TRUE(w->Load());
        w->show();
        QApplication::processEvents();
        messages.shown.clear();  // the port error of the start
    }
    // The window is reset before the parts it was attached to. The samples, settings and
    // calibration are global, so they are put back to empty or default for the next case.
    ~FailingFolderWindow() {
        w.reset();
        parts.testRun.reset();
        parts = ProgramParts{};
        LoadedSamples().Clear();
        tSettings() = SettingsRecord{};
        SetCalibrationDefaults();
    }

    // Members are built in declaration order, so the folder exists before the constructor body
    // uses it and is removed only after the window and parts are gone.
    TempDir dir;
    WindowOperator messages;
    ProgramParts parts;
    std::unique_ptr<FrmMain> w;
};

// Presses a button of the modal dialog of type D that a command opens.
template <typename D>
void PressInDialog(FrmMain& w, Command command, QPushButton* D::*button) {
    // The dialog is modal, so the click is registered to run once the dialog of type D appears;
    // only then is the command run that opens it.
    WhenShown<D>([button](D* d) { (d->*button)->click(); });
    w.RunCommand(command);
}

// One user action on the window. Name is what the test's output shows, act performs the action,
// and files lists the record files whose warnings must appear, in that order.
struct WriteCase {
    const char* name;
    std::function<void(FailingFolderWindow&)> act;
    std::vector<const char*> files;  // each reported once
};

// Each case's act must fail to write exactly the files listed. The test compares the whole list of
// messages, so order and count both matter.
const WriteCase kCases[] = {
    {"BreakSetupOk", [](FailingFolderWindow& f) { PressInDialog<dlgBreak>(*f.w, Command::Break, &dlgBreak::cmdOk); },
     {kSettingsFileName}},
    {"LimitSetupOk", [](FailingFolderWindow& f) { PressInDialog<dlgLimit>(*f.w, Command::Limit, &dlgLimit::cmdOk); },
     {kSettingsFileName}},
    {"GraphSetupOk",
     [](FailingFolderWindow& f) {
         WhenShown<FrmSetGraph>([](FrmSetGraph* d) {
             d->chkBrkView->click();  // a change enables Apply
             d->cmdOk->click();
         });
         // The handler above must be registered before this call, which opens the dialog.
         f.w->RunCommand(Command::Graph);
     },
     // The condition panel's refresh writes the calibration too.
     {kSettingsFileName, kCalibrationFileName}},
    {"LineColoursOk",
     [](FailingFolderWindow& f) { PressInDialog<dlgSetLineColor>(*f.w, Command::LineColor, &dlgSetLineColor::cmdOk); },
     {kSettingsFileName}},
    {"TestInformationOk",
     [](FailingFolderWindow& f) { PressInDialog<DlgInDataSub>(*f.w, Command::DataTitle, &DlgInDataSub::cmdOk); },
     {kDataInfoFileName, kSettingsFileName}},
    {"ConditionSwitch", [](FailingFolderWindow& f) { f.w->Conditions().ForTests().chkStartLoad->click(); }, {kSettingsFileName}},
    {"FilterSwitch", [](FailingFolderWindow& f) { f.w->Conditions().ForTests().chkFilter[0]->click(); }, {kCalibrationFileName}},
    {"GeometryMode",
     [](FailingFolderWindow& f) { f.w->Conditions().ForTests().optGeometry[f.w->Conditions().ForTests().optGeometry[0]->isChecked() ? 1 : 0]->click(); },
     {kSettingsFileName}},
    {"CrossHairChoice", [](FailingFolderWindow& f) { f.w->GraphArea().ForTests().chkCross->click(); }, {kSettingsFileName}},
    {"JogSpeedOption",
     [](FailingFolderWindow& f) { f.w->TestColumn().ForTests().optSpeedUnit[f.w->TestColumn().ForTests().optSpeedUnit[0]->isChecked() ? 1 : 0]->click(); },
     {kCalibrationFileName}},
    {"TextViewFileKind",
     [](FailingFolderWindow& f) {
         // The dialog is made over the window but never shown; the option click alone is expected
         // to write the settings.
         dlgTextview d(f.messages, f.dir.path(), f.w.get());
         // Clicks the option that is not checked, index 1 if index 0 is checked and 0 otherwise,
         // so the click always changes the choice.
         d.optTxtCsv[d.optTxtCsv[0]->isChecked() ? 1 : 0]->click();
     },
     {kSettingsFileName}},
    {"CurveTracerCut",
     [](FailingFolderWindow& f) {
         dlgDataSearch d(f.messages, f.dir.path(), f.w->Screen(), f.w->Lot(), f.w->GraphArea().ForTests().graMain, {},
                         f.w.get());
         // The cut is accepted through the tracer directly, without showing the dialog.
         d.Tracer().AcceptCut({true, false, false});
     },
     {kSettingsFileName}},
    {"Exit",
     [](FailingFolderWindow& f) {
         // The scripted Yes answers the prompt raised while closing; the close is expected to
         // write both the settings and the data information.
         f.messages.answers = {ScriptedPrompts::Yes};
         f.w->close();
     },
     {kSettingsFileName, kDataInfoFileName}},
};

// The case by its name in the test's output.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// Two ways to make every write fail: the folder made read-only, or a limit on file size.
enum class Fault { ReadOnly, Full };

class WriteFailures : public ::testing::TestWithParam<std::tuple<WriteCase, Fault>> {};

TEST_P(WriteFailures, SayWhichFileAndWhyAndAreRecorded) {
    const auto& [c, fault] = GetParam();
    FailingFolderWindow f;
    // The record files exist; a full disk lets none of them be written again.
    ASSERT_TRUE(SaveCalibration(f.dir.path()));
    ASSERT_TRUE(SaveDataInfo(f.dir.path()));
    {
        // Only the chosen fault is made. Both holders end at the closing brace, so the folder is
        // writable again before the checks run.
        std::unique_ptr<ReadOnlyFolder> readOnly;
        std::unique_ptr<FileSizeLimit> full;
        if (fault == Fault::ReadOnly) readOnly = std::make_unique<ReadOnlyFolder>(f.dir.path());
        else full = std::make_unique<FileSizeLimit>(64);
        c.act(f);
        // Lets queued work run while the fault is still in place, so its writes fail too.
        QApplication::processEvents();
    }
    // The expected reasons are the standard system descriptions for a denied permission and for a
    // file over the size limit.
    const std::string reason = fault == Fault::ReadOnly ? "Permission denied" : "File too large";
    std::vector<std::string> shown;
    // Every message shown, not just the expected ones, must be a FILE SAVE warning.
    for (const auto& b : f.messages.shown) {
        shown.push_back(b.text);
        EXPECT_EQ(b.title, "FILE SAVE");
        EXPECT_EQ(b.icon, PromptIcon::Warning);
    }
    std::vector<std::string> want;
    // Three lines joined by CR LF: the fixed text, the full path and the reason. For example,
    // {settings, data info} expects two such messages in that order.
    for (const char* file : c.files) want.push_back("Cannot save the file.\r\n" + (f.dir.path() / file).string() + "\r\n" + reason);
    // Compared as whole vectors, so a missing, extra or reordered message fails the test.
    EXPECT_EQ(shown, want);
    // The history uses a one-line form with the reason in parentheses; only its presence is
    // checked, not how often it appears.
    for (const char* file : c.files)
        EXPECT_NE(sHistory().find("Cannot save the file: " + (f.dir.path() / file).string() + " (" + reason + ")"),
                  std::string::npos)
            << file;
}

// Combine runs each of the 13 cases under both faults, giving 26 tests.
INSTANTIATE_TEST_SUITE_P(Dialogs, WriteFailures,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(Fault::ReadOnly, Fault::Full)),
                         [](const auto& info) {
                             // The name joins the case name and the fault, for example
                             // Exit_ReadOnly.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Fault::ReadOnly ? "_ReadOnly" : "_Full");
                         });

}  // namespace
}  // namespace qirel
