// The limit and break setup dialogs' Ok without their windows: only the
// boxes and check boxes the operator changed are stored; what the boxes show
// rounded keeps its precision.
#include <gtest/gtest.h>

#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/units.h"
#include "machine/break_setup.h"
#include "machine/limit_setup.h"

using namespace qirel;

namespace {

SettingsRecord InInches() {
    SettingsRecord s;
    s.Units.Length = LengthUnit::in;
    LimitSetup& l = s.Limit[2];
    l.DispMax = ChangeLengthUnit(1, LengthUnit::mm, LengthUnit::in);  // 1 mm, shown as 0.04
    l.DispMin = -0.0123456;
    l.LoadMax[1] = 123.456789;
    l.LoadMin[1] = -0.987654;
    l.Enable = {1, -1, 0, 7};
    auto& b = s.Break;
    b.LoadDrop[2] = 12.345678;
    b.DropRatio[2] = 0.1234567;
    b.ArmLoad[2] = 7.777777;
    b.DispJump[2] = 0.0123456;
    b.LoadOn[2] = -1;
    b.DispOn[2] = 0;
    return s;
}

// The boxes as the dialog showed them, none edited.
template <std::size_t N>
std::array<BoxEntry, N> Untouched(const std::array<std::string, N>& texts) {
    std::array<BoxEntry, N> boxes;
    for (std::size_t i = 0; i < N; ++i) boxes[i] = {texts[i], false};
    return boxes;
}

void ExpectSame(const LimitSetup& a, const LimitSetup& b) {
    EXPECT_EQ(a.LoadMax, b.LoadMax);
    EXPECT_EQ(a.LoadMin, b.LoadMin);
    EXPECT_EQ(a.DispMax, b.DispMax);
    EXPECT_EQ(a.DispMin, b.DispMin);
    EXPECT_EQ(a.Enable, b.Enable);
}

void ExpectSame(const SettingsRecord::BreakGroup& a, const SettingsRecord::BreakGroup& b) {
    EXPECT_EQ(a.LoadDrop, b.LoadDrop);
    EXPECT_EQ(a.DropRatio, b.DropRatio);
    EXPECT_EQ(a.ArmLoad, b.ArmLoad);
    EXPECT_EQ(a.DispJump, b.DispJump);
    EXPECT_EQ(a.LoadOn, b.LoadOn);
    EXPECT_EQ(a.DispOn, b.DispOn);
}

TEST(LimitDialogValues, OkStoresOnlyWhatWasChanged) {
    SettingsRecord s = InInches();
    const SettingsRecord before = s;
    const LimitDialogValues shown = LimitDialogLoad(s, 2, 1);
    ASSERT_EQ(shown.boxes[2], "0.04");
    LimitDialogCommit(s, 2, 1, shown, Untouched(shown.boxes), shown.checked);
    EXPECT_EQ(s.Limit[2].DispMax, before.Limit[2].DispMax) << "not 0.04 in (1.016 mm)";
    ExpectSame(s.Limit[2], before.Limit[2]);

    // The minimum load edited, the first check box cleared: only they change;
    // a number too large to keep is not taken.
    auto boxes = Untouched(shown.boxes);
    auto checked = shown.checked;
    boxes[1] = {"-2.5", true};
    boxes[3] = {"1e400", true};
    checked[0] = false;
    LimitDialogCommit(s, 2, 1, shown, boxes, checked);
    LimitSetup want = before.Limit[2];
    want.LoadMin[1] = -2.5;
    want.Enable[0] = 0;
    ExpectSame(s.Limit[2], want);

    // The text the box shows, typed: 0.04 in it is.
    boxes = Untouched(shown.boxes);
    boxes[2].edited = true;
    LimitDialogCommit(s, 2, 1, shown, boxes, checked);
    EXPECT_EQ(s.Limit[2].DispMax, 0.04);
}

TEST(BreakDialogValues, OkStoresOnlyWhatWasChanged) {
    SettingsRecord s = InInches();
    const SettingsRecord before = s;
    const BreakDialogValues shown = BreakDialogLoad(s, 2);
    BreakDialogCommit(s, 2, shown, Untouched(shown.boxes), shown.loadOn, shown.dispOn);
    ExpectSame(s.Break, before.Break);

    auto boxes = Untouched(shown.boxes);
    boxes[kBoxDropRatio] = {"15", true};
    boxes[kBoxLoadDrop] = {"1e400", true};
    BreakDialogCommit(s, 2, shown, boxes, shown.loadOn, true);
    EXPECT_DOUBLE_EQ(s.Break.DropRatio[2], 0.15);
    EXPECT_EQ(s.Break.DispOn[2], 1);
    EXPECT_EQ(s.Break.LoadDrop[2], 12.345678);
    EXPECT_EQ(s.Break.DispJump[2], 0.0123456);
    EXPECT_EQ(s.Break.LoadOn[2], -1);

    // The text the box shows, typed: the arming load becomes what it shows.
    boxes = Untouched(shown.boxes);
    boxes[kBoxArmLoad].edited = true;
    BreakDialogCommit(s, 2, shown, boxes, shown.loadOn, true);
    EXPECT_EQ(s.Break.ArmLoad[2], ParseLeadingNumber(shown.boxes[kBoxArmLoad]));
    EXPECT_NE(s.Break.ArmLoad[2], 7.777777);
}

}  // namespace
