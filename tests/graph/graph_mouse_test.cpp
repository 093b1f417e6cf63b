// The mouse on the graph: read-out captions and their place, the zoom box in
// either direction, presses that start nothing, the right click, and the
// manual yield selection with its write-back into the sample's data file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/settings_defaults.h"
#include "core/settings_record.h"
#include "graph/graph_mouse.h"
#include "graph/graph_setup.h"
#include "graph/recording_surface.h"
#include "support/temp_dir.h"

using namespace qirel;

namespace {

TEST(Readout, CaptionsInTheDisplayUnitsOfEachQuantity) {
    TempDir dir;
    SetSettingsDefaults(dir.path());
    tSettings().Language = 1;
    tSettings().Units.Load = 1;    // kgf
    tSettings().Units.Length = 0;  // mm
    tSettings().Units.Time = 0;    // sec
    tSettings().Units.Stress = 5;  // kgf/mm²
    GraphSetup g;                // decimals 1, 2, 1, 1, 2
    const struct {
        std::int32_t quantity;
        double value;
        bool xAxis, perLength;
        std::optional<std::string> want;
    } cases[] = {
        {kQuantityLoad, 12.345, false, false, "12.3 kgf"},
        {kQuantityDisp, 1.005, true, false, "1.01 mm"},  // halves away from zero
        {kQuantityStrength, 3.25, false, false, "3.3 kgf/mm^2"},
        {kQuantityStrength, 3.25, false, true, "3.3 kgf/mm"},  // tear and peel: per width
        {kQuantityElong, 5, false, false, "5.0 ％"},           // the full-width percent sign
        {kQuantityTime, 61.5, true, false, "61.50 sec"},
        {kQuantityTime, 61.5, false, false, std::nullopt},  // no time on a Y axis: caption kept
        {9, 1, true, false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadoutCaption(c.quantity, c.value, c.xAxis, g, c.perLength), c.want) << c.quantity;
    }
}

TEST(Readout, BelowAndRightOfThePointerUnlessNearTheEdges) {
    const struct {
        double x, y, width;
        std::array<double, 3> tops;
        double left;
    } cases[] = {
        {100, 100, 80, {110, 124, 138}, 112},
        {100, 449, 80, {459, 473, 487}, 112},  // 51 above the bottom: still below
        {100, 450, 80, {404, 418, 432}, 112},  // 50 above the bottom: above it
        {907, 100, 80, {110, 124, 138}, 919},  // 1000 - 80 - 12 > 907
        {908, 100, 80, {110, 124, 138}, 816},  // too near the right edge: to the left
    };
    for (const auto& c : cases) {
        Readout r;
        PlaceReadout(r, c.x, c.y, 1000, 500, c.width);
        EXPECT_EQ(r.tops, c.tops) << c.x << "," << c.y;
        EXPECT_EQ(r.left, c.left) << c.x << "," << c.y;
    }
}

// The window around the graph, recording what the mouse asks of it.
class FakeWindow : public GraphMouseWindow {
public:
    bool TestRunning() const override { return testRunning; }
    void ShowCrossLines(double x, double y) override { cross = std::make_pair(x, y); }
    void HideCrossLines() override {
        cross.reset();
        log.push_back("hide lines");
    }
    double CaptionWidth(std::string_view caption) const override { return 7.0 * static_cast<double>(caption.size()); }
    void ShowReadout(const Readout& r) override { readout = r; }
    void HideReadout() override { readout.reset(); }
    void ShowDragFigure(bool line, int x0, int y0, int x1, int y1) override {
        figure = std::to_string(line) + ":" + std::to_string(x0) + "," + std::to_string(y0) + "-" +
                 std::to_string(x1) + "," + std::to_string(y1);
    }
    void HideDragFigure() override { figure.reset(); }
    void OpenGraphSetup() override { log.push_back("graph setup"); }
    void UntickReYield() override { log.push_back("untick"); }
    void RecalcAllResults() override { log.push_back("recalc"); }
    void ReportResultNotWritten(const std::string& file) override { log.push_back("not written " + file); }

