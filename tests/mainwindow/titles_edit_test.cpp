/*
 * Checks the title boxes' editing rules: CommitTitleBox trims typed text and cuts it to the box's
 * byte limit, while the other calls give each box's limits, whether an edit marks a change, and
 * the arrow keys' next box.
 */
#include <gtest/gtest.h>

#include <string>

#include "mainwindow/titles_edit.h"

using namespace qirel;

namespace {
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
}  // namespace

// A cut drops a whole syllable, never part of one; text of spaces only commits as empty.
TEST(CommitTitleBox, TrimsAndKeepsTheByteLimit) {
    struct Case {
        int box;
        std::string typed, kept;
    } cases[] = {
        {kRemarkTitleBox, Repeat("가", 20), Repeat("가", 14)},  // 28 bytes
        {0, Repeat("a", 29), Repeat("a", 29)},
        {0, Repeat("a", 30), Repeat("a", 29)},
        {9, "a" + Repeat("가", 14), "a" + Repeat("가", 14)},     // 29 bytes exactly
        {9, "ab" + Repeat("가", 14), "ab" + Repeat("가", 13)},   // a syllable never split
        {kCompanyBox, Repeat("가", 30), Repeat("가", 24)},      // 48 of 49 bytes
        {kCompanyBox, Repeat("x", 49), Repeat("x", 49)},
        {3, "   Load cell  ", "Load cell"},
        {3, "     ", ""},
    };
    // The box and typed text name the failing case.
    for (const auto& c : cases) EXPECT_EQ(CommitTitleBox(c.box, c.typed), c.kept) << c.box << " " << c.typed;
}

TEST(TitleBoxes, LimitsFlagsAndArrowOrder) {
    EXPECT_EQ(TitleBoxMaxLength(0), 29);
    EXPECT_EQ(TitleBoxMaxLength(kRemarkTitleBox), 49);
    EXPECT_EQ(TitleBoxMaxLength(kCompanyBox), 49);
    // The remark box takes 49 typed characters but keeps 29 bytes.
    EXPECT_EQ(TitleBoxKeptBytes(kRemarkTitleBox), 29);
    EXPECT_TRUE(TitleBoxMarksChange(0, "New", "Old"));
    EXPECT_TRUE(TitleBoxMarksChange(kRemarkTitleBox, "New", "Old"));
    EXPECT_FALSE(TitleBoxMarksChange(4, "Same", "Same"));
    // The company box marks no change even when its text differs.
    EXPECT_FALSE(TitleBoxMarksChange(kCompanyBox, "New", "Old"));
    // The order wraps: 9, remark, company, then 0.
    EXPECT_EQ(NextTitleBox(0, -1), kCompanyBox);
    EXPECT_EQ(NextTitleBox(kCompanyBox, 1), 0);
    EXPECT_EQ(NextTitleBox(9, 1), kRemarkTitleBox);
    EXPECT_EQ(NextTitleBox(kRemarkTitleBox, 1), kCompanyBox);
    EXPECT_EQ(NextTitleBox(5, -1), 4);
}
