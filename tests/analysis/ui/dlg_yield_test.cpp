// The yield setup dialog as an operator uses it (offscreen): the settings
// shown as percentages and stored as fractions, Adapt only after a change,
// the boxes' keys, the lines drawn at once, and the re-yield over loaded data
// files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "analysis/curves.h"
#include "analysis/lot_results.h"
#include "analysis/result_grid.h"
#include "analysis/sample_reading.h"
#include "analysis/ui/dlg_yield.h"
#include "analysis/yield_marks.h"
#include "core/data_file.h"
#include "core/history.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/result_writeback.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "core/units.h"
#include "graph/output_surface.h"
#include "graph/recording_surface.h"
#include "support/dialog_typing.h"
#include "support/result_record_file.h"
#include "support/scripted_prompts.h"
#include "graph/graph_screen.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

// Each test may change the global settings record freely, because SetUp copies it into saved_ and
// TearDown writes that copy back; loaded samples and the info-changed flags are also cleared on
// both sides.
class YieldDialog : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = tSettings();
        LoadedSamples().Clear();
        // Language 1 gives the English texts the tests compare (0 gives Korean), and fixed units
        // keep every shown value in N, mm and MPa.
        SetSettingsDefaults(dir.path());
        tSettings().Language = 1;
        tSettings().Units.Load = ForceUnit::N;
        tSettings().Units.Length = LengthUnit::mm;
        tSettings().Units.Stress = StressUnit::MPa;
        tSettings().Units.Area = AreaUnit::mm2;
        // Drawing goes to the recording surface, so a test can count the lines a dialog draws.
        graph.surface = &screen;
        BuildResultGrid(lot);
    }
    // The info-changed flags are reset here because one test sets the gauge length flag, and it
    // would otherwise carry into later tests.
    void TearDown() override {
        LoadedSamples().Clear();
        aInfoChanged().fill(false);
        tSettings() = saved_;
    }

    // Empty until something saves the settings; tests use it to tell whether a dialog wrote the
    // file at all.
    std::optional<Bytes> SettingsFile() const { return ReadWholeFile(dir.path() / kSettingsFileName); }

    // The linear-then-plastic curve (10 mm², gauge length 1000 mm, stored in
    // N and mm) in a data file, loaded.
    std::string LoadPlasticSample(const std::string& name) {
        const std::string path = (dir.path() / name).string();
        qirel::testing::WriteLinearThenPlasticFile(path);
        // The sample gets a slot first, and its curve is then read into that slot; a failed read
        // is reported without stopping the test.
        const int slot = LoadedSamples().Add(path);
        EXPECT_TRUE(LoadCurveFile(path, slot));
        return path;
    }
    // Reads the result record from the data file, so it can be compared with the one in memory.
    static ResultRecord FileResult(const std::string& path) { return ResultRecordOfFile(path); }

    TempDir dir;
    // Records each message shown and each question asked, and answers questions from its answers
    // list.
    ScriptedPrompts prompts;
    RecordingSurface screen{1000, 500};
    // The results the re-yield recomputes.
    LotResults lot;
    GraphScreen graph;

private:
    SettingsRecord saved_;
};

