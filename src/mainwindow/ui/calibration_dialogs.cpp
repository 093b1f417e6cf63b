// The machine settings, A/D linearisation and password dialogs, opened from
// the Setup menu over the main window.
#include "calibration/ui/dlg_calibration.h"
#include "calibration/ui/dlg_calibration_ad.h"
#include "calibration/ui/dlg_password_set.h"
#include "core/calibration_records.h"
#include "core/settings.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/program_parts.h"

#include <QRadioButton>

namespace qirel {

namespace {

// What the machine settings dialog's Adapt does on the main window.
class MainWindowCalibrationHost : public MachineSettingsHost {
public:
    explicit MainWindowCalibrationHost(FrmMain& main) : main_(main) {}
    // The window's option reacts as to a click when its selection changes.
    void SelectLoadRange(int index) override { main_.optLoad[static_cast<std::size_t>(index)]->setChecked(true); }
    bool SaveCalibration() override { return qirel::SaveCalibration(main_.Folder()); }
    bool SaveSettings() override { return qirel::SaveSettings(main_.Folder()); }
    void RefreshMainWindow() override {
        main_.cboSetKind_Click();
        main_.FormLanguage_Sub1();
    }

private:
    FrmMain& main_;
};

}  // namespace

void AddCalibrationDialogs(DialogTable& table) {
    table.Add(Command::Calibration, [](FrmMain& main) {
        MainWindowCalibrationHost host(main);
        DlgCalibration dialog(main.Folder(), main.OperatorPrompts(), host, &main);
        dialog.exec();
    });
    table.Add(Command::CalibrationAD, [](FrmMain& main) {
        DlgCalibrationAD dialog(main.Folder(), main.OperatorPrompts(), &main);
        dialog.exec();
    });
    table.Add(Command::Password, [](FrmMain& main) {
        DlgPasswordSet dialog(main.Folder(), main.OperatorPrompts(), &main);
        dialog.exec();
    });
}

}  // namespace qirel
