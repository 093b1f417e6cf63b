/*
 * Converts one test kind's limit settings into the texts and ticks of its dialog and back.
 * LimitDialogLoad formats the stored values, and LimitBoxText reformats a box as it is left.
 * LimitDialogCommit writes back only the boxes that were edited and the check boxes that changed,
 * so values the operator did not touch keep their full precision. The load limits are stored per
 * load range; the displacement limits are one pair per kind.
 */
#include "machine/limit_setup.h"

#include "core/language.h"
#include "core/numfmt.h"

namespace qirel {

namespace {

bool RangeKnown(int range) { return range >= 0 && range <= 3; }

const std::string& LimitBoxFormat(const SettingsRecord& s, int kind, int box) {
    // Boxes 0 and 1 take the format for index 0 of the kind's graph settings, and boxes 2 and 3
    // the format for index 1.
    return GraphDecimalsFormat(s.Graph[KindPlace(kind)], box < 2 ? 0 : 1);
}

}  // namespace

LimitDialogValues LimitDialogLoad(const SettingsRecord& s, int kind, int range) {
    const LimitSetup& l = s.Limit[KindPlace(kind)];
    const std::size_t r = static_cast<std::size_t>(RangeKnown(range) ? range : 0);
    // With a load range outside 0..3 the load boxes show 0 rather than another range's limits.
    const double values[kLimitBoxes] = {RangeKnown(range) ? l.LoadMax[r] : 0.0, RangeKnown(range) ? l.LoadMin[r] : 0.0,
                                        l.DispMax, l.DispMin};
    LimitDialogValues v;
    for (int i = 0; i < kLimitBoxes; ++i) {
        const std::size_t b = static_cast<std::size_t>(i);
        v.boxes[b] = FormatNumber(values[i], LimitBoxFormat(s, kind, i));
        // Any non-zero flag shows as ticked.
        v.checked[b] = l.Enable[b] != 0;
    }
    v.forceUnit = UnitNameAt(aLoadUnitName(), s.Units.Load);
    v.lengthUnit = UnitNameAt(aLengthUnitName(), s.Units.Length);
    return v;
}

std::string LimitBoxText(const SettingsRecord& s, int kind, int box, std::string_view text) {
    // Only the leading number survives; the rest of the typed text is dropped.
    return FormatNumber(ParseLeadingNumber(text), LimitBoxFormat(s, kind, box));
}

void LimitDialogCommit(SettingsRecord& s, int kind, int range, const LimitDialogValues& shown,
                       const std::array<BoxEntry, kLimitBoxes>& boxes, const std::array<bool, kLimitBoxes>& checked) {
    LimitSetup& l = s.Limit[KindPlace(kind)];
    const auto store = [&](int box, double& field) {
        const BoxEntry& b = boxes[static_cast<std::size_t>(box)];
        // A box that was not edited keeps its stored value, even if its shown text was rounded.
        if (!b.edited) return;
        // When KeptLeadingNumber gives none, the stored value stays as it was.
        if (const auto v = KeptLeadingNumber(b.text)) field = *v;
    };
    if (RangeKnown(range)) {
        store(0, l.LoadMax[static_cast<std::size_t>(range)]);
        store(1, l.LoadMin[static_cast<std::size_t>(range)]);
    }
    store(2, l.DispMax);
    store(3, l.DispMin);
    for (std::size_t i = 0; i < kLimitBoxes; ++i)
        if (checked[i] != shown.checked[i]) l.Enable[i] = checked[i] ? 1 : 0;
}

std::optional<LimitDialogCaptions> LimitDialogCaptionsFor(int language, std::string_view kindName) {
    // The test kind's name goes between the title's parentheses.
    static constexpr LanguageText kTitle{"Limit 설정 (", "Limit Setting ("};
    static constexpr LanguageText kOk{"확인", "Ok"};
    static constexpr LanguageText kCancel{"취소", "Cancel"};
    const auto title = kTitle.Exactly(language);
    // A language with no title text gives no captions at all.
    if (!title) return std::nullopt;
    return LimitDialogCaptions{std::string(*title) + std::string(kindName) + ")", std::string(*kOk.Exactly(language)),
                               std::string(*kCancel.Exactly(language))};
}

}  // namespace qirel
