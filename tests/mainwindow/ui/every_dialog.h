// Every dialog the main window opens, built as its command builds it, for
// the window tests that look at them all.
#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fakes.h"
#include "analysis/ui/dlg_yield.h"
#include "analysis/ui/frm_spec.h"
#include "analysis/ui/frm_spec_name.h"
#include "calibration/calibration_lock.h"
#include "calibration/ui/dlg_calibration.h"
#include "calibration/ui/dlg_calibration_ad.h"
#include "calibration/ui/dlg_password_set.h"
#include "graph/ui/dlg_set_line_color.h"
#include "graph/ui/frm_set_graph.h"
#include "machine/live_readings.h"
#include "machine/ui/dlg_break.h"
#include "machine/ui/dlg_comm.h"
#include "machine/ui/dlg_limit.h"
#include "machine/ui/serial_link.h"
#include "mainwindow/ui/dlg_in_data_sub.h"
#include "mainwindow/ui/graph_dialogs.h"
#include "report/ui/dlg_prn_user.h"
#include "report/ui/dlg_surrounding.h"
#include "report/ui/preview_window.h"
#include "tools/ui/dlg_data_search.h"
#include "tools/ui/dlg_textview.h"

namespace qirel {

// The calibration dialogs' host when nothing is adapted.
struct IdleCalibrationHost : MachineSettingsHost {
    // Every hook does nothing and both saves report success, so a calibration dialog that saves or
    // refreshes goes on as if it had worked.
    void SelectLoadRange(int) override {}
    bool SaveCalibration() override { return true; }
    bool SaveSettings() override { return true; }
    void RefreshMainWindow() override {}
    void ResumePolling() override {}
};

// Every dialog the main window opens, built as its command builds it, in the
// language the settings record names when it is made; the calibration
// dialogs locked, unlocked and with the password box open.
class EveryDialog {
public:
    // link_ and graphHost_ are built in the initializer list, and host_ and both lock states are
    // built as members, all before the body hands them to dialogs.
    EveryDialog(WindowRig& rig, FrmMain& w)
        : link_(rig.dir.path(), w.Live()), graphHost_(w, rig.curves, rig.results) {
        const auto& folder = rig.dir.path();
        // Each Add files the dialog under the name the window tests report it by, in the order
        // built here.
        Add("dlgInDataSub", std::make_unique<DlgInDataSub>(w));
        Add("dlgComm", std::make_unique<dlgComm>(link_, w.OperatorPrompts(), &w));
        Add("dlgBreak", std::make_unique<dlgBreak>(folder, &w));
        Add("dlgLimit", std::make_unique<dlgLimit>(folder, &w));
        Add("frmSpec", std::make_unique<FrmSpec>(folder, rig.messages, w.Lot(), &w));
        Add("frmSpecName", std::make_unique<FrmSpecName>(folder, rig.messages, w.Lot(), &w));
        Add("dlgYield", std::make_unique<DlgYield>(folder, rig.messages, w.Screen(), w.Lot(), &w));
        Add("dlgDataSearch", std::make_unique<dlgDataSearch>(rig.messages, folder, w.Screen(), w.Lot(),
                                                            w.GraphArea().ForTests().graMain,
                                                            std::function<void()>{}, &w));
        Add("dlgTextview", std::make_unique<dlgTextview>(rig.messages, folder, &w));
        Add("frmSetGraph", std::make_unique<FrmSetGraph>(folder, graphHost_, w.Screen().keptRanges, &w));
        Add("dlgSetLineColor", std::make_unique<dlgSetLineColor>(folder, std::function<void()>{}, &w));
        // Each calibration dialog is built once per lock state and named with its suffix, e.g.
        // "dlgCalibration (locked)" and "dlgCalibration (unlocked)".
        for (CalibrationLockState* lock : {&locked_, &unlocked_}) {
            const std::string state = lock->unlocked ? " (unlocked)" : " (locked)";
            Add("dlgCalibration" + state, std::make_unique<DlgCalibration>(folder, rig.messages, *lock, host_, &w));
            Add("dlgCalibrationAD" + state,
                std::make_unique<DlgCalibrationAD>(folder, rig.messages, *lock, w.Live().aRawValue, &w));
        }
        // Locked, with the password box open beside the button that opened it.
        auto machine = std::make_unique<DlgCalibration>(folder, rig.messages, locked_, host_, &w);
        // Clicking cmdPassword on a dialog over locked_ before adding it puts the password box on
        // screen, a third state listed for each calibration dialog.
        machine->cmdPassword->click();
        Add("dlgCalibration (password box open)", std::move(machine));
        auto ad = std::make_unique<DlgCalibrationAD>(folder, rig.messages, locked_, w.Live().aRawValue, &w);
        ad->cmdPassword->click();
        Add("dlgCalibrationAD (password box open)", std::move(ad));
        Add("dlgPasswordSet", std::make_unique<DlgPasswordSet>(folder, rig.messages, &w));
        Add("dlgPrnUser", std::make_unique<DlgPrnUser>(folder, rig.messages, &w));
        Add("dlgSurrounding", std::make_unique<DlgSurrounding>(folder, rig.messages, &w));
        Add("frmPreview", std::make_unique<FrmPreview>(folder, rig.messages, ReportParts{&w.Screen(), nullptr, &w.Lot()}, &w));
    }

    // Name and pointer pairs in the order added; the pointers stay valid only while this object
    // keeps the dialogs in owned_.
    const std::vector<std::pair<std::string, QWidget*>>& All() const { return all_; }

private:
    // The raw pointer is taken before the move, since dialog is empty afterwards; all_ lists what
    // owned_ keeps alive.
    void Add(std::string name, std::unique_ptr<QWidget> dialog) {
        all_.emplace_back(std::move(name), dialog.get());
        owned_.push_back(std::move(dialog));
    }

    // Dialogs keep references to these members, so they are declared ahead of owned_.
    SerialLink link_;
    MainGraphSetupHost graphHost_;
    IdleCalibrationHost host_;
    CalibrationLockState locked_{false};
    CalibrationLockState unlocked_{true};
    std::vector<std::pair<std::string, QWidget*>> all_;
    // Declared last, so destroyed first: every dialog goes before the link, hosts and lock states
    // it was given.
    std::vector<std::unique_ptr<QWidget>> owned_;
};

}  // namespace qirel
