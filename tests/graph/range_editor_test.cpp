// The axis range editor on a scripted frame: opening at a tick label, Enter
// storing the pair in order and the numbers typed, Esc closing, the time axis
// and the second Y axis.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/range_editor.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

// The frame with its two fields as the input boxes keep them: what a field
// shows, and what it stands for (the text the operator typed, once edited).
class FakeFrame : public RangeEditorView {
public:
    explicit FakeFrame(AxisRangeEditor*& editor) : editor_(editor) {}
    void ShowEditor(const std::string& c, std::uint32_t col, double l, double t) override {
        shown = true;
        caption = c;
        color = col;
        left = l;
        top = t;
    }
    void HideEditor() override { shown = false; }
    bool EditorShown() const override { return shown; }
    void SetFieldText(int f, const std::string& t) override {
        text[f] = typed[f] = t;
        edited[f] = false;
    }
    BoxEntry FieldEntry(int f) const override { return {typed[f], edited[f]}; }
    void ReformatField(int f, const std::string& t) override { text[f] = t; }
    void SelectField(int f) override { selected = f; }

    // The focus goes into a field: the one it leaves is committed.
    void Focus(int f) {
        if (focus >= 0 && focus != f) editor_->FieldCommitted(focus);
        focus = f;
    }
    // The operator types into a field.
    void Type(int f, const std::string& t) {
        Focus(f);
        text[f] = typed[f] = t;
        edited[f] = true;
    }
    // Enter in a field: its commit, then what Enter does.
    void Enter(int f) {
        editor_->FieldCommitted(f);
        editor_->EnterPressed(f);
    }

    bool shown = false;
    std::string caption;
    std::uint32_t color = 0;
    double left = 0, top = 0;
    std::string text[2] = {"0.0", "0.0"};
    std::string typed[2] = {"0.0", "0.0"};
    bool edited[2] = {false, false};
    int selected = -1;
    int focus = -1;

private:
    AxisRangeEditor*& editor_;
};

class RangeEditor : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        CurrentGraph().AxisRange[0] = 0;  // load
        CurrentGraph().AxisRange[1] = 250;
        editorPtr = &editor;
    }
    double Min(int entry) { return CurrentGraph().AxisRange[static_cast<std::size_t>(2 * entry)]; }
    double Max(int entry) { return CurrentGraph().AxisRange[static_cast<std::size_t>(2 * entry + 1)]; }
    TickLabelClick Label(std::string caption = "Load [kgf]") {
        TickLabelClick l;
        l.left = 300;
        l.top = 900;
        l.width = 450;
        l.height = 240;
        l.color = 0xFF;
        l.axisCaption = std::move(caption);
        return l;
    }
    // Opens the editor on Y tick label 3 (the load axis).
    void OpenOnLoad() { editor.YLabelReleased(3, 2, Label()); }

    TempDir dir;
    AxisRangeEditor* editorPtr = nullptr;
    FakeFrame frame{editorPtr};
    GraphScreen graph;  // no picture to redraw
    ScriptedPrompts prompts;
    AxisRangeEditor editor{frame, graph, prompts};
};

TEST_F(RangeEditor, ARightClickOpensItBesideTheLabelWithTheAxisRange) {
    OpenOnLoad();
    EXPECT_TRUE(frame.shown);
    EXPECT_EQ(frame.text[0], "250.0");  // load: one decimal
    EXPECT_EQ(frame.text[1], "0.0");
    EXPECT_EQ(frame.caption, "Load [kgf]");
    EXPECT_EQ(frame.color, 0xFFu);
    EXPECT_EQ(frame.left, 300 + 450);  // a Y label: right of it, below it
    EXPECT_EQ(frame.top, 900 + 240);
    EXPECT_EQ(frame.focus, -1);  // the focus is not moved

    editor.XLabelReleased(2, Label("Displacement [mm]"));  // an X label: 60 further right, 60 up
    EXPECT_EQ(frame.left, 300 + 450 + 60);
    EXPECT_EQ(frame.top, 900 - 60);
    EXPECT_EQ(frame.text[0], "100.00");  // displacement: two decimals

    editor.XLabelReleased(1, Label());  // the left button closes it
    EXPECT_FALSE(frame.shown);
    OpenOnLoad();
    editor.PanelReleased(1);
    EXPECT_FALSE(frame.shown);
}

