// What the calibration dialogs share: the fixed dialog frame centred on the
// screen, frame captions in blue, and the message when a file cannot be written.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/prompts.h"

class QDialog;
class QGroupBox;
class QWidget;

namespace qirel {

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A title and a close box, no minimise or maximise button.
void MakeFixedDialog(QDialog* dialog);
// Gives the dialog its size by its contents and centres it on the screen.
void FixAndCentre(QDialog* dialog);
// A frame whose caption is drawn in blue.
QGroupBox* BlueFrame(const char* name, QWidget* parent);
// Text in the given colour (0xRRGGBB).
void SetTextColour(QWidget* w, unsigned rgb);

// Tells the operator that a file could not be written.
void ShowNotSaved(Prompts& prompts, const std::filesystem::path& file);

}  // namespace qirel
