/*
 * Moves the print setup fields between the settings record and the dialog's form, and holds the
 * rules the dialog's text boxes apply when left, along with its captions in both languages.
 * ReadPrintSettings changes the record as well, blanking NUL bytes in the stored titles before
 * reading them. StorePrintSettings writes every form field back, keeping the stored title size
 * when the form selects none and holding the approval count within 1..5.
 */
#include "report/print_settings.h"

#include <algorithm>

#include "core/fixed_text.h"
#include "core/numfmt.h"
#include "core/support_func.h"

namespace qirel {

namespace {

// Replaces the zero bytes of a stored text by blanks, in the record itself.
template <std::size_t N>
void BlankZeroBytes(FixedText<N>& t) {
    // Every byte of the fixed buffer is replaced, including those past the text's end.
    std::replace(t.bytes.begin(), t.bytes.end(), std::uint8_t{0}, std::uint8_t{' '});
}

// Looked up by exact control name; each entry holds the Korean text first and the English text
// second.
constexpr PrintSettingsCaption kCaptions[] = {
    {"dlgPrnUser", {"인쇄 설정", "Print Setup"}},
    {"chkPrnUserTitle", {"인쇄제목", "Print Title"}},
    {"lblFontSize", {"폰트 크기", "Font Size"}},
    {"optLanguage(0)", {"한글(Kor)", "한글(Kor)"}},
    {"optLanguage(1)", {"English", "English"}},
    {"chkPrnHori", {"가로방향 인쇄", "Print-Horizontally"}},
    {"chkSampInfo", {"시료규격 별도표시", "Sample Geometry"}},
    {"chkLotGraph", {"개별 그래프 인쇄", "Division Graph"}},
    {"chkGraphTail", {"그래프에 식별문자 추가", "Discrimination"}},
    {"chkDisResult", {"결과값 제거", "Result Hide"}},
    {"chkDisGraph", {"그래프 제거", "Graph Hide"}},
    {"chkGraphSave", {"시험종료 후 그래프 파일저장", "Graph File Save"}},
    {"chkMarkBlack", {"회사마크 흑백인쇄", "회사마크 흑백인쇄"}},
    {"chkDecision", {"결재란", "Signature"}},
    {"chkRstAver", {"평균값 분석", "Average"}},
    {"chkKS_Aver", {"KS 평균값 분석", "KS Average"}},
    {"chkRstDiff", {"최고-최저 차분석", "Differance(Max-Min)"}},
    {"chkRstStan", {"표준편차 분석", "Standard Deviation"}},
    {"cmdOk", {"확인", "Ok"}},
    {"cmdCancel", {"취소", "Cancel"}},
};

}  // namespace

PrintSettingsForm ReadPrintSettings(SettingsRecord& s) {
    PrintSettingsForm f;
    auto& p = s.Print;
    // Any stored language other than Korean reads as English.
    f.language = s.Language == kLanguageKorean ? kLanguageKorean : kLanguageEnglish;
    f.ownTitleOn = p.OwnTitleOn != 0;
    BlankZeroBytes(p.OwnTitle);
    f.ownTitle = p.OwnTitle.clean();
    const int size = p.TitleSize[0];
    // Example: a stored size of 12 gives index 7; a size of 4 or 31 gives −1.
    f.titleSizeIndex = size >= kTitleSizeFirst && size <= kTitleSizeLast ? size - kTitleSizeFirst : -1;
    f.landscape = p.Landscape != 0;
    f.sampleInfoApart = p.SampleInfoApart != 0;
    f.divisionGraph = p.DivisionGraph != 0;
    f.curveLabels = p.CurveLabels != 0;
    f.hideResult = p.HideResult != 0;
    f.hideGraph = p.HideGraph != 0;
    f.saveGraphBmp = p.SaveGraphBmp != 0;
    f.markBlack = p.MarkBlack != 0;
    f.approvalOn = p.ApprovalOn != 0;
    f.approvalCount = FormatNumber(p.ApprovalCount, "#0");
    for (int i = 0; i < kApprovalTitleBoxes; ++i) {
        auto& title = p.ApprovalTitle[static_cast<std::size_t>(i)];
        BlankZeroBytes(title);
        f.approvalTitles[static_cast<std::size_t>(i)] = title.clean();
    }
    // The boxes are ticked in the order of the rows, and ticking KS Average
    // unticks Average.
    f.ksAverage = s.ResultRows.KsAverage != 0;
    // With both stored on, only KS Average is ticked.
    f.average = s.ResultRows.Average != 0 && !f.ksAverage;
    f.maxMin = s.ResultRows.MaxMin != 0;
    f.stdDev = s.ResultRows.StdDev != 0;
    return f;
}

void StorePrintSettings(const PrintSettingsForm& f, SettingsRecord& s) {
    auto& p = s.Print;
    auto bit = [](bool on) -> std::int16_t { return on ? 1 : 0; };
    p.OwnTitleOn = bit(f.ownTitleOn);
    p.OwnTitle.assign(TrimBlanks(f.ownTitle));
    // Index 7 stores 12; −1 or anything past 25 leaves the stored size as it was.
    if (f.titleSizeIndex >= 0 && f.titleSizeIndex <= kTitleSizeLast - kTitleSizeFirst)
        p.TitleSize[0] = static_cast<std::int16_t>(f.titleSizeIndex + kTitleSizeFirst);
    s.Language = static_cast<std::int16_t>(f.language == kLanguageKorean ? kLanguageKorean : kLanguageEnglish);
    p.Landscape = bit(f.landscape);
    p.SampleInfoApart = bit(f.sampleInfoApart);
    p.DivisionGraph = bit(f.divisionGraph);
    p.CurveLabels = bit(f.curveLabels);
    p.HideResult = bit(f.hideResult);
    p.HideGraph = bit(f.hideGraph);
    p.SaveGraphBmp = bit(f.saveGraphBmp);
    p.MarkBlack = bit(f.markBlack);
    // On is stored as −1, unlike the 1 the other flags get; reading takes any nonzero value as on.
    p.ApprovalOn = f.approvalOn ? -1 : 0;
    // Rounded halves to even, then held within 1..5: 2.5 becomes 2, 0 becomes 1, 7 becomes 5.
    p.ApprovalCount = static_cast<std::int16_t>(std::clamp<std::int64_t>(RoundHalfEven(ParseLeadingNumber(f.approvalCount)), 1, 5));
    for (int i = 0; i < kApprovalTitleBoxes; ++i)
        p.ApprovalTitle[static_cast<std::size_t>(i)].assign(TrimBlanks(f.approvalTitles[static_cast<std::size_t>(i)]));
    // Stored as the boxes are; the two averages are not kept apart here.
    s.ResultRows.Average = bit(f.average);
    s.ResultRows.KsAverage = bit(f.ksAverage);
    s.ResultRows.MaxMin = bit(f.maxMin);
    s.ResultRows.StdDev = bit(f.stdDev);
}

std::string CommitOwnTitle(std::string_view text) { return CutToBytes(TrimBlanks(text), 99); }

std::string CommitApprovalCount(std::string_view text) {
    // The same rule as the stored count: 3.5 becomes 4, 9 becomes 5, and the result is shown as a
    // whole number.
    const auto n = std::clamp<std::int64_t>(RoundHalfEven(ParseLeadingNumber(text)), 1, 5);
    return FormatNumber(static_cast<double>(n), "#0");
}

std::string CommitApprovalTitle(std::string_view text) { return CutToBytes(TrimBlanks(text), 10); }

std::span<const PrintSettingsCaption> PrintSettingsCaptions() { return kCaptions; }

// An unknown control gives an empty caption.
std::string PrintSettingsCaptionOf(std::string_view control, int language) {
    for (const auto& c : kCaptions)
        if (control == c.control) return std::string(c.text.In(language));
    return {};
}

}  // namespace qirel