TEST_F(RangeEditor, EnterStoresThePairInOrder) {
    const struct {
        std::string max, min;
        double wantMin, wantMax;
    } cases[] = {
        {"20", "100", 20, 100},  // swapped
        {"5", "5", 5, 6},        // equal: one apart
        {"1 2 5", "-3x", -3, 125},  // blanks skipped, reading stops at other characters
    };
    for (const auto& c : cases) {
        OpenOnLoad();
        frame.Type(0, c.max);
        frame.Type(1, c.min);
        frame.Enter(1);
        EXPECT_FALSE(frame.shown) << c.max;
        EXPECT_DOUBLE_EQ(Min(0), c.wantMin) << c.max;
        EXPECT_DOUBLE_EQ(Max(0), c.wantMax) << c.max;
    }
}

TEST_F(RangeEditor, AFieldNotTypedKeepsItsStoredValue) {
    CurrentGraph().AxisRange[1] = 409600.0175;
    OpenOnLoad();
    EXPECT_EQ(frame.text[0], "409600.0");
    frame.Type(1, "5");
    frame.Enter(1);
    EXPECT_FALSE(frame.shown);
    EXPECT_EQ(Min(0), 5);
    EXPECT_EQ(Max(0), 409600.0175) << "not its rounded text";
}

TEST_F(RangeEditor, TheTextAFieldShowsTypedIsStored) {
    CurrentGraph().AxisRange[1] = 409600.0175;
    OpenOnLoad();
    frame.Type(0, "409600.0");
    frame.Enter(0);
    EXPECT_FALSE(frame.shown);
    EXPECT_EQ(Max(0), 409600.0);
}

// The number the operator typed is applied, not the text the field shows
// once left in the axis's format (one decimal for the load).
TEST_F(RangeEditor, TheNumberTypedIsStoredNotItsShownText) {
    OpenOnLoad();
    frame.Type(0, "500.25");
    frame.Focus(1);
    EXPECT_EQ(frame.text[0], "500.3");
    frame.Type(1, "0.125");
    frame.Enter(1);
    EXPECT_FALSE(frame.shown);
    EXPECT_EQ(Max(0), 500.25);
    EXPECT_EQ(Min(0), 0.125);
}

// Before the program reads or rewrites the ranges, a pair changed in the open
// editor is applied as by Enter; an editor without a change stores nothing.
TEST_F(RangeEditor, APendingPairIsAppliedBeforeTheProgramReadsTheRanges) {
    OpenOnLoad();
    editor.ApplyPending();
    EXPECT_TRUE(frame.shown);
    EXPECT_EQ(Max(0), 250);
    frame.Type(0, "300.125");
    editor.FieldCommitted(0);
    editor.ApplyPending();
    EXPECT_FALSE(frame.shown);
    EXPECT_EQ(Max(0), 300.125);
}

TEST_F(RangeEditor, ARangeWhoseWidthIsBeyondNumbersIsRefused) {
    OpenOnLoad();
    frame.Type(0, "1e308");
    frame.Type(1, "-1e308");
    frame.Enter(1);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "The range from \"-1e308\" to \"1e308\" is beyond the numbers the program can "
                                     "keep. The range stays as it was.");
    EXPECT_EQ(prompts.shown[0].title, "Input Error");
    EXPECT_TRUE(frame.shown) << "the editor stays open";
    EXPECT_EQ(frame.text[0], "250.0") << "showing the range in force";
    EXPECT_EQ(frame.text[1], "0.0");
    EXPECT_EQ(frame.selected, 1);
    EXPECT_EQ(Min(0), 0);
    EXPECT_EQ(Max(0), 250);
    // A range of finite width from the same extremes is taken.
    frame.Type(1, "1e307");
    frame.Enter(1);
    EXPECT_FALSE(frame.shown);
    EXPECT_EQ(Min(0), 250);
    EXPECT_EQ(Max(0), 1e307);
}

