// The print settings as the print setup dialog edits them: the report
// options, the approval box, the statistic rows and the program's language,
// read from the settings record into the dialog's controls and stored back.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/language.h"
#include "core/settings_record.h"

namespace qirel {

// The title sizes the dialog lists: 5 to 30 points, list position = size − 5.
inline constexpr int kTitleSizeFirst = 5;
inline constexpr int kTitleSizeLast = 30;
inline constexpr int kApprovalTitleBoxes = 5;

// What the dialog's controls hold.
struct PrintSettingsForm {
    bool ownTitleOn = false;
    std::string ownTitle;
    // Position in the size list; -1 when the stored size has no entry.
    int titleSizeIndex = -1;
    int language = 1;  // 0 Korean, 1 English
    bool landscape = false;
    bool sampleInfoApart = false;
    bool divisionGraph = false;
    bool curveLabels = false;
    bool hideResult = false;
    bool hideGraph = false;
    bool saveGraphBmp = false;
    bool markBlack = false;  // no visible box: written back as it was
    bool approvalOn = false;
    std::string approvalCount;  // the column count as shown ("#0")
    std::array<std::string, kApprovalTitleBoxes> approvalTitles;
    bool average = false;
    bool ksAverage = false;
    bool maxMin = false;  // no visible box: written back as it was
    bool stdDev = false;
};

// The controls of an opening dialog. The own title and the approval titles
// get their NUL characters replaced by blanks in the record too (the dialog
// shows them trimmed). Average and KS Average exclude each other: with both
// on in the record only KS Average is ticked. A language other than 0 shows
// English; a title size outside 5..30 selects no entry.
PrintSettingsForm ReadPrintSettings(SettingsRecord& s);

// OK: every control into the record (the texts trimmed, the title size from
// its list position, kept as it was when no entry is selected; the column
// count from the number in its box, rounded and kept within 1..5).
void StorePrintSettings(const PrintSettingsForm& form, SettingsRecord& s);

// The leave rules of the dialog's text boxes.
// Own title: trimmed, then cut by whole characters to 99 code page bytes.
std::string CommitOwnTitle(std::string_view text);
// Column count: the number in the text rounded (halves to even), raised to 1,
// lowered to 5, shown "#0".
std::string CommitApprovalCount(std::string_view text);
// Approval title: trimmed, then cut to 10 code page bytes.
std::string CommitApprovalTitle(std::string_view text);

// The dialog's captions: control name → text in the language (0 Korean,
// anything else English).
struct PrintSettingsCaption {
    const char* control;
    LanguageText text;
};
std::span<const PrintSettingsCaption> PrintSettingsCaptions();
std::string PrintSettingsCaptionOf(std::string_view control, int language);

}  // namespace qirel
