/*
 * Backs two setup dialogs, one for the result view and spec and one for the result item names.
 * Spec rows move between the settings' per-kind SpecTable and a SpecChoice the dialog edits. Any
 * text typed in either dialog is trimmed and cut to a byte limit before it is kept. ItemNameEditor
 * holds a working copy of every name for each item, kind and language, and writes back only the
 * names that changed. Both Adapt calls store the choice, save the settings and refill the result
 * grid.
 */
#include "analysis/spec_setup.h"

#include "analysis/result_grid.h"
#include "core/fixed_text.h"
#include "core/language.h"
#include "core/settings.h"
#include "core/support_func.h"
#include "core/test_kinds.h"

namespace qirel {

namespace {

// The buttons of both setup dialogs.
constexpr LanguageText kOk{"확인", "Ok"};
constexpr LanguageText kCancel{"취소", "Cancel"};
constexpr LanguageText kAdapt{"적용", "Adapt"};

// Checks that a name cell lies inside the editor's table; only languages 0 and 1 exist.
bool IsNameCell(int item, int kind, int language) {
    return item >= 0 && item < kSetupItems && kind >= 0 && kind < kSetupKinds && language >= 0 && language <= 1;
}

// Blanks are trimmed before the cut, so the byte limit applies to the visible text only.
std::string Kept(std::string_view text, int bytes) {
    return CutToBytes(TrimBlanks(text), static_cast<std::int16_t>(bytes));
}

}  // namespace

// These indices start a group in the item list of ItemDescription: the test speed, the yield,
// maximum and break loads, the retract ratio, the width maximum, the check-point load and the
// first elongation point.
bool StartsItemGroup(int item) {
    switch (item) {
        case 6: case 7: case 12: case 17: case 22: case 26: case 30: case 32: return true;
        default: return false;
    }
}

// ---------------------------------------------------------------------------
// Result view and spec setup

SpecChoice ReadSpecChoice(int kind) {
    SpecChoice rows;
    // A kind outside the table gives default-constructed rows.
    if (kind < 0 || kind >= kTestKindPlaces) return rows;
    const SpecTable& t = tSettings().Spec[static_cast<std::size_t>(kind)];
    for (int i = 0; i < kSetupItems; ++i) {
        const auto k = static_cast<std::size_t>(i);
        SpecRowChoice& r = rows[k];
        r.shown = t.Show[k] != 0;
        // A stored order outside 0..kSetupItems-1 reads as -1.
        r.order = t.Order[k] >= 0 && t.Order[k] < kSetupItems ? t.Order[k] : -1;
        r.specA = t.SpecA[k].clean();
        r.specB = t.SpecB[k].clean();
    }
    return rows;
}

void StoreSpecChoice(int kind, const SpecChoice& choice) {
    if (kind < 0 || kind >= kTestKindPlaces) return;
    SpecTable& t = tSettings().Spec[static_cast<std::size_t>(kind)];
    for (int i = 0; i < kSetupItems; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const SpecRowChoice& r = choice[k];
        t.Show[k] = r.shown ? 1 : 0;
        // An order of -1 or any other out-of-range value leaves the stored order as it was, so
        // reading and storing again never writes an invalid order back.
        if (r.order >= 0 && r.order < kSetupItems) t.Order[k] = static_cast<std::int16_t>(r.order);
        t.SpecA[k].assign(TrimBlanks(r.specA));
        t.SpecB[k].assign(TrimBlanks(r.specB));
    }
}

std::string CommitSpecText(std::string_view text) { return Kept(text, kSpecTextBytes); }

// Each item has two boxes, 2*item and 2*item+1. Up and Down move one row and wrap, for example box
// 1 Up goes to boxes-1. Left and Right switch between the pair's two boxes, for example 4 to 5.
int NextSpecBox(int box, ArrowKey key) {
    const int boxes = 2 * kSetupItems;
    if (box < 0 || box >= boxes) return box;
    switch (key) {
        case ArrowKey::Up: return (box - 2 + boxes) % boxes;
        case ArrowKey::Down: return (box + 2) % boxes;
        case ArrowKey::Left:
        case ArrowKey::Right: return box ^ 1;
    }
    return box;
}

bool AdaptSpecChoice(const std::filesystem::path& folder, int kind, const SpecChoice& choice, LotResults& lot) {
    // The choice is stored before saving so that the file holds it. The grid is refilled even when
    // the save fails, and the return value reports only the save.
    StoreSpecChoice(kind, choice);
    const bool saved = SaveSettings(folder);
    RefillResultGrid(lot);
    return saved;
}

SpecCaptions SpecSetupCaptions(int language, int kind) {
    // The test kind's name goes between the title's brackets.
    static constexpr LanguageText kTitle{"Spec 및 표시 설정 [", "Result View & Spec setup ["};
    static constexpr std::array<LanguageText, 6> kHeads{{
        {"표시", "Check"},
        {"명칭", "Name"},
        {"순서", "Num."},
        {"Spec", "Spec"},
        {"Spec", "Spec"},
        {"단위", "Unit"},
    }};
    static constexpr LanguageText kWarning{"인쇄양식의 글씨가 겹쳐질 수 있으니 적당한 개수만 선택하십시오.",
                                           "If overlapped printed items, please select minimum items."};
    SpecCaptions c;
    // The test kind's name goes between the brackets, for example "Result View & Spec setup [" +
    // name + "]".
    c.title = std::string(kTitle.In(language)) + GetTestKindName(kind, language) + "]";
    for (std::size_t i = 0; i < kHeads.size(); ++i) c.heads[i] = kHeads[i].In(language);
    c.warning = kWarning.In(language);
    c.ok = kOk.In(language);
    c.cancel = kCancel.In(language);
    c.adapt = kAdapt.In(language);
    return c;
}

// ---------------------------------------------------------------------------
// Result item names

std::string CommitItemName(std::string_view text) { return Kept(text, kItemNameBytes); }

int NextNameBox(int box, int step) {
    if (box < 0 || box >= kSetupItems) return box;
    // The second modulo keeps a negative step in range: box 0 with step -1 gives kSetupItems-1.
    return ((box + step) % kSetupItems + kSetupItems) % kSetupItems;
}

std::string ItemDescription(int item, int language) {
    static constexpr LanguageText kDisplacement{"변위:", "Displacement:"};
    static constexpr LanguageText kStrength{"강도:", "Strength:"};
    static constexpr LanguageText kElongation{"신율:", "Elongation:"};
    static constexpr LanguageText kTime{"시간:", "Time:"};
    static constexpr LanguageText kItems[kSetupItems] = {
        {"사각 폭:", "Width:"},
        {"사각 두께:", "Thick:"},
        {"외경 지름:", "Diameter:"},
        {"외경 두께:", "Dia.Thick:"},
        {"단면적:", "Section:"},
        {"표점거리:", "Length:"},
        {"시험속도:", "Test Speed:"},
        {"항복점에 대한 하중:", "Yield Point Load:"},
        kDisplacement,
        kStrength,
        kElongation,
        kTime,
        {"최대점에 대한 하중:", "Maximum Point Load:"},
        kDisplacement,
        kStrength,
        kElongation,
        kTime,
        {"파단점에 대한 하중:", "Break Point Load:"},
        kDisplacement,
        kStrength,
        kElongation,
        kTime,
        {"수축율:", "Retract ratio:"},
        {"휨강도:", "Bending Strength:"},
        {"탄성율:", "Mudulus:"},
        {"영계수:", "Young's Modulus:"},
        {"설정구간 최대:", "Width Max.:"},
        {"최소:", "Width Min.:"},
        {"평균:", "Width Ave.:"},
        {"면적:", "Width Area:"},
        {"저정위치 평균하중:", "Check Point Ave. Load:"},
        {"지정위치 평균강도:", "Check Point Ave. Strength:"},
        {"신율위치1:", "Elong Point:"},
        {"신율위치2:", "Elong Point:"},
        {"신율위치3:", "Elong Point:"},
    };
    // An item outside the list gives an empty description.
    if (item < 0 || item >= kSetupItems) return {};
    return std::string(kItems[item].In(language));
}

ItemNameEditor::ItemNameEditor() {
    // Takes a copy of all names in both languages; edits stay in the copy until Store.
    for (int language = 0; language < 2; ++language)
        for (int kind = 0; kind < kSetupKinds; ++kind)
            for (int item = 0; item < kSetupItems; ++item)
                names_[At(item, kind, language)] = tSettings().SpecNames.Name(item, kind, language);
}

// Item varies fastest, then kind, then language, so all the names of one language sit together.
std::size_t ItemNameEditor::At(int item, int kind, int language) {
    return static_cast<std::size_t>(item + kSetupItems * (kind + kSetupKinds * language));
}

const std::string& ItemNameEditor::Name(int item, int kind, int language) const {
    static const std::string kNone;
    // An invalid cell gets a static empty string, so the returned reference stays valid.
    return IsNameCell(item, kind, language) ? names_[At(item, kind, language)] : kNone;
}

void ItemNameEditor::SetName(int item, int kind, int language, std::string_view text) {
    // Invalid cells are ignored, and the text is trimmed and cut to kItemNameBytes as it is kept.
    if (IsNameCell(item, kind, language)) names_[At(item, kind, language)] = CommitItemName(text);
}

void ItemNameEditor::Store() const {
    for (int kind = 0; kind < kSetupKinds; ++kind)
        for (int item = 0; item < kSetupItems; ++item)
            for (int language = 0; language < 2; ++language) {
                const std::string& name = names_[At(item, kind, language)];
                // Only names that differ from the settings are written back, trimmed again.
                if (name != tSettings().SpecNames.Name(item, kind, language))
                    tSettings().SpecNames.Cell(item, kind, language).assign(TrimBlanks(name));
            }
}

bool AdaptItemNames(const std::filesystem::path& folder, const ItemNameEditor& names, LotResults& lot) {
    // The names are written into the settings before they are saved. As with AdaptSpecChoice, the
    // grid is refilled whatever the save returns.
    names.Store();
    const bool saved = SaveSettings(folder);
    RefillResultGrid(lot);
    return saved;
}

ItemNameCaptions ItemNameDialogCaptions(int language) {
    static constexpr LanguageText kTitle{"SPEC 명칭설정", "SPEC. NAME SETUP"};
    return {std::string(kTitle.In(language)), std::string(kOk.In(language)), std::string(kCancel.In(language)),
            std::string(kAdapt.In(language))};
}

}  // namespace qirel