// A pair left in the fields (by Tab) without Enter is kept as every box
// keeps what it is left with: stored when a click closes the editor or opens
// it on another label; Esc drops it.
TEST_F(RangeEditor, APairLeftByTabIsKeptWhenTheEditorCloses) {
    const struct {
        const char* name;
        std::function<void()> close;
        bool kept;
    } cases[] = {
        {"a left click on the panel", [this] { editor.PanelReleased(1); }, true},
        {"a left click on a tick label", [this] { editor.YLabelReleased(2, 1, Label()); }, true},
        {"the editor opened on another label", [this] { editor.YLabelReleased(5, 2, Label()); }, true},
        {"Esc with nothing to undo", [this] { editor.EscWithNothingToUndo(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentGraph().AxisRange[0] = 0;
        CurrentGraph().AxisRange[1] = 250;
        OpenOnLoad();
        frame.Type(0, "400.5");
        frame.Type(1, "-20");
        frame.Focus(0);  // Tab: the minimum is left too
        c.close();
        EXPECT_EQ(Max(0), c.kept ? 400.5 : 250);
        EXPECT_EQ(Min(0), c.kept ? -20 : 0);
        if (frame.shown) {
            EXPECT_EQ(frame.text[0], c.kept ? "400.5" : "250.0") << "opened again with the range kept";
        }
        EXPECT_TRUE(prompts.shown.empty());
        editor.EscWithNothingToUndo();
        // Opened again, the editor shows the range in force.
        OpenOnLoad();
        EXPECT_EQ(frame.text[0], c.kept ? "400.5" : "250.0");
        editor.EscWithNothingToUndo();
    }
    // A pair it cannot keep is refused with the message when the click
    // closes the editor.
    OpenOnLoad();
    frame.Type(0, "1e308");
    frame.Type(1, "-1e308");
    frame.Focus(0);
    editor.PanelReleased(1);
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(Max(0), 250);
}

TEST_F(RangeEditor, EnterWithoutAChangeStoresNothingAndStaysOpen) {
    OpenOnLoad();
    frame.Focus(0);
    frame.Enter(0);
    EXPECT_TRUE(frame.shown);
    EXPECT_DOUBLE_EQ(Max(0), 250);
}

TEST_F(RangeEditor, TextThatIsNoNumberBecomesZero) {
    OpenOnLoad();
    frame.Type(0, "abc");
    frame.Focus(1);  // leaving the field re-formats it
    EXPECT_EQ(frame.text[0], "0.0");
    EXPECT_TRUE(editor.Changed());
}

TEST_F(RangeEditor, EscWithNothingToUndoCloses) {
    OpenOnLoad();
    editor.EscWithNothingToUndo();
    EXPECT_FALSE(frame.shown);
    EXPECT_DOUBLE_EQ(Max(0), 250);
}

TEST_F(RangeEditor, TheTimeAxisAndTheSecondYAxis) {
    GraphSetup& g = CurrentGraph();
    g.XQuantity = 4;  // time: entry 5, time decimals (2)
    editor.XLabelReleased(2, Label("Time [sec]"));
    EXPECT_EQ(frame.text[0], "60.00");
    frame.Type(0, "30");
    frame.Enter(0);
    EXPECT_DOUBLE_EQ(Max(5), 30);

    g.YQuantity[1] = 2;  // strength on the second axis
    g.AxisRange[5] = 40;
    editor.YLabelReleased(23, 2, Label("Strength [kgf/mm^2]"));
    EXPECT_EQ(frame.caption, "Strength [kgf/mm^2]");
    EXPECT_EQ(frame.text[0], "40.0");
    frame.Type(1, "10");
    frame.Enter(1);
    EXPECT_DOUBLE_EQ(Min(2), 10);
    EXPECT_DOUBLE_EQ(Max(2), 40);
}

}  // namespace
