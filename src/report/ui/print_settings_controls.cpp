/*
 * Shared helpers for the settings dialogs: a fixed-size dialog frame, OK and Cancel buttons of one
 * size, text boxes greyed by palette when unusable, and the report of a file that could not be
 * written.
 */
#include "report/ui/print_settings_controls.h"

#include <QDialog>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

#include "core/settings.h"
#include "core/write_failure.h"

namespace qirel::settings_dialogs {

void MakeSettingsDialogFrame(QDialog* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
}

void MakeOkCancel(QDialog* dialog, QPushButton*& cmdOk, QPushButton*& cmdCancel) {
    cmdOk = new QPushButton(dialog);
    cmdOk->setObjectName("cmdOk");
    cmdCancel = new QPushButton(dialog);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* b : {cmdOk, cmdCancel}) {
        b->setAutoDefault(false);
        // With TwipsToPixels rounding to the nearest pixel, 1335 twips give (1335 + 7) / 15 = 89
        // pixels and 375 give 25.
        b->setFixedSize(TwipsToPixels(1335), TwipsToPixels(375));
    }
}

void SetBoxUsable(QLineEdit* box, bool usable) {
    box->setEnabled(usable);
    QPalette p = box->palette();
    const QColor back = usable ? box->style()->standardPalette().color(QPalette::Active, QPalette::Base)
                               : QColor(224, 224, 224);
    // A disabled box draws its background from the Disabled group, so all three groups take the
    // colour for the grey to show.
    p.setColor(QPalette::Active, QPalette::Base, back);
    p.setColor(QPalette::Inactive, QPalette::Base, back);
    p.setColor(QPalette::Disabled, QPalette::Base, back);
    box->setPalette(p);
}

// The settings file's path is `folder` joined with kSettingsFileName.
void ShowSettingsNotSaved(Prompts& prompts, const std::filesystem::path& folder) {
    ShowFileNotSaved(prompts, folder / kSettingsFileName);
}

void ShowFileNotSaved(Prompts& prompts, const std::filesystem::path& file) { ReportWriteFailure(prompts, file); }

}  // namespace qirel::settings_dialogs