    bool testRunning = false;
    std::optional<std::pair<double, double>> cross;
    std::optional<Readout> readout;
    std::optional<std::string> figure;
    std::vector<std::string> log;
};

class FakeYield : public ManualYield {
public:
    bool SelectElasticRangeByHand(const std::string& file, int slot, double xMin, double yMin, double xMax,
                                  double yMax) override {
        calls.push_back("range " + file + " " + std::to_string(slot));
        range = {xMin, yMin, xMax, yMax};
        modeSeen = aSampleResult(0).YieldMode;
        if (found) aSampleResult(0).YieldIndex = 7;
        return found;
    }
    bool SetYieldPointByHand(const std::string& file, int slot, double x, double y) override {
        calls.push_back("point " + file + " " + std::to_string(slot));
        point = {x, y};
        if (found) aSampleResult(0).YieldIndex = 9;
        return found;
    }
    bool found = true;
    std::vector<std::string> calls;
    std::array<double, 4> range{};
    std::array<double, 2> point{};
    std::int16_t modeSeen = -1;
};

class MouseOnGraph : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults(dir.path());
        LoadedSamples().Clear();
        // X displacement 0..100 and Y load 0..100 over 1001 × 501 pixels:
        // PixelToWorld divides by 1000 and 500, one pixel short of the extent.
        SetRange(1, 0, 100);
        SetRange(0, 0, 100);
    }
    void TearDown() override { LoadedSamples().Clear(); }
    void SetRange(int entry, double min, double max) {
        CurrentGraph().AxisRange[static_cast<std::size_t>(2 * entry)] = min;
        CurrentGraph().AxisRange[static_cast<std::size_t>(2 * entry + 1)] = max;
    }
    double Min(int entry) { return CurrentGraph().AxisRange[static_cast<std::size_t>(2 * entry)]; }
    double Max(int entry) { return CurrentGraph().AxisRange[static_cast<std::size_t>(2 * entry + 1)]; }
    void LoadOne(const std::string& file = "a.dat") {
        const int slot = LoadedSamples().Add(file);
        aSampleCurve(slot).Shown.assign(3, CurvePoint{});
        aSampleCurve(slot).Count = 3;
    }
    void Drag(double x0, double y0, double x1, double y1, int button = kLeftButton) {
        mouse.Press(button, x0, y0);
        mouse.Move(x1, y1);
        mouse.Release(button, x1 + 3, y1 + 3);  // the last move counts, not the release
    }

    TempDir dir;
    RecordingSurface screen{1001, 501};
    GraphScreen graph = [this] {
        GraphScreen g;
        g.surface = &screen;
        return g;
    }();
    FakeWindow window;
    GraphMouse mouse{window, graph};
};

TEST_F(MouseOnGraph, ADragZoomsTheSameInEitherDirection) {
    LoadOne();
    Drag(100, 50, 300, 250);
    EXPECT_DOUBLE_EQ(Min(1), 10);  // x 100 .. 300 of 1000
    EXPECT_DOUBLE_EQ(Max(1), 30);
    EXPECT_DOUBLE_EQ(Min(0), 50);  // y 250 .. 50 of 500, the maximum at the top
    EXPECT_DOUBLE_EQ(Max(0), 90);
    const GraphSetup afterOne = CurrentGraph();

    SetRange(1, 0, 100);
    SetRange(0, 0, 100);
    Drag(300, 250, 100, 50, kMiddleButton);
    EXPECT_EQ(CurrentGraph().AxisRange, afterOne.AxisRange);
    EXPECT_FALSE(window.figure);   // the box is gone
    EXPECT_FALSE(mouse.Dragging());
}

TEST_F(MouseOnGraph, ADragInOneDirectionOnlyDoesNotZoom) {
    LoadOne();
    const auto before = CurrentGraph().AxisRange;
    Drag(100, 50, 300, 50);  // purely horizontal
    Drag(100, 50, 100, 250);  // purely vertical
    EXPECT_EQ(CurrentGraph().AxisRange, before);
    Drag(100, 50, 101, 51);  // one pixel each way: a tiny box
    EXPECT_DOUBLE_EQ(Min(1), 10);
    EXPECT_DOUBLE_EQ(Max(1), 10.1);
}

