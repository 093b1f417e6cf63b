#include "mainwindow/ui/program_parts.h"

#include <QPointer>
#include <QPushButton>

#include "analysis/ui/dlg_yield.h"
#include "analysis/ui/frm_spec.h"
#include "analysis/ui/frm_spec_name.h"
#include "graph/stored_curves.h"
#include "machine/ui/dlg_break.h"
#include "machine/ui/dlg_comm.h"
#include "machine/ui/dlg_limit.h"
#include "mainwindow/ui/graph_dialogs.h"
#include "mainwindow/ui/graph_view.h"
#include "mainwindow/ui/prompts_qt.h"
#include "tools/ui/dlg_data_search.h"
#include "tools/ui/dlg_textview.h"

namespace qirel {

void AddResultItemDialogs(DialogTable& table) {
    table.Add(Command::Spec, [](FrmMain& main) {
        FrmSpec dialog(main.Folder(), main.OperatorPrompts(), main.Lot(), &main);
        dialog.exec();
    });
    table.Add(Command::SpecName, [](FrmMain& main) {
        FrmSpecName dialog(main.Folder(), main.OperatorPrompts(), main.Lot(), &main);
        dialog.exec();
    });
}

void AddYieldDialog(DialogTable& table) {
    table.Add(Command::Yield, [](FrmMain& main) {
        DlgYield dialog(main.Folder(), main.OperatorPrompts(), main.Screen(), main.Lot(), &main);
        dialog.exec();
    });
}

void AddBreakAndLimitDialogs(DialogTable& table) {
    table.Add(Command::Break, [](FrmMain& main) {
        dlgBreak dialog(main.Folder(), &main);
        dialog.exec();
    });
    table.Add(Command::Limit, [](FrmMain& main) {
        dlgLimit dialog(main.Folder(), &main);
        dialog.exec();
    });
}

void AddCurveTracer(DialogTable& table) {
    table.Add(Command::GraphAna, [](FrmMain& main) {
        QtPrompts prompts(&main);
        dlgDataSearch dialog(prompts, main.Folder(), main.Screen(), main.Lot(), main.GraphArea().Canvas(),
                             [&main] { main.SampleInfoView(); }, &main);
        prompts.SetParent(&dialog);
        dialog.exec();
    });
}

void AddTextConversion(DialogTable& table) {
    table.Add(Command::TextAscii, [](FrmMain& main) {
        // The dialog's questions and messages stand over the dialog itself.
        QtPrompts prompts(&main);
        dlgTextview dialog(prompts, main.Folder(), &main);
        prompts.SetParent(&dialog);
        dialog.exec();
    });
}

ProgramParts MakeProgramParts(const std::filesystem::path& folder) {
    auto screen = std::make_unique<QtPrompts>();
    ProgramParts parts = MakeProgramParts(folder, *screen);
    parts.screenPrompts = std::move(screen);
    return parts;
}

ProgramParts MakeProgramParts(const std::filesystem::path& folder, Prompts& prompts) {
    ProgramParts parts;
    parts.prompts = &prompts;
    parts.fileWork = std::make_unique<FileWorkQt>();
    parts.fileWork->HandTo(nullptr, nullptr);
    parts.live = std::make_unique<LiveReadings>();
    parts.live->recording.SetFileWorker(&parts.fileWork->Worker());
    parts.link = std::make_unique<SerialMachineLink>(folder, *parts.live);
    // Every built dialog; until a subsystem adds its dialog here, the
    // dialog's menu item stays visible and disabled.
    auto table = MakeProgramDialogs();
    SerialMachineLink* machine = parts.link.get();
    SerialLink* serial = &parts.link->Link();
    table->Add(Command::Comm, [serial, machine](FrmMain& main) {
        // The question stands over the dialog itself.
        QtPrompts prompts(&main);
        dlgComm dialog(*serial, prompts, &main);
        // The indicator takes the stored ranges, as at start-up, and the
        // last-stop record names the port.
        dialog.PortOpened = [&main, machine] {
            machine->KeepRecord();
            main.SetMaxRanges();
        };
        prompts.SetParent(&dialog);
        dialog.exec();
    });
    AddBreakAndLimitDialogs(*table);
    AddResultItemDialogs(*table);
    AddYieldDialog(*table);
    AddTextConversion(*table);
    AddCalibrationDialogs(*table, *parts.calibrationLock);
    AddReportWindows(*table, parts.headerLogo.get());
    AddCurveTracer(*table);
    parts.curves = std::make_unique<GraphCurveDisplay>(*parts.screen);
    parts.results = std::make_unique<AnalysisResults>(*parts.lot);
    AddGraphDialogs(*table, *parts.curves, *parts.results);
    parts.dialogs = std::move(table);
    parts.files = std::make_unique<QtFileCommands>(*parts.lot);
    parts.marks = std::make_unique<ResultMarksOverlay>();
    parts.handYield = std::make_unique<HandYieldSelection>();
    parts.reports = std::make_unique<ReportOutputQt>(
        folder, prompts, ReportParts{parts.screen.get(), parts.headerLogo.get(), parts.lot.get()});
    parts.logo = std::make_unique<QtLogoPainter>();
    return parts;
}

MainWindowServices ProgramParts::Services(const std::filesystem::path& folder) {
    MainWindowServices s;
    s.folder = folder;
    s.screen = screen.get();
    s.lot = lot.get();
    s.prompts = prompts;
    s.link = link.get();
    s.dialogs = dialogs.get();
    s.curves = curves.get();
    s.results = results.get();
    s.files = files.get();
    s.reports = reports.get();
    s.live = live.get();
    return s;
}

void ProgramParts::AttachTo(FrmMain& window) {
    if (screenPrompts) screenPrompts->SetParent(&window);
    if (link) {
        link->Link().SetPrompts(&window.OperatorPrompts());
        link->Link().ShowPortState = [&window](const std::string& text) {
            window.SetStatusPanel(1, QString::fromStdString(text));
        };
        // The port's state follows a later change of language.
        link->Link().ShowPortStateIn = [&window](const std::array<std::string, 2>& texts) {
            window.SetStatusPanelIn(1, {QString::fromStdString(texts[0]), QString::fromStdString(texts[1])});
        };
    }
    files->Attach(window, link.get(), curves.get(), results.get(), dialogs.get());
    // A sample joining the set is drawn on the screen graph; the picture after
    // a saved test is the window's.
    GraphScreen* graphScreen = &window.Screen();
    files->hooks.drawSample = [graphScreen](int slot) {
        DrawLoadedSample(graphScreen->Target(), graphScreen->overlay, slot);
    };
    GraphView* graph = &window.Graph();
    files->hooks.saveGraphPicture = [graph] { return graph->AutoSaveGraphPicture(); };
    if (marks) graphScreen->overlay = marks.get();
    if (handYield) graphScreen->manualYield = handYield.get();
    window.GraphArea().EnableReYield(graphScreen->manualYield != nullptr);
    if (link) testRun = std::make_unique<WindowTestRun>(window, *files, *link);
    if (fileWork) {
        // Record files go to the file-work thread while the last order may
        // have left the crosshead moving or a test means it to move; what it
        // cannot do is told in the status bar's message panel.
        // (The link's watch of the readings says what the test run means; it
        // goes with the test run.)
        LiveReadings* readings = live.get();
        SerialMachineLink* serial = link.get();
        QPointer<FrmMain> shown(&window);
        fileWork->HandTo(
            [readings, serial] {
                if (readings && readings->link.bCrossheadMayMove) return true;
                const auto& meant = serial ? serial->Link().WatchReadings : nullptr;
                return meant && meant();
            },
            [shown](std::string_view text) {
                if (shown) shown->SetStatusPanel(2, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            });
    }
    if (testRun) limits = std::make_unique<WindowLimitsAndSteps>(window, *curves, *link, testRun->Run());
    // The printer dialog stands over the window.
    if (reports) reports->SetParent(&window);
    if (logo) headerLogo->painter = logo.get();
}

}  // namespace qirel