TEST_F(YieldDialog, OpensWithTheSettingsAsPercentagesAndAdaptDisabled) {
    DlgYield d(dir.path(), prompts, graph, lot);
    EXPECT_EQ(d.objectName(), "dlgYield");
    EXPECT_EQ(d.windowTitle(), "Yield Point Set");
    EXPECT_FALSE(d.chkYieldLine->isChecked());
    EXPECT_FALSE(d.optYield[0]->isChecked());
    EXPECT_TRUE(d.optYield[1]->isChecked());
    const char* shown[] = {"90.00", "40.00", "10.00", "0.20"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(d.txtBuff[i]->text().toStdString(), shown[i]) << i;
    EXPECT_EQ(d.txtBuff[3]->maxLength(), 8);
    EXPECT_FALSE(d.cmdAdapt->isEnabled());
    // Re-Yield needs at least one loaded sample; once "a.dat" is loaded below, it is enabled.
    EXPECT_FALSE(d.cmdReYield->isEnabled());  // nothing loaded
    EXPECT_EQ(d.optYield[1]->text(), "Work Length");
    EXPECT_EQ(d.lblYieldTitle[2]->text(), "Yield Upper Analysis Point:");
    EXPECT_EQ(d.cmdReYield->text(), "Re-Yield Point");

    tSettings().Language = 0;
    // ShowLines -1 ticks the lines box, and basis 0 selects the first option.
    tSettings().Yield.ShowLines = -1;
    tSettings().Yield.OffsetBasis = 0;
    tSettings().Yield.Offset = 0.0125;
    LoadPlasticSample("a.dat");
    DlgYield ko(dir.path(), prompts, graph, lot);
    EXPECT_EQ(ko.windowTitle(), "항복점 검출설정");
    EXPECT_TRUE(ko.chkYieldLine->isChecked());
    EXPECT_TRUE(ko.optYield[0]->isChecked());
    EXPECT_EQ(ko.optYield[0]->text(), "파단점");
    EXPECT_EQ(ko.txtBuff[3]->text(), "1.25");
    EXPECT_EQ(ko.cmdAdapt->text(), "적용");
    EXPECT_FALSE(ko.cmdAdapt->isEnabled());
    EXPECT_TRUE(ko.cmdReYield->isEnabled());

    // A basis the options do not know selects neither; Adapt then stores 1.
    tSettings().Yield.OffsetBasis = 5;
    DlgYield odd(dir.path(), prompts, graph, lot);
    EXPECT_FALSE(odd.optYield[0]->isChecked());
    EXPECT_FALSE(odd.optYield[1]->isChecked());
}

// Each case shows how typed text is read and how it is kept: "0.5" shows "0.50" and stores 0.005;
// text that is not a number becomes 0; 120 is not clamped and stores 1.2; a leading space and a
// trailing percent sign are dropped.
TEST_F(YieldDialog, TheBoxesShowPercentagesAndAdaptStoresFractions) {
    DlgYield d(dir.path(), prompts, graph, lot);
    const struct {
        int box;
        const char* typed;
        const char* shown;
        double stored;
    } cases[] = {
        {3, "0.5", "0.50", 0.005},
        {0, "abc", "0.00", 0},
        {1, "120", "120.00", 1.2},  // no range test
        {2, " 7.5%", "7.50", 0.075},
    };
    // Leaving a box reformats its text and enables Adapt, every time.
    for (const auto& c : cases) {
        TypeAndLeave(d, d.txtBuff[static_cast<std::size_t>(c.box)], c.typed);
        EXPECT_EQ(d.txtBuff[static_cast<std::size_t>(c.box)]->text().toStdString(), c.shown) << c.typed;
        EXPECT_TRUE(d.cmdAdapt->isEnabled()) << c.typed;
    }
    // A single Adapt stores all four boxes and then disables itself until the next change.
    d.cmdAdapt->click();
    EXPECT_FALSE(d.cmdAdapt->isEnabled());
    EXPECT_DOUBLE_EQ(tSettings().Yield.Offset, 0.005);
    EXPECT_DOUBLE_EQ(tSettings().Yield.MaxRatio, 0);
    EXPECT_DOUBLE_EQ(tSettings().Yield.UpperRatio, 1.2);
    EXPECT_DOUBLE_EQ(tSettings().Yield.LowerRatio, 0.075);
    // Written at once, and read back the same.
    ASSERT_TRUE(SettingsFile());
    const SettingsRecord stored = tSettings();
    // The record is blanked before the reload, so the checks below can only pass if the values
    // come from the file.
    tSettings() = SettingsRecord{};
    ASSERT_EQ(LoadSettings(dir.path()), SettingsLoad::Loaded);
    EXPECT_DOUBLE_EQ(tSettings().Yield.Offset, stored.Yield.Offset);
    EXPECT_DOUBLE_EQ(tSettings().Yield.LowerRatio, 0.075);
    EXPECT_TRUE(prompts.shown.empty());
}

// Moving through the boxes without typing must not count as a change, or OK would write the file.
TEST_F(YieldDialog, BoxesLeftUnchangedKeepAdaptDisabledAndOkWritesNothing) {
    const SettingsRecord before = tSettings();
    {
        DlgYield d(dir.path(), prompts, graph, lot);
        for (QLineEdit* box : d.txtBuff) {
            Focus(d, box);
            QTest::keyClick(box, Qt::Key_Tab);
        }
        // Esc after typing puts the text back and changes nothing either.
        Focus(d, d.txtBuff[1]);
        QTest::keyClicks(d.txtBuff[1], "55");
        // Escape puts back "40.00" as the box showed it before "55" was typed.
        QTest::keyClick(d.txtBuff[1], Qt::Key_Escape);
        EXPECT_EQ(d.txtBuff[1]->text(), "40.00");
        QTest::keyClick(d.txtBuff[1], Qt::Key_Tab);
        EXPECT_FALSE(d.cmdAdapt->isEnabled());
        d.cmdOk->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    {
        // Cancel drops a change not yet applied.
        DlgYield d(dir.path(), prompts, graph, lot);
        d.chkYieldLine->click();
        TypeAndLeave(d, d.txtBuff[0], "50");
        EXPECT_TRUE(d.cmdAdapt->isEnabled());
        d.cmdCancel->click();
    }
    // Neither dialog saved anything, and comparing the encoded records shows that no field in
    // memory changed either.
    EXPECT_FALSE(SettingsFile());
    EXPECT_EQ(EncodeSettings(tSettings()), EncodeSettings(before));
}

TEST_F(YieldDialog, EnterCommitsAndTheArrowsWrapOverTheFourBoxes) {
    DlgYield d(dir.path(), prompts, graph, lot);
    Focus(d, d.txtBuff[3]);
    QTest::keyClicks(d.txtBuff[3], "0.3");
    // Return commits the box just as leaving it does: it formats the text, enables Adapt and
    // selects the whole text.
    QTest::keyClick(d.txtBuff[3], Qt::Key_Return);
    EXPECT_EQ(d.txtBuff[3]->text(), "0.30");
    EXPECT_TRUE(d.cmdAdapt->isEnabled());
    EXPECT_EQ(d.txtBuff[3]->selectedText(), "0.30");

    const struct {
        int from, key, to;
    } moves[] = {{0, Qt::Key_Up, 3}, {3, Qt::Key_Down, 0}, {1, Qt::Key_Down, 2}, {2, Qt::Key_Up, 1}};
    for (const auto& m : moves) {
        Focus(d, d.txtBuff[static_cast<std::size_t>(m.from)]);
        QTest::keyClick(d.txtBuff[static_cast<std::size_t>(m.from)], static_cast<Qt::Key>(m.key));
        // The focus change is let through before it is checked.
        QApplication::processEvents();
        EXPECT_TRUE(d.txtBuff[static_cast<std::size_t>(m.to)]->hasFocus()) << m.from << " -> " << m.to;
    }
}

TEST_F(YieldDialog, TickingTheLinesAndAdaptDrawsThemAtOnceWithoutANewYield) {
    ResultMarksOverlay overlay;
    graph.overlay = &overlay;
    // The axis ranges are set so that the drawn lines fall inside the graph.
    LoadPlasticSample("a.dat");
    GraphSetup& g = CurrentGraph();
    g.AxisRange[0] = 0;  // load 0..2000
    g.AxisRange[1] = 2000;
    g.AxisRange[2] = 0;  // displacement 0..200
    g.AxisRange[3] = 200;
    // Saved so the test can show that Adapt redraws without detecting the yield again.
    const ResultRecord before = aSampleResult(0);
    // Lines drawn in the first yield-line colour are counted as the elastic line.
    const std::uint32_t elastic = static_cast<std::uint32_t>(tSettings().Colors.YieldLine[0]);
    auto elasticLines = [&] {
        std::size_t n = 0;
        for (const auto& l : screen.Drawn(RecordingSurface::Kind::Line)) n += l.color == elastic;
        return n;
    };

    DlgYield d(dir.path(), prompts, graph, lot);
    TypeAndLeave(d, d.txtBuff[3], "5");  // a new offset waits for the next detection
    d.chkYieldLine->click();
    EXPECT_TRUE(d.cmdAdapt->isEnabled());
    // Drawings made before Adapt are forgotten, so only what Adapt draws is counted.
    screen.Forget();
    d.cmdAdapt->click();
    EXPECT_EQ(tSettings().Yield.ShowLines, -1);
    // With the box ticked, Adapt draws one elastic line at once. The new 5% offset is stored but
    // does not move the yield.
    EXPECT_EQ(elasticLines(), 1u);
    EXPECT_EQ(aSampleResult(0), before);

    d.chkYieldLine->click();
    screen.Forget();
    d.cmdAdapt->click();
    // Unticked, Adapt still redraws but leaves out the elastic line.
    EXPECT_EQ(elasticLines(), 0u);
    EXPECT_FALSE(screen.Drawn().empty());  // the graph and the curve again
}

TEST_F(YieldDialog, ReYieldReturnsAHandSetSampleToTheAutomaticYield) {
    const std::string path = LoadPlasticSample("a.dat");
    ResultRecord& r = aSampleResult(0);
    // With the default offset of 0.002, automatic detection finds index 103 on this curve.
    ASSERT_EQ(r.YieldIndex, 103);
    r.YieldMode = kYieldSetByHand;  // the operator clicked a yield point
    r.YieldIndex = 60;
    // The hand-set yield is written to the file first, so the re-yield really has to overwrite it.
    ASSERT_EQ(WriteBackResult(LoadedSamples()[0]), ResultWriteBack::Written);
    const Bytes before = *ReadWholeFile(path);

    DlgYield d(dir.path(), prompts, graph, lot);
    ShowDialog(d);
    // This edit is still pending; the re-yield applies it before it detects again.
    TypeAndLeave(d, d.txtBuff[3], "0.3");  // stored by the re-yield's Adapt
    ASSERT_TRUE(d.cmdReYield->isEnabled());
    // The re-yield stores the pending 0.3% as 0.003, writes the settings file and disables Adapt.
    // It then detects with the larger offset: 104 instead of 103.
    d.cmdReYield->click();
    EXPECT_DOUBLE_EQ(tSettings().Yield.Offset, 0.003);
    EXPECT_TRUE(SettingsFile());
    EXPECT_FALSE(d.cmdAdapt->isEnabled());
    EXPECT_TRUE(d.isVisible());  // the dialog stays open

    EXPECT_EQ(r.YieldMode, kYieldAutomatic);
    EXPECT_EQ(r.YieldIndex, 104);
    const ResultRecord stored = FileResult(path);
    EXPECT_EQ(stored.YieldMode, kYieldAutomatic);
    EXPECT_EQ(stored.YieldIndex, 104);
    // Only the result record's bytes may differ; the curve data and the rest of the file must stay
    // as they were.
    ExpectOnlyTheResultRecordChanged(before, *ReadWholeFile(path));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(prompts.asked.empty());
}

// Files a and c are deleted, so saving into them fails; b still exists. The gauge length flag
// makes the re-yield first ask about edited information, and the test answers No.
TEST_F(YieldDialog, ReYieldOffersEditedInformationFirstAndNamesTheFilesNotUpdatedInOneMessage) {
    const std::string a = LoadPlasticSample("a.dat");
    const std::string b = LoadPlasticSample("b.dat");
    const std::string c = LoadPlasticSample("c.dat");
    std::filesystem::remove(a);
    std::filesystem::remove(c);
    aInfoChanged()[kInfoGaugeLength] = true;
    prompts.answers = {ScriptedPrompts::No};

    DlgYield d(dir.path(), prompts, graph, lot);
    d.cmdReYield->click();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, DataCompSaveQuestion().text);
    // Both failures come in one message, one CRLF-separated line per file, each with the system's
    // reason.
    ASSERT_EQ(prompts.shown.size(), 1u);
    // Each file with its own reason, and a history line each.
    EXPECT_EQ(prompts.shown[0].text, "The results could not be saved in these files:\r\n" + a +
                                          " (No such file or directory)\r\n" + c + " (No such file or directory)");
    for (const std::string& gone : {a, c})
        EXPECT_NE(sHistory().find("Cannot save the file: " + gone + " (No such file or directory)"), std::string::npos);
    EXPECT_EQ(prompts.shown[0].title, "FILE SAVE");
    // The existing file b can still be read back, and it holds index 103.
    EXPECT_EQ(FileResult(b).YieldIndex, 103);
    // A failed save does not create the deleted file again.
    EXPECT_FALSE(std::filesystem::exists(a));
}

}  // namespace