TEST_F(MouseOnGraph, TheZoomStoresOnlyTheAxesShown) {
    LoadOne();
    GraphSetup& g = CurrentGraph();
    g.XQuantity = kQuantityTime;  // time keeps its range in entry 5
    SetRange(5, 0, 60);
    SetRange(2, 0, 50);  // strength on the hidden second axis
    g.YQuantity[1] = kQuantityStrength;
    Drag(0, 0, 500, 250);
    EXPECT_DOUBLE_EQ(Min(5), 0);
    EXPECT_DOUBLE_EQ(Max(5), 30);
    EXPECT_DOUBLE_EQ(Max(2), 50);
    EXPECT_DOUBLE_EQ(Min(1), 0);  // displacement is not on an axis
    EXPECT_DOUBLE_EQ(Max(1), 100);

    // Both Y axes on load: the second maps through the range the first has
    // just stored, and its pair is the one kept.
    g.YAxisShown[1] = -1;
    g.YQuantity[1] = kQuantityLoad;
    SetRange(0, 0, 100);
    Drag(0, 0, 500, 250);
    EXPECT_DOUBLE_EQ(Min(0), 75);  // 50 .. 100 first, then the same box of that
    EXPECT_DOUBLE_EQ(Max(0), 100);
}

TEST_F(MouseOnGraph, PressesThatStartNothing) {
    // No sample: no drag, and the release does nothing.
    Drag(100, 50, 300, 250);
    EXPECT_DOUBLE_EQ(Max(1), 100);
    // The right button opens the graph setup, with or without samples, and
    // hides the cross lines.
    window.cross = std::make_pair(1.0, 1.0);
    mouse.Press(kRightButton, 10, 10);
    EXPECT_EQ(window.log, (std::vector<std::string>{"hide lines", "graph setup"}));
    EXPECT_FALSE(mouse.Dragging());
    // During a test no press counts, but the cross-hair still follows.
    LoadOne();
    window.log.clear();
    window.testRunning = true;
    mouse.Press(kRightButton, 10, 10);
    Drag(100, 50, 300, 250);
    EXPECT_TRUE(window.log.empty());
    EXPECT_DOUBLE_EQ(Max(1), 100);
    mouse.Move(20, 30);
    ASSERT_TRUE(window.cross);
    EXPECT_EQ(window.cross->first, 20);
}

TEST_F(MouseOnGraph, TheCrossHairShowsTheValuesUnderThePointerOnlyWhenOn) {
    tSettings().Language = 1;
    tSettings().Units.Load = 1;
    mouse.Move(500, 250);
    ASSERT_TRUE(window.readout);
    EXPECT_EQ(window.readout->captions[0], "50.00 mm");
    EXPECT_EQ(window.readout->captions[1], "50.0 kgf");
    EXPECT_EQ(window.readout->captions[2], "50.00 mm");  // the hidden second axis (displacement)
    EXPECT_FALSE(window.readout->secondShown);           // has its caption, but stays hidden
    EXPECT_EQ(window.readout->left, 512);

    tSettings().View.CrossHair = 0;
    window.cross.reset();
    window.readout.reset();
    mouse.Move(100, 100);
    EXPECT_FALSE(window.cross);
    EXPECT_FALSE(window.readout);
    mouse.Leave();  // leaving the graph hides them whatever the setting
    EXPECT_EQ(window.log.back(), "hide lines");
}

