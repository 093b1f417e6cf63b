/*
 * Converts one test kind's break settings between their stored values and the texts and ticks of
 * the setup dialog. BreakDialogLoad formats the stored values into the boxes, and BreakBoxText
 * re-formats a box as it is left. BreakDialogCommit writes back only the boxes and check boxes the
 * operator changed. The captions come separately, per language.
 */
#include "machine/break_setup.h"

#include "core/language.h"
#include "core/numfmt.h"

namespace qirel {

namespace {

// Load drop and arming load use the kind's load decimals (graph entry 0), and the jump uses its
// displacement decimals (entry 1). The ratio's format is a static string, so the returned
// reference stays valid after the call.
const std::string& BreakBoxFormat(const SettingsRecord& s, int kind, int box) {
    static const std::string kPercent = "#0.00";
    const GraphSetup& g = s.Graph[KindPlace(kind)];
    switch (box) {
        case kBoxDropRatio: return kPercent;
        case kBoxDispJump: return GraphDecimalsFormat(g, 1);
        default: return GraphDecimalsFormat(g, 0);
    }
}

}  // namespace

BreakDialogValues BreakDialogLoad(const SettingsRecord& s, int kind) {
    const std::size_t k = KindPlace(kind);
    const auto& b = s.Break;
    BreakDialogValues v;
    v.boxes[kBoxLoadDrop] = FormatNumber(b.LoadDrop[k], BreakBoxFormat(s, kind, kBoxLoadDrop));
    // The ratio is stored as a fraction and shown in percent: 0.25 appears as 25.00.
    v.boxes[kBoxDropRatio] = FormatNumber(b.DropRatio[k] * 100, BreakBoxFormat(s, kind, kBoxDropRatio));
    v.boxes[kBoxArmLoad] = FormatNumber(b.ArmLoad[k], BreakBoxFormat(s, kind, kBoxArmLoad));
    v.boxes[kBoxDispJump] = FormatNumber(b.DispJump[k], BreakBoxFormat(s, kind, kBoxDispJump));
    v.loadOn = b.LoadOn[k] != 0;
    v.dispOn = b.DispOn[k] != 0;
    v.forceUnit = UnitNameAt(aLoadUnitName(), s.Units.Load);
    v.lengthUnit = UnitNameAt(aLengthUnitName(), s.Units.Length);
    return v;
}

std::string BreakBoxText(const SettingsRecord& s, int kind, int box, std::string_view text) {
    // Only the leading number counts, so any text after it is dropped and the number is shown
    // again in the box's format.
    return FormatNumber(ParseLeadingNumber(text), BreakBoxFormat(s, kind, box));
}

void BreakDialogCommit(SettingsRecord& s, int kind, const BreakDialogValues& shown,
                       const std::array<BoxEntry, kBreakBoxes>& boxes, bool loadOn, bool dispOn) {
    const std::size_t k = KindPlace(kind);
    auto& b = s.Break;
    // The number typed into a box the operator edited (none beyond the range
    // of numbers).
    const auto typed = [&](int box) -> std::optional<double> {
        const BoxEntry& e = boxes[static_cast<std::size_t>(box)];
        // An untouched box keeps its stored value at full precision, not the rounded text it
        // showed.
        if (!e.edited) return std::nullopt;
        return KeptLeadingNumber(e.text);
    };
    if (const auto v = typed(kBoxLoadDrop)) b.LoadDrop[k] = *v;
    // Typing 25 stores 0.25.
    if (const auto v = typed(kBoxDropRatio)) b.DropRatio[k] = *v / 100;
    if (const auto v = typed(kBoxArmLoad)) b.ArmLoad[k] = *v;
    if (const auto v = typed(kBoxDispJump)) b.DispJump[k] = *v;
    // A check box left as shown keeps whatever nonzero value is stored, rather than being
    // rewritten as 1.
    if (loadOn != shown.loadOn) b.LoadOn[k] = loadOn ? 1 : 0;
    if (dispOn != shown.dispOn) b.DispOn[k] = dispOn ? 1 : 0;
}

std::optional<BreakDialogCaptions> BreakDialogCaptionsFor(int language, std::string_view kindName) {
    // The test kind's name goes between the title's parentheses.
    static constexpr LanguageText kTitle{"파단점 검출설정 (", "BREAK POINT SETUP ("};
    static constexpr LanguageText kFraLoad{"하중 검출설정", "Load Detect"};
    static constexpr LanguageText kFraDisp{"변위 검출설정", "Disp Detect"};
    static constexpr LanguageText kChkLoad{"하중검사", "Load Check"};
    static constexpr LanguageText kChkDisp{"변위검사", "Disp Check"};
    static constexpr LanguageText kOk{"확인", "Ok"};
    static constexpr LanguageText kCancel{"취소", "Cancel"};
    const auto title = kTitle.Exactly(language);
    // Only the title decides whether the language has captions at all; the other texts are taken
    // with In.
    if (!title) return std::nullopt;
    return BreakDialogCaptions{std::string(*title) + std::string(kindName) + ")",
                               std::string(kFraLoad.In(language)),
                               std::string(kFraDisp.In(language)),
                               std::string(kChkLoad.In(language)),
                               std::string(kChkDisp.In(language)),
                               std::string(kOk.In(language)),
                               std::string(kCancel.In(language)),
                               language == kLanguageKorean};
}

}  // namespace qirel
