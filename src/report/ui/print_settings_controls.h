// What the print setup, folder settings and preview windows share: the fixed dialog
// frame, control names of arrays, text boxes that grey out while unusable,
// and the message when the settings file cannot be written.
#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

#include "core/prompts.h"
#include "core/ui/qt_text.h"

class QDialog;
class QLineEdit;
class QPushButton;

namespace qirel::settings_dialogs {

inline std::size_t Ui(int i) { return static_cast<std::size_t>(i); }
// "txtBuff(3)".
inline QString IndexedName(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}
// Twips at 15 to the pixel.
inline int TwipsToPixels(int twips) { return (twips + 7) / 15; }

// A title and a close box, no minimise or maximise button, no task-bar entry.
void MakeSettingsDialogFrame(QDialog* dialog);
// The dialog's OK and Cancel buttons (1335 × 375 twips, never the default
// button; the dialog places them and connects their clicks).
void MakeOkCancel(QDialog* dialog, QPushButton*& cmdOk, QPushButton*& cmdCancel);
// A usable box has the window background; an unusable one is disabled and
// grey (224, 224, 224).
void SetBoxUsable(QLineEdit* box, bool usable);
// Tells the operator that a file could not be written.
void ShowFileNotSaved(Prompts& prompts, const std::filesystem::path& file);
// … the settings file in `folder`.
void ShowSettingsNotSaved(Prompts& prompts, const std::filesystem::path& folder);

}  // namespace qirel::settings_dialogs