class ManualSelection : public MouseOnGraph {
protected:
    void SetUp() override {
        MouseOnGraph::SetUp();
        graph.manualYield = &yield;
        path = (dir.path() / "one.dat").string();
        DataInfoRecord info;
        info.LoadUnit = 1;
        ASSERT_TRUE(WriteDataFile(path, info, ResultRecord{}, std::vector<CurvePoint>(3)));
        LoadOne(path);
        LoadedSamples()[0].Format = kFormatBinary;
        aSampleInfo(0).LoadUnit = 1;
        tSettings().Units.Load = 1;
        before = *ReadWholeFile(path);
        mouse.SetReYield(true);
    }
    ResultRecord FileResult() {
        DataInfoRecord info;
        ResultRecord r;
        std::vector<CurvePoint> pts;
        EXPECT_TRUE(DecodeDataFile(*ReadWholeFile(path), info, r, pts));
        return r;
    }
    FakeYield yield;
    std::string path;
    Bytes before;
};

TEST_F(ManualSelection, ADragChoosesTheElasticRangeAndWritesItBack) {
    Drag(100, 50, 300, 250);
    EXPECT_EQ(window.figure, std::nullopt);
    ASSERT_EQ(yield.calls, (std::vector<std::string>{"range " + path + " 0"}));
    EXPECT_EQ(yield.modeSeen, kYieldElasticKept);
    EXPECT_DOUBLE_EQ(yield.range[0], 10);
    EXPECT_DOUBLE_EQ(yield.range[1], 50);
    EXPECT_DOUBLE_EQ(yield.range[2], 30);
    EXPECT_DOUBLE_EQ(yield.range[3], 90);
    EXPECT_EQ(FileResult().YieldMode, kYieldElasticKept);
    EXPECT_EQ(FileResult().YieldIndex, 7);
    EXPECT_EQ(window.log, (std::vector<std::string>{"untick", "recalc"}));
    EXPECT_FALSE(mouse.ReYield());  // one use
    EXPECT_DOUBLE_EQ(Max(1), 100);  // no zoom
}

TEST_F(ManualSelection, AClickSetsTheYieldPointAtTheRelease) {
    mouse.Press(kLeftButton, 100, 50);
    mouse.Move(300, 50);  // horizontal only: a click
    mouse.Release(kLeftButton, 200, 100);
    ASSERT_EQ(yield.calls, (std::vector<std::string>{"point " + path + " 0"}));
    EXPECT_DOUBLE_EQ(yield.point[0], 20);
    EXPECT_DOUBLE_EQ(yield.point[1], 80);
    EXPECT_EQ(aSampleResult(0).YieldMode, kYieldSetByHand);
    EXPECT_EQ(FileResult().YieldMode, kYieldSetByHand);
    EXPECT_EQ(FileResult().YieldIndex, 9);
}

TEST_F(ManualSelection, NothingFoundChangesAndWritesNothing) {
    yield.found = false;
    const ResultRecord inMemory = aSampleResult(0);
    Drag(100, 50, 300, 250);
    EXPECT_EQ(aSampleResult(0), inMemory);  // YieldMode back as it was
    EXPECT_EQ(*ReadWholeFile(path), before);
    EXPECT_EQ(window.log, (std::vector<std::string>{"untick"}));
}

TEST_F(ManualSelection, AFileThatCannotBeWrittenIsReportedAndTheChangeStaysOnTheScreen) {
    std::filesystem::remove(path);
    Drag(100, 50, 300, 250);
    EXPECT_EQ(window.log, (std::vector<std::string>{"untick", "not written " + path, "recalc"}));
    EXPECT_EQ(aSampleResult(0).YieldMode, kYieldElasticKept);
    EXPECT_EQ(aSampleResult(0).YieldIndex, 7);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ManualSelection, ATextExportKeepsItsFileAndIsNotReported) {
    LoadedSamples()[0].Format = kFormatText;
    Drag(100, 50, 300, 250);
    EXPECT_EQ(*ReadWholeFile(path), before);
    EXPECT_EQ(window.log, (std::vector<std::string>{"untick", "recalc"}));
    EXPECT_EQ(aSampleResult(0).YieldIndex, 7);
}

TEST_F(ManualSelection, NoRoutinesNoSelection) {
    graph.manualYield = nullptr;
    mouse.SetReYield(true);
    EXPECT_FALSE(mouse.ReYield());
}

}  // namespace
