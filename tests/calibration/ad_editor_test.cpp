// The A/D linearisation editor without its window: the tables it shows, which
// controls can be used, the edits (boxes, captures, even distribution,
// switches), and Adapt: the lines of the segments that are on, refused inputs
// that do not rise, and what a stored table does to a reading.
#include <gtest/gtest.h>

#include <string>

#include "calibration/ad_editor.h"
#include "machine/conditioning.h"

namespace qirel {
namespace {

struct AdEditorRig {
    AdEditorRig() { tables.fill(LinearisationTable::Defaults()); }
    std::array<LinearisationTable, 3> tables;
    int saves = 0;
    std::function<bool()> Save() {
        return [this] { return ++saves, true; };
    }
};

std::string Boxes(const AdEditor& e) {
    std::string s;
    for (int b = 0; b < kAdBoxes; ++b) s += e.BoxText(b) + (b % 2 ? " | " : " ");
    return s;
}

TEST(AdEditor, EachTabShowsItsDefaults) {
    AdEditorRig rig;
    AdEditor e(rig.tables);
    for (const int channel : {0, 1}) {
        e.ShowChannel(channel);
        EXPECT_EQ(e.Channel(), channel);
        EXPECT_FALSE(e.CorrectionOn());
        EXPECT_FALSE(e.AdaptEnabled());
        EXPECT_EQ(Boxes(e), "0.00 0.00 | 10.00 200.00 | 0.00 0.00 | 0.00 0.00 | 0.00 0.00 | 0.00 0.00 | "
                            "0.00 0.00 | 0.00 0.00 | 0.00 0.00 | 0.00 0.00 | 0.00 0.00 | ");
        for (int i = 0; i < kAdSegments; ++i) {
            EXPECT_EQ(e.SegmentOn(i), i == 0) << i;
            EXPECT_EQ(e.SlopeText(i), i == 0 ? "20.00" : "0.00") << i;
        }
    }
}

TEST(AdEditor, PointsOfSegmentsThatAreOffCannotBeEdited) {
    AdEditorRig rig;
    AdEditor e(rig.tables);
    for (int k = 0; k < kAdPoints; ++k) EXPECT_EQ(e.PointUsable(k), k <= 1) << k;
    EXPECT_FALSE(e.SwitchUsable(0));
    for (int i = 1; i < kAdSegments; ++i) EXPECT_TRUE(e.SwitchUsable(i)) << i;
    e.SwitchSegment(1, true);
    e.SwitchSegment(2, true);
    EXPECT_TRUE(e.AdaptEnabled());
    for (int k = 0; k < kAdPoints; ++k) EXPECT_EQ(e.PointUsable(k), k <= 3) << k;
    for (int i = 0; i < kAdSegments; ++i) EXPECT_EQ(e.SlopeUsable(i), i <= 2) << i;
    e.SwitchSegment(0, false);  // segment 0's switch only shows its state
    EXPECT_TRUE(e.SegmentOn(0));
}

// What the operator typed into a box.
BoxEntry Typed(const char* text) { return {text, true}; }

TEST(AdEditor, EvenDistribution) {
    const struct {
        const char *x0, *x10, *t0, *t10;
        const char* expected;  // points 1 to 9, "-" when nothing changes
    } cases[] = {
        {"0", "10", "0", "100",
         "1.00 10.00 | 2.00 20.00 | 3.00 30.00 | 4.00 40.00 | 5.00 50.00 | 6.00 60.00 | 7.00 70.00 | 8.00 80.00 | 9.00 90.00 | "},
        {"1", "11", "5", "5",
         "2.00 5.00 | 3.00 5.00 | 4.00 5.00 | 5.00 5.00 | 6.00 5.00 | 7.00 5.00 | 8.00 5.00 | 9.00 5.00 | 10.00 5.00 | "},
        {"4", "4", "0", "100", "-"},
    };
    for (const auto& c : cases) {
        AdEditorRig rig;
        AdEditor e(rig.tables);
        e.CommitBox(0, Typed(c.x0));
        e.CommitBox(20, Typed(c.x10));
        e.CommitBox(1, Typed(c.t0));
        e.CommitBox(21, Typed(c.t10));
        const std::string before = Boxes(e);
        const bool changed = e.EvenDistribution();
        if (std::string(c.expected) == "-") {
            EXPECT_FALSE(changed);
            EXPECT_EQ(Boxes(e), before);
            continue;
        }
        EXPECT_TRUE(changed);
        std::string mid;
        for (int b = 2; b < 20; ++b) mid += e.BoxText(b) + (b % 2 ? " | " : " ");
        EXPECT_EQ(mid, c.expected) << c.x0 << ".." << c.x10;
    }
}

// The even distribution starts from the first and last points as captured or
// typed, not from their rounded boxes, and keeps its own numbers at full
// precision.
TEST(AdEditor, EvenDistributionFromTheKeptNumbers) {
    AdEditorRig rig;
    AdEditor e(rig.tables);
    e.Capture(0, 0.004);  // shows 0.00
    e.CommitBox(20, Typed("3.006"));  // shows 3.01
    e.EvenDistribution();
    EXPECT_EQ(e.PointValue(0, 0), 0.004);
    EXPECT_DOUBLE_EQ(e.PointValue(1, 0), 0.3042);
    EXPECT_EQ(e.BoxText(2), "0.30");
}

TEST(AdEditor, CaptureKeepsFullPrecisionUnlessTheBoxIsEdited) {
    struct Case {
        const char* left;  // the text the box is left with; nullptr: not left
        bool edited;       // the operator typed it
        double stored;
    } cases[] = {{nullptr, false, 1.23456}, {"1.23", false, 1.23456}, {"1.23", true, 1.23}, {"1.2", true, 1.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left ? c.left : "not left");
        SCOPED_TRACE(c.edited);
        AdEditorRig rig;
        AdEditor e(rig.tables);
        e.Capture(1, 1.23456);
        EXPECT_EQ(e.BoxText(2), "1.23");
        EXPECT_EQ(e.PointValue(1, 0), 1.23456);
        EXPECT_TRUE(e.AdaptEnabled());
        if (c.left) e.CommitBox(2, BoxEntry{c.left, c.edited});
        ASSERT_EQ(e.Adapt(rig.Save()).stored, AdEditor::Adapted::Stored);
        EXPECT_EQ(rig.tables[0].InputValue[1], c.stored);
        EXPECT_DOUBLE_EQ(rig.tables[0].Slope[0], 200 / rig.tables[0].InputValue[1]);
        EXPECT_EQ(rig.saves, 1);
        EXPECT_FALSE(e.AdaptEnabled());
    }
}

// On a segment that is on, the end input must lie above the start input;
// otherwise nothing is stored: the live table, its switches and its
// correction switch stay, and no file is written.
TEST(AdEditor, InputsThatDoNotRiseAreRefused) {
    const struct {
        const char* name;
        const char* x2;
        bool segment2On;
        AdEditor::Adapted result;
    } cases[] = {
        {"equal to point 1", "10", false, AdEditor::Adapted::Refused},
        {"below point 1", "9.5", false, AdEditor::Adapted::Refused},
        {"rising", "20", false, AdEditor::Adapted::Stored},
        // Point 3 stays 0 on segment 2: it falls.
        {"rising, but the next segment falls", "20", true, AdEditor::Adapted::Refused},
    };
    for (const auto& c : cases) {
        AdEditorRig rig;
        const auto before = rig.tables;
        AdEditor e(rig.tables);
        e.SwitchCorrection(true);
        e.SwitchSegment(1, true);
        if (c.segment2On) e.SwitchSegment(2, true);
        e.CommitBox(4, Typed(c.x2));
        e.CommitBox(5, Typed("300"));
        const AdEditor::AdaptOutcome done = e.Adapt(rig.Save());
        EXPECT_EQ(done.refused, c.result == AdEditor::Adapted::Refused ? 0 : -1) << c.name;
        EXPECT_EQ(done.stored, c.result == AdEditor::Adapted::Refused ? AdEditor::Adapted::NotEnabled : c.result)
            << c.name;
        if (c.result == AdEditor::Adapted::Refused) {
            EXPECT_EQ(rig.tables, before) << c.name;
            EXPECT_EQ(rig.saves, 0) << c.name;
            EXPECT_EQ(e.PointValue(2, 0), std::stod(c.x2)) << c.name;  // the boxes keep what was typed
            EXPECT_TRUE(e.SegmentOn(1)) << c.name;
            EXPECT_TRUE(e.AdaptEnabled()) << c.name;
        }
    }
}

TEST(AdEditor, AdaptStoresTheLinesOfTheSegmentsThatAreOn) {
    AdEditorRig rig;
    rig.tables[0].Slope[5] = 7;  // a segment that stays off keeps its line
    rig.tables[0].Intercept[5] = 3;
    rig.tables[0].InputValue[9] = 42;  // a point no segment that is on touches keeps its number
    const LinearisationTable extension = rig.tables[2];
    AdEditor e(rig.tables);
    e.SwitchCorrection(true);
    e.SwitchSegment(1, true);
    e.SwitchSegment(2, true);
    const char* texts[] = {"0", "0", "10", "200", "20", "500", "40", "700"};
    for (int b = 0; b < 8; ++b) e.CommitBox(b, Typed(texts[b]));
    ASSERT_EQ(e.Adapt(rig.Save()).stored, AdEditor::Adapted::Stored);

    const LinearisationTable& t = rig.tables[0];
    EXPECT_EQ(t.Enabled, -1);
    EXPECT_EQ(t.SegmentOn[0], -1);
    EXPECT_EQ(t.SegmentOn[1], -1);
    EXPECT_EQ(t.SegmentOn[2], -1);
    EXPECT_EQ(t.SegmentOn[3], 0);
    EXPECT_EQ(t.Slope[0], 20);
    EXPECT_EQ(t.Intercept[0], 0);
    EXPECT_EQ(t.Slope[1], 30);
    EXPECT_EQ(t.Intercept[1], -100);
    EXPECT_EQ(t.Slope[2], 10);
    EXPECT_EQ(t.Intercept[2], 300);
    EXPECT_EQ(t.Slope[5], 7);
    EXPECT_EQ(t.Intercept[5], 3);
    EXPECT_EQ(t.InputValue[9], 42);
    EXPECT_EQ(rig.tables[1], LinearisationTable::Defaults());
    EXPECT_EQ(rig.tables[2], extension);
    // The channel is shown again with its new slopes.
    EXPECT_EQ(e.SlopeText(1), "30.00");
    EXPECT_EQ(e.SlopeText(2), "10.00");

    // A reading follows the line of its segment; beyond the last segment that
    // is on, that segment's line.
    const struct {
        double reading, corrected;
    } readings[] = {{-1, -20}, {5, 100}, {15, 350}, {30, 600}, {50, 800}};
    for (const auto& r : readings) EXPECT_DOUBLE_EQ(LinearizeAD(t, r.reading), r.corrected) << r.reading;
}

// What is typed, switched or captured on one channel stays with it while the
// other is looked at; Adapt stores every channel that was edited, and only
// those, with one write of the file.
TEST(AdEditor, EachChannelKeepsItsEditsUntilAdapt) {
    AdEditorRig rig;
    AdEditor e(rig.tables);
    e.CommitBox(3, Typed("250.125"));
    e.SwitchCorrection(true);
    e.ShowChannel(1);
    EXPECT_EQ(e.BoxText(3), "200.00") << "the displacement channel shows its own table";
    EXPECT_FALSE(e.CorrectionOn());
    e.SwitchSegment(1, true);
    e.CommitBox(4, Typed("20"));
    e.CommitBox(5, Typed("300"));
    e.ShowChannel(0);
    EXPECT_EQ(e.BoxText(3), "250.13");
    EXPECT_EQ(e.PointValue(1, 1), 250.125);
    EXPECT_TRUE(e.CorrectionOn());
    EXPECT_FALSE(e.SegmentOn(1));
    EXPECT_TRUE(e.ChannelEdited(0));
    EXPECT_TRUE(e.ChannelEdited(1));

    ASSERT_EQ(e.Adapt(rig.Save()).stored, AdEditor::Adapted::Stored);
    EXPECT_EQ(rig.saves, 1);
    EXPECT_EQ(rig.tables[0].TrueValue[1], 250.125);
    EXPECT_EQ(rig.tables[0].Enabled, -1);
    EXPECT_EQ(rig.tables[1].SegmentOn[1], -1);
    EXPECT_EQ(rig.tables[1].Slope[1], 10);
    EXPECT_EQ(rig.tables[2], LinearisationTable::Defaults());
    EXPECT_FALSE(e.AdaptEnabled());

    // Only the channel edited since is stored by the next Adapt.
    const LinearisationTable load = rig.tables[0];
    e.ShowChannel(1);
    e.CommitBox(3, Typed("150"));
    ASSERT_EQ(e.Adapt(rig.Save()).stored, AdEditor::Adapted::Stored);
    EXPECT_EQ(rig.tables[0], load);
    EXPECT_EQ(rig.tables[1].TrueValue[1], 150);
}

// A channel whose inputs do not rise is refused alone: the other edited
// channel is stored (one write of the file), the refused one keeps every
// edit for another try, and the message names its channel and points.
TEST(AdEditor, ARefusedChannelLeavesTheOtherStored) {
    for (const int refused : {0, 1}) {
        SCOPED_TRACE(refused);
        AdEditorRig rig;
        AdEditor e(rig.tables);
        e.ShowChannel(refused);
        e.CommitBox(2, Typed("0"));  // point 1's input onto point 0's
        e.ShowChannel(1 - refused);
        e.CommitBox(3, Typed("166.66666"));
        EXPECT_EQ(e.FirstRefusedChannel(), refused);
        const AdEditor::AdaptOutcome done = e.Adapt(rig.Save());
        EXPECT_EQ(done.refused, refused);
        EXPECT_EQ(done.stored, AdEditor::Adapted::Stored);
        EXPECT_EQ(rig.saves, 1);
        EXPECT_EQ(rig.tables[static_cast<std::size_t>(refused)], LinearisationTable::Defaults());
        EXPECT_EQ(rig.tables[static_cast<std::size_t>(1 - refused)].TrueValue[1], 166.66666);
        EXPECT_FALSE(e.ChannelEdited(1 - refused));
        EXPECT_TRUE(e.ChannelEdited(refused)) << "nothing typed is dropped";
        e.ShowChannel(refused);
        EXPECT_EQ(e.PointValue(1, 0), 0);
        EXPECT_EQ(RefusedChannelMessage(e, refused, 1).text,
                  std::string("Input Error\r\n\r\n") + (refused == 0 ? "LOAD" : "DISP") +
                      ": the input of point 1 (0) must lie above that of point 0 (0).");

        // Mended, it is stored by the next Adapt.
        e.CommitBox(2, Typed("10"));
        const AdEditor::AdaptOutcome again = e.Adapt(rig.Save());
        EXPECT_EQ(again.refused, -1);
        EXPECT_EQ(again.stored, AdEditor::Adapted::Stored);
        EXPECT_EQ(rig.tables[static_cast<std::size_t>(refused)].InputValue[1], 10);
        EXPECT_FALSE(e.AdaptEnabled());
    }
}

TEST(AdEditor, DisplacementTabStoresTheDisplacementTable) {
    AdEditorRig rig;
    AdEditor e(rig.tables);
    e.ShowChannel(1);
    e.CommitBox(3, Typed("50"));
    ASSERT_EQ(e.Adapt(rig.Save()).stored, AdEditor::Adapted::Stored);
    EXPECT_EQ(rig.tables[1].Slope[0], 5);
    EXPECT_EQ(rig.tables[0], LinearisationTable::Defaults());
}

}  // namespace
}  // namespace qirel
