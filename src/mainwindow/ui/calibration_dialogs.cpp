// The machine settings, A/D linearisation and password dialogs, opened from
// the Setup menu over the main window.
#include "calibration/ui/dlg_calibration.h"
#include "calibration/ui/dlg_calibration_ad.h"
#include "calibration/ui/dlg_password_set.h"
#include "core/calibration_records.h"
#include "core/settings.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/program_parts.h"
#include "mainwindow/ui/prompts_qt.h"

#include <QRadioButton>

namespace qirel {

namespace {

// What the machine settings dialog's Adapt does on the main window.
class MainWindowCalibrationHost : public MachineSettingsHost {
public:
    explicit MainWindowCalibrationHost(FrmMain& main) : main_(main) {}
    // The window's option reacts as to a click when its selection changes.
    void SelectLoadRange(int index) override { main_.Conditions().SelectLoadRange(index); }
    bool SaveCalibration() override { return qirel::SaveCalibration(main_.Folder()); }
    bool SaveSettings() override { return qirel::SaveSettings(main_.Folder()); }
    void RefreshMainWindow() override {
        main_.cboSetKind_Click();
        main_.FormLanguage_Sub1();
    }
    void ResumePolling() override { main_.Link().PollAgain(); }

private:
    FrmMain& main_;
};

// Each dialog's messages stand over the dialog itself; the window's own
// prompts (a test's scripted operator) are used when they are not the screen's.
template <typename Dialog, typename... Args>
void ShowDialog(FrmMain& main, Args&&... args) {
    QtPrompts own(&main);
    auto* onScreen = dynamic_cast<QtPrompts*>(&main.OperatorPrompts());
    Prompts& prompts = onScreen ? static_cast<Prompts&>(own) : main.OperatorPrompts();
    Dialog dialog(main.Folder(), prompts, std::forward<Args>(args)...);
    own.SetParent(&dialog);
    dialog.exec();
}

}  // namespace

void AddCalibrationDialogs(DialogTable& table, CalibrationLockState& lock) {
    CalibrationLockState* shared = &lock;
    table.Add(Command::Calibration, [shared](FrmMain& main) {
        MainWindowCalibrationHost host(main);
        ShowDialog<DlgCalibration>(main, *shared, host, &main);
    });
    table.Add(Command::CalibrationAD, [shared](FrmMain& main) {
        ShowDialog<DlgCalibrationAD>(main, *shared, main.Live().aRawValue, &main);
    });
    table.Add(Command::Password, [](FrmMain& main) { ShowDialog<DlgPasswordSet>(main, &main); });
}

}  // namespace qirel
