#include "machine/break_setup.h"

#include "core/numfmt.h"

namespace qirel {

namespace {

std::size_t Kind(int kind) { return static_cast<std::size_t>(kind >= 0 && kind < kTestKindPlaces ? kind : 0); }

const std::string& BoxFormat(const SettingsRecord& s, int kind, int box) {
    static const std::string kPercent = "#0.00";
    const GraphSetup& g = s.Graph[Kind(kind)];
    switch (box) {
        case kBoxDropRatio: return kPercent;
        case kBoxDispJump: return GraphDecimalsFormat(g, 1);
        default: return GraphDecimalsFormat(g, 0);
    }
}

}  // namespace

BreakDialogValues BreakDialogLoad(const SettingsRecord& s, int kind) {
    const std::size_t k = Kind(kind);
    const auto& b = s.Break;
    BreakDialogValues v;
    v.boxes[kBoxLoadDrop] = FormatNumber(b.LoadDrop[k], BoxFormat(s, kind, kBoxLoadDrop));
    v.boxes[kBoxDropRatio] = FormatNumber(b.DropRatio[k] * 100, BoxFormat(s, kind, kBoxDropRatio));
    v.boxes[kBoxArmLoad] = FormatNumber(b.ArmLoad[k], BoxFormat(s, kind, kBoxArmLoad));
    v.boxes[kBoxDispJump] = FormatNumber(b.DispJump[k], BoxFormat(s, kind, kBoxDispJump));
    v.loadOn = b.LoadOn[k] != 0;
    v.dispOn = b.DispOn[k] != 0;
    v.forceUnit = UnitNameAt(aLoadUnitName(), s.Units.Load);
    v.lengthUnit = UnitNameAt(aLengthUnitName(), s.Units.Length);
    return v;
}

std::string BreakBoxText(const SettingsRecord& s, int kind, int box, std::string_view text) {
    return FormatNumber(ParseLeadingNumber(text), BoxFormat(s, kind, box));
}

void BreakDialogCommit(SettingsRecord& s, int kind, const std::array<std::string, kBreakBoxes>& boxes, bool loadOn,
                       bool dispOn) {
    const std::size_t k = Kind(kind);
    auto& b = s.Break;
    b.LoadDrop[k] = ParseLeadingNumber(boxes[kBoxLoadDrop]);
    b.DropRatio[k] = ParseLeadingNumber(boxes[kBoxDropRatio]) / 100;
    b.ArmLoad[k] = ParseLeadingNumber(boxes[kBoxArmLoad]);
    b.DispJump[k] = ParseLeadingNumber(boxes[kBoxDispJump]);
    b.LoadOn[k] = loadOn ? 1 : 0;
    b.DispOn[k] = dispOn ? 1 : 0;
}

std::optional<BreakDialogCaptions> BreakDialogCaptionsFor(int language, std::string_view kindName) {
    const std::string kind(kindName);
    if (language == 0)
        return BreakDialogCaptions{"파단점 검출설정 (" + kind + ")", "하중 검출설정", "변위 검출설정", "하중검사",
                                   "변위검사", "확인", "취소", true};
    if (language == 1)
        return BreakDialogCaptions{"BREAK POINT SETUP (" + kind + ")", "Load Detect", "Disp Detect", "Load Check",
                                   "Disp Check", "Ok", "Cancel", false};
    return std::nullopt;
}

}  // namespace qirel
