// What the calibration dialogs share: the fixed dialog frame centred on the
// screen, frame captions in blue, and the message when a file cannot be written.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "calibration/calibration_lock.h"
#include "core/prompts.h"
#include "core/ui/qt_text.h"

class QBoxLayout;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qirel {

inline std::size_t U(int i) { return static_cast<std::size_t>(i); }
// The name of a control of an array: "txtDA(3)".
inline QString Indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A title and a close box, no minimise or maximise button.
void MakeFixedDialog(QDialog* dialog);
// Gives the dialog its size by its contents and centres it on the screen.
void FixAndCentre(QDialog* dialog);
// A frame whose caption is drawn in blue.
QGroupBox* BlueFrame(const char* name, QWidget* parent);
// Text in the given colour (0xRRGGBB).
void SetTextColour(QWidget* w, unsigned rgb);

// Makes the password box and the closing buttons of a calibration dialog
// with their names (the dialog places them).
void MakeCalibrationButtons(QDialog* dialog, QPushButton*& cmdPassword, QLabel*& lblPassword,
                            QLineEdit*& txtPassword, QPushButton*& cmdOk, QPushButton*& cmdCancel);
// The note `lblInstallation` that a locked calibration dialog shows above its
// buttons when the installation settings file was not read (hidden until
// ShowInstallationNote), in red.
QLabel* MakeInstallationNote(QDialog* dialog);
// Gives the note its text by tSettings().Language and shows it while the dialog
// is locked and the file was not read.
void ShowInstallationNote(QLabel* note, const PasswordChecks& checks, bool unlocked);
// A command button that is never the default button, at least `width` wide.
void PlainButton(QPushButton* b, int width);
// OK runs `adapt` and closes the dialog; Adapt runs it and closes the dialog
// when it answers false (the operator cancelled at a refused entry); Cancel
// closes it.
void ConnectAdaptButtons(QDialog* dialog, QPushButton* cmdOk, QPushButton* cmdCancel, QPushButton* cmdAdapt,
                         std::function<bool()> adapt);

// Tells the operator that a file could not be written.
void ShowNotSaved(Prompts& prompts, const std::filesystem::path& file);

}  // namespace qirel
