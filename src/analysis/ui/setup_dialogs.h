// What the result-item dialogs share: their window, the rows of their items
// and the message when the settings file cannot be written.
#pragma once

#include <QDialog>
#include <QSpacerItem>
#include <QString>
#include <filesystem>
#include <string>

#include "core/prompts.h"

namespace qirel {

// Rows of items: 270 twips apart, with a gap of 90 twips between groups.
inline constexpr int kSetupRowHeight = 20;
inline constexpr int kSetupGroupGap = 6;

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A fixed dialog with a title and a close box, without minimise and
// maximise buttons.
inline void SetFixedDialogFlags(QDialog& d) {
    d.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                     Qt::CustomizeWindowHint);
}

// The extra space before the first row of a group.
inline QSpacerItem* GroupGap() { return new QSpacerItem(0, kSetupGroupGap, QSizePolicy::Minimum, QSizePolicy::Fixed); }

// Tells the operator that the settings file of `folder` could not be written.
void ReportSettingsNotSaved(Prompts& prompts, const std::filesystem::path& folder);

}  // namespace qirel
