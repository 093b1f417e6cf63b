// The rules of the result view and spec setup and of the result item names:
// what the dialogs show and keep, where their arrow keys lead, what Adapt
// stores and writes.
#include "analysis/spec_setup.h"

#include <gtest/gtest.h>

#include "analysis/lot_results.h"
#include "core/fileio.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

// The fixture saves the global settings and restores them in TearDown, so changes a test makes to
// tSettings() do not leak into later tests.
class SpecSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = tSettings();
        SetSettingsDefaults(dir.path());
        tSettings().Language = 1;
    }
    void TearDown() override { tSettings() = saved_; }

    // A missing or unreadable settings file gives empty bytes, so a size comparison fails rather
    // than dereferencing nothing.
    Bytes FileBytes() const {
        auto b = ReadWholeFile(dir.path() / kSettingsFileName);
        return b ? *b : Bytes{};
    }

    TempDir dir;
    // The results whose grid an Adapt lays out again.
    LotResults lot;

private:
    SettingsRecord saved_;
};

// Where the table of a kind lies in the settings file.
constexpr std::size_t SpecTableStart(int kind) { return kSettingsRecordBytes + kind * kSpecTableBytes; }

// In every kind, only items 4, 5, 7, 9, 12, 14 and 20 are shown by default. Each row's order
// equals its index, and both spec texts are empty.
TEST_F(SpecSetupTest, TheDefaultChoiceOfEveryKind) {
    for (int kind = 0; kind < kSetupKinds; ++kind) {
        const SpecChoice rows = ReadSpecChoice(kind);
        for (int i = 0; i < kSetupItems; ++i) {
            const SpecRowChoice& r = rows[static_cast<std::size_t>(i)];
            const bool shown = i == 4 || i == 5 || i == 7 || i == 9 || i == 12 || i == 14 || i == 20;
            EXPECT_EQ(r.shown, shown) << i;
            EXPECT_EQ(r.order, i);
            EXPECT_EQ(r.specA, "");
            EXPECT_EQ(r.specB, "");
        }
    }
}

// An order outside the list (40 or -2) reads as -1. Any nonzero Show value reads as ticked. An
// all-zero SpecA reads as empty, and SpecB is trimmed of surrounding spaces.
TEST_F(SpecSetupTest, StoredValuesWithoutAListEntryOrCheckState) {
    tSettings().Spec[2].Order[3] = 40;
    tSettings().Spec[2].Order[4] = -2;
    tSettings().Spec[2].Show[5] = 2;
    tSettings().Spec[2].SpecA[6].bytes.fill(0);
    tSettings().Spec[2].SpecB[6].assign("  a b ");
    SpecChoice rows = ReadSpecChoice(2);
    EXPECT_EQ(rows[3].order, -1);
    EXPECT_EQ(rows[4].order, -1);
    EXPECT_TRUE(rows[5].shown);  // shown in the grid: ticked
    EXPECT_EQ(rows[6].specA, "");
    EXPECT_EQ(rows[6].specB, "a b");
    // An order list left without an entry keeps the stored order.
    rows[4].order = 8;
    // Storing writes back only what the rows hold. Row 3 has order -1, so the stored 40 stays.
    // Show becomes 1, and SpecB is padded with spaces to its 30 bytes.
    StoreSpecChoice(2, rows);
    EXPECT_EQ(tSettings().Spec[2].Order[3], 40);
    EXPECT_EQ(tSettings().Spec[2].Order[4], 8);
    EXPECT_EQ(tSettings().Spec[2].Show[5], 1);
    EXPECT_EQ(std::string(tSettings().Spec[2].SpecB[6].raw()), "a b" + std::string(27, ' '));
}

