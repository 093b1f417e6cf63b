// The print settings between the record and the print setup dialog's
// controls: the opening (zero bytes cleaned, the averages exclusive), the
// storing by OK, and the leave rules of the text boxes.
#include <gtest/gtest.h>

#include <string>

#include "core/settings_defaults.h"
#include "core/support_func.h"
#include "report/print_settings.h"

namespace qirel {
namespace {

// Each test starts from the program's defaults: the shared settings are reset and given their
// defaults before `s` copies them, so nothing an earlier test changed carries over. The tests then
// work only on the copy `s`.
struct PrintSettingsTest : ::testing::Test {
    SettingsRecord s;
    void SetUp() override {
        tSettings() = SettingsRecord{};
        SetSettingsDefaults("/tmp/program");
        s = tSettings();
    }
};

// With both averages stored, the form ticks only the KS average. Storing that form clears
// `Average`, so the KS average wins and the two never stay on together.
TEST_F(PrintSettingsTest, BothAveragesStoredOpenWithOnlyKsTickedAndOkStoresThat) {
    s.ResultRows.Average = 1;
    s.ResultRows.KsAverage = 1;
    const PrintSettingsForm f = ReadPrintSettings(s);
    EXPECT_FALSE(f.average);
    EXPECT_TRUE(f.ksAverage);
    StorePrintSettings(f, s);
    EXPECT_EQ(s.ResultRows.Average, 0);
    EXPECT_EQ(s.ResultRows.KsAverage, 1);
}

TEST_F(PrintSettingsTest, DefaultsOfAFirstStart) {
    const PrintSettingsForm f = ReadPrintSettings(s);
    EXPECT_FALSE(f.ownTitleOn);
    EXPECT_EQ(f.titleSizeIndex, 15);  // 20 points
    EXPECT_EQ(f.language, 1);
    EXPECT_FALSE(f.landscape || f.sampleInfoApart || f.divisionGraph || f.curveLabels || f.hideResult ||
                 f.hideGraph || f.saveGraphBmp || f.approvalOn);
    // The approval count reaches its text box as text, and the fifth approval title starts empty.
    EXPECT_EQ(f.approvalCount, "4");
    EXPECT_EQ(f.approvalTitles, (std::array<std::string, 5>{"A", "B", "C", "D", ""}));
    EXPECT_TRUE(f.average);
    EXPECT_FALSE(f.ksAverage);
    EXPECT_FALSE(f.maxMin);
    EXPECT_TRUE(f.stdDev);
}

// Reading turns each zero byte into a blank in the form and in the record itself. The own-title
// field stays 100 bytes long (5 + 95), and a cleared 10-byte approval title reads back as ten
// blanks.
TEST_F(PrintSettingsTest, OpeningCleansTheStoredTitlesOfZeroBytes) {
    s.Print.OwnTitle.assign("Lot 7");
    s.Print.OwnTitle.bytes[2] = 0;
    s.Print.OwnTitle.bytes[50] = 0;
    s.Print.ApprovalTitle[4].clear();
    const PrintSettingsForm f = ReadPrintSettings(s);
    EXPECT_EQ(f.ownTitle, "Lo  7");
    EXPECT_EQ(s.Print.OwnTitle.text(), "Lo  7" + std::string(95, ' '));
    EXPECT_EQ(f.approvalTitles[4], "");
    EXPECT_EQ(s.Print.ApprovalTitle[4].text(), std::string(10, ' '));
}

TEST_F(PrintSettingsTest, OkStoresEveryControl) {
    PrintSettingsForm f = ReadPrintSettings(s);
    f.ownTitleOn = true;
    // Blanks around the title are dropped on storing, and the text is kept at the field's start.
    f.ownTitle = "  인장 성적서  ";
    f.titleSizeIndex = 0;
    f.language = 0;
    f.landscape = f.sampleInfoApart = f.divisionGraph = f.curveLabels = f.hideResult = f.hideGraph =
        f.saveGraphBmp = true;
    // The approval switch is stored as -1, unlike the other switches, which are stored as 1.
    f.approvalOn = true;
    f.approvalCount = "3";
    f.approvalTitles = {" 담당 ", "검토", "승인", "", "X"};
    f.average = false;
    f.stdDev = false;
    StorePrintSettings(f, s);
    const auto& p = s.Print;
    EXPECT_EQ(p.OwnTitleOn, 1);
    EXPECT_EQ(p.OwnTitle.clean(), "인장 성적서");
    EXPECT_EQ(p.OwnTitle.text().rfind("인장 성적서", 0), 0u);  // stored left-aligned
    EXPECT_EQ(p.TitleSize[0], 5);
    EXPECT_EQ(s.Language, 0);
    for (std::int16_t v : {p.Landscape, p.SampleInfoApart, p.DivisionGraph, p.CurveLabels, p.HideResult, p.HideGraph,
                           p.SaveGraphBmp})
        EXPECT_EQ(v, 1);
    EXPECT_EQ(p.ApprovalOn, -1);
    EXPECT_EQ(p.ApprovalCount, 3);
    EXPECT_EQ(p.ApprovalTitle[0].clean(), "담당");
    EXPECT_EQ(p.ApprovalTitle[4].clean(), "X");
    EXPECT_EQ(s.ResultRows.Average, 0);
    EXPECT_EQ(s.ResultRows.StdDev, 0);
}

// Reading and then storing with no change puts `MarkBlack` and `MaxMin` back as they were.
TEST_F(PrintSettingsTest, HiddenSwitchesAreWrittenBackAsTheyWere) {
    s.Print.MarkBlack = 1;
    s.ResultRows.MaxMin = 1;
    StorePrintSettings(ReadPrintSettings(s), s);
    EXPECT_EQ(s.Print.MarkBlack, 1);
    EXPECT_EQ(s.ResultRows.MaxMin, 1);
}

TEST_F(PrintSettingsTest, ValuesOutsideTheListsAreShownAsNearAsTheyGo) {
    // A size without an entry selects none and stays; any language but
    // Korean shows English.
    s.Print.TitleSize[0] = 40;
    s.Language = 7;
    const PrintSettingsForm f = ReadPrintSettings(s);
    EXPECT_EQ(f.titleSizeIndex, -1);
    EXPECT_EQ(f.language, 1);
    // Storing with index -1 leaves the stored size alone, but language 7 is written back as 1.
    StorePrintSettings(f, s);
    EXPECT_EQ(s.Print.TitleSize[0], 40);
    EXPECT_EQ(s.Language, 1);
}

// The count is kept between 1 and 5. Text that is not a number gives 1, and blanks around the
// digits are ignored. Halves round to the even number: 2.5 gives 2 and 3.5 gives 4.
TEST(PrintSettingsBoxes, ColumnCountIsAWholeNumberFromOneToFive) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"9", "5"}, {"0", "1"}, {"abc", "1"}, {"", "1"}, {"2.5", "2"}, {"3.5", "4"}, {" 3 ", "3"}, {"-2", "1"}};
    for (const auto& c : cases) EXPECT_EQ(CommitApprovalCount(c.typed), c.shown) << c.typed;
}

// By `GetByteLength`'s count each Korean letter here takes two bytes. The own title keeps at most
// 99 bytes, so 49 letters (98 bytes) fit and a 50th would not. An approval title keeps 10 bytes
// after trimming: "Approved b", or five Korean letters with the sixth dropped.
TEST(PrintSettingsBoxes, TitlesAreTrimmedAndCutToTheirBytes) {
    std::string korean;
    for (int i = 0; i < 60; ++i) korean += "가";
    std::string first49;
    for (int i = 0; i < 49; ++i) first49 += "가";
    EXPECT_EQ(CommitOwnTitle(korean), first49);
    EXPECT_EQ(GetByteLength(CommitOwnTitle(korean)), 98);
    EXPECT_EQ(CommitOwnTitle("  Tension  "), "Tension");
    EXPECT_EQ(CommitOwnTitle(std::string(120, 'x')), std::string(99, 'x'));
    EXPECT_EQ(CommitApprovalTitle("  Approved by  "), "Approved b");
    EXPECT_EQ(CommitApprovalTitle("담당자확인"), "담당자확인");
    EXPECT_EQ(CommitApprovalTitle("담당자확인함"), "담당자확인");
}

}  // namespace
}  // namespace qirel