// Spec text keeps at most 29 bytes and an item name at most 20, after trimming. A two-byte
// syllable is never split: 14 syllables (28 bytes) fit the spec box, and 10 syllables (20 bytes)
// fit the name box.
TEST_F(SpecSetupTest, WhatASpecBoxAndANameBoxKeep) {
    struct Case {
        std::string typed;
        std::string spec;  // 29 bytes
        std::string name;  // 20 bytes
    } cases[] = {
        {"  min 400  ", "min 400", "min 400"},
        {std::string(25, 'a'), std::string(25, 'a'), std::string(20, 'a')},
        {std::string(35, 'b'), std::string(29, 'b'), std::string(20, 'b')},
        // 20 Hangul syllables are 40 bytes: 14 of them fit 29, 10 fit 20.
        {"가나다라마바사아자차카타파하가나다라마바", "가나다라마바사아자차카타파하", "가나다라마바사아자차"},
        {"인장강도x", "인장강도x", "인장강도x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CommitSpecText(c.typed), c.spec);
        EXPECT_EQ(CommitItemName(c.typed), c.name);
    }
    EXPECT_EQ(CommitItemName("가나다라마바사아자차카타파하가"), "가나다라마바사아자차");  // 15 syllables
}

// Up and Down step two boxes and wrap between the first pair (0, 1) and the last pair (68, 69).
// Left and Right both move to the other box of the same pair. Name boxes step by one and wrap
// between 0 and 34.
TEST_F(SpecSetupTest, ArrowKeysOfTheBoxes) {
    struct Case {
        int box;
        ArrowKey key;
        int next;
    } cases[] = {
        {0, ArrowKey::Up, 68},   {1, ArrowKey::Up, 69},    {68, ArrowKey::Down, 0}, {69, ArrowKey::Down, 1},
        {10, ArrowKey::Down, 12}, {11, ArrowKey::Up, 9},   {0, ArrowKey::Right, 1}, {0, ArrowKey::Left, 1},
        {33, ArrowKey::Left, 32}, {33, ArrowKey::Right, 32},
    };
    for (const Case& c : cases) EXPECT_EQ(NextSpecBox(c.box, c.key), c.next) << c.box;
    EXPECT_EQ(NextNameBox(0, -1), 34);
    EXPECT_EQ(NextNameBox(34, 1), 0);
    EXPECT_EQ(NextNameBox(7, 1), 8);
    EXPECT_EQ(NextNameBox(7, -1), 6);
}

// The settings file is saved first, then only kind 1's rows change. Every byte outside kind 1's
// table must stay the same, and the file size must not change.
TEST_F(SpecSetupTest, AdaptChangesOnlyTheCurrentKindsTable) {
    tSettings().TestKind = 1;
    ASSERT_TRUE(SaveSettings(dir.path()));
    const Bytes before = FileBytes();
    SpecChoice rows = ReadSpecChoice(1);
    for (SpecRowChoice& r : rows) r.shown = false;
    rows[30].specA = "  chk ";
    ASSERT_TRUE(AdaptSpecChoice(dir.path(), 1, rows, lot));
    const Bytes after = FileBytes();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool inKind1 = i >= SpecTableStart(1) && i < SpecTableStart(2);
        if (!inKind1 && after[i] != before[i]) ADD_FAILURE() << "byte " << i << " changed";
    }
    EXPECT_NE(after, before);
    EXPECT_EQ(tSettings().Spec[1].SpecA[30].clean(), "chk");
    // The grid then has no item column.
    EXPECT_EQ(lot.grid.Cols(), 1);
    EXPECT_EQ(lot.nShownItems, 0);

    // A folder that cannot take the file: the choice is stored all the same.
    rows[0].shown = true;
    // When the settings file cannot be written, Adapt returns false. The choice is still stored in
    // the settings and the grid is still laid out again, now with one item column.
    EXPECT_FALSE(AdaptSpecChoice(dir.path() / "missing", 1, rows, lot));
    EXPECT_EQ(tSettings().Spec[1].Show[0], 1);
    EXPECT_EQ(lot.grid.Cols(), 2);
}

// Language 0 names item 14 differently for kinds 0 and 1, while language 1 uses one name for both.
// An item past the table (35) or a kind past it (7) gives an empty name.
TEST_F(SpecSetupTest, ItemNamesByKindAndLanguage) {
    const ItemNameEditor names;
    EXPECT_EQ(names.Name(14, 0, 0), "인장강도");
    EXPECT_EQ(names.Name(14, 1, 0), "압축강도");
    EXPECT_EQ(names.Name(14, 0, 1), "Max Strength");
    EXPECT_EQ(names.Name(14, 1, 1), "Max Strength");
    EXPECT_EQ(names.Name(35, 0, 0), "");
    EXPECT_EQ(names.Name(0, 7, 0), "");
    EXPECT_EQ(ItemDescription(24, 1), "Mudulus:");
    EXPECT_EQ(ItemDescription(13, 0), "변위:");
    EXPECT_EQ(ItemDescription(30, 0), "저정위치 평균하중:");
    EXPECT_EQ(ItemDescription(35, 0), "");
}

// The old cell holds its name followed by zero bytes rather than spaces. The loop below checks
// that no cell of language 0 is rewritten, so those zero bytes survive.
TEST_F(SpecSetupTest, NamesOfTwoKindsStoredByOneAdaptAndTheOtherLanguageUntouched) {
    // An old file's name, with zero bytes after it.
    tSettings().SpecNames.Cell(7, 0, 0).assign("항복");
    std::fill(tSettings().SpecNames.Cell(7, 0, 0).bytes.begin() + 4, tSettings().SpecNames.Cell(7, 0, 0).bytes.end(), 0);
    ASSERT_TRUE(SaveSettings(dir.path()));
    const Bytes before = FileBytes();
    const SpecNameTable namesBefore = tSettings().SpecNames;

    // The names are trimmed ("Yield"), cut to 20 bytes (25 Ms become 20), or left empty, all in
    // language 1.
    ItemNameEditor names;
    names.SetName(7, 0, 1, "  Yield  ");
    names.SetName(14, 1, 1, std::string(25, 'M'));
    names.SetName(9, 1, 1, "");
    ASSERT_TRUE(AdaptItemNames(dir.path(), names, lot));
    EXPECT_EQ(tSettings().SpecNames.Name(7, 0, 1), "Yield");
    EXPECT_EQ(tSettings().SpecNames.Name(14, 1, 1), std::string(20, 'M'));
    EXPECT_EQ(tSettings().SpecNames.Name(9, 1, 1), "");
    for (int kind = 0; kind < 10; ++kind)
        for (int item = 0; item < 100; ++item)
            EXPECT_EQ(tSettings().SpecNames.Cell(item, kind, 0), namesBefore.Cell(item, kind, 0));
    // Only the three cells changed in the file.
    const Bytes after = FileBytes();
    ASSERT_EQ(after.size(), before.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    EXPECT_GT(changed, 0u);
    // Name cells start after the settings record and one spec table per test kind. Each cell is 20
    // bytes long.
    const std::size_t names0 = kSettingsRecordBytes + kTestKindPlaces * kSpecTableBytes;
    auto cellStart = [&](int item, int kind, int language) {
        return names0 + SpecNameTable::Index(item, kind, language) * kSpecNameCellBytes;
    };
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        const bool inCell = (i >= cellStart(7, 0, 1) && i < cellStart(7, 0, 1) + 20) ||
                            (i >= cellStart(14, 1, 1) && i < cellStart(14, 1, 1) + 20) ||
                            (i >= cellStart(9, 1, 1) && i < cellStart(9, 1, 1) + 20);
        EXPECT_TRUE(inCell) << "byte " << i;
    }
    // The grid shows the new title of the kind in use.
    EXPECT_EQ(lot.grid.Text(0, 3), "Yield");
}

}  // namespace
