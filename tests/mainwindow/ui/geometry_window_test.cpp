// The sizes a test ran with, from the geometry tabs of the window to the
// saved file, its result record and the result grid, against the simulated
// indicator: the single specimen's sizes, or the lot table's current row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

#include "analysis/lot_results.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/settings.h"
#include "mainwindow/ui/frm_main_panel.h"
#include "mainwindow/ui/sim_window.h"

namespace qirel {
namespace {

using test::ReadSample;
using test::SimWindow;
using test::WaitFor;
namespace fs = std::filesystem;

// Types `text` into a box of the panel and leaves it with Enter, as the
// operator commits it.
void TypeAndCommit(QLineEdit* box, const char* text) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
}

struct Sizes {
    double width, thickness, gauge;
};

TEST(GeometryWindow, TheFileItsResultsAndTheGridTakeTheSizesTheTestRanWith) {
    const Sizes single{10, 2, 50};
    const Sizes lotRow{5, 2, 40};
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        SimWindow w({"--noise", "0"}, 0, [] {
            tSettings().LotGeometry = SettingsRecord{}.LotGeometry;  // a fresh folder: the lot table, rows empty
            tSettings().Units.Area = 0;                              // mm²
            tSettings().Units.Stress = 15;                           // N/mm²
            auto& spec = tSettings().Spec[0];
            for (int item = 0; item < kShownItemPlaces; ++item) {
                spec.Show[static_cast<std::size_t>(item)] = 1;
                spec.Order[static_cast<std::size_t>(item)] = static_cast<std::int16_t>(item);
            }
        });
        FrmMain& f = *w.window;
        ASSERT_EQ(tSettings().Units.Load, 3);  // N, as the indicator reports

        // The single specimen's sizes on the Geometry tab, the lot table's
        // first row on the next one, then the mode the operator chooses.
        f.Conditions().ForTests().sstInfo->setCurrentIndex(4);
        f.Conditions().ForTests().optSample[0]->click();
        TypeAndCommit(f.Conditions().ForTests().txtValue[0], "10");
        TypeAndCommit(f.Conditions().ForTests().txtValue[1], "2");
        TypeAndCommit(f.Conditions().ForTests().txtValue[5], "50");
        f.Conditions().ForTests().sstInfo->setCurrentIndex(5);
        f.Conditions().ForTests().optSampleLot[0]->click();
        f.Conditions().ForTests().optDataCur[0]->click();
        TypeAndCommit(f.Conditions().ForTests().txtValLot[0], "5");
        TypeAndCommit(f.Conditions().ForTests().txtValLot[1], "2");
        TypeAndCommit(f.Conditions().ForTests().txtValLot[5], "40");
        f.Conditions().ForTests().optGeometry[static_cast<std::size_t>(mode)]->click();
        ASSERT_EQ(tSettings().LotGeometry.Mode, mode);
        const Sizes ran = mode == 0 ? single : lotRow;

        ASSERT_TRUE(w.Start());
        ASSERT_TRUE(WaitFor([&] { return w.Live().recording.nLiveCount > 30 && w.Live().recording.aCurValue[0] > 500; }, 15000));
        QTest::mouseClick(f.TestColumn().ForTests().cmdTestStop, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return w.Run().TestState() == kTestIdle; }, 15000));

        // The file's test information holds the sizes the test ran with.
        const auto stored = ReadSample(w.Data() / "Noname_001.dat");
        ASSERT_TRUE(stored.has_value());
        const DataInfoRecord& info = stored->info;
        EXPECT_EQ(info.Width, ran.width);
        EXPECT_EQ(info.Thickness, ran.thickness);
        EXPECT_NEAR(info.Area, ran.width * ran.thickness, 1e-6);
        EXPECT_EQ(info.GaugeLength, ran.gauge);

        // Its result record and the grid's row say what those sizes give.
        const ResultRecord& r = stored->result;
        ASSERT_GT(r.Load[kResultMax], 0);
        EXPECT_NEAR(r.Elong[kResultMax], 100 * r.Disp[kResultMax] / ran.gauge, 1e-9);
        ASSERT_EQ(nSampleCount(), 1);
        struct Cell {
            int item;
            double fileValue;
        };
        for (const Cell& c : {Cell{0, info.Width}, Cell{1, info.Thickness}, Cell{4, info.Area}, Cell{5, info.GaugeLength},
                              Cell{12, r.Load[kResultMax]}, Cell{14, r.Strength[kResultMax]},
                              Cell{15, r.Elong[kResultMax]}}) {
            SCOPED_TRACE(c.item);
            EXPECT_EQ(GetResultCellText(f.Lot().grid, c.item + 1, 4), FormatNumber(c.fileValue, GetItemFormat(c.item)));
        }
        // The strength is the load over the area of those sizes (not of the
        // other table's).
        EXPECT_NEAR(r.Strength[kResultMax], r.Load[kResultMax] / (ran.width * ran.thickness), 1e-9);
    }
}

// Sizes whose area a number cannot hold: the thickness is refused as any bad
// number, the test runs with finite sizes, and the file it saved opens again.
TEST(GeometryWindow, OverflowingSizesAreRefusedAndTheSavedSampleOpensAgain) {
    SimWindow w({"--noise", "0"}, 0);
    FrmMain& f = *w.window;
    const auto& p = f.Conditions().ForTests();
    p.sstInfo->setCurrentIndex(4);
    p.optGeometry[0]->click();
    p.optSample[0]->click();
    TypeAndCommit(p.txtValue[0], "1e308");
    TypeAndCommit(p.txtValue[1], "1e308");
    EXPECT_EQ(p.txtValue[1]->text(), "0.00");
    EXPECT_EQ(tDataInfo().Thickness, 0);
    EXPECT_TRUE(std::isfinite(tDataInfo().Area));

    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(WaitFor([&] { return w.Live().recording.nLiveCount > 30 && w.Live().recording.aCurValue[0] > 500; }, 15000));
    QTest::mouseClick(f.TestColumn().ForTests().cmdTestStop, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return w.Run().TestState() == kTestIdle; }, 15000));

    const fs::path saved = w.Data() / "Noname_001.dat";
    const auto stored = ReadSample(saved);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->info.Width, 1e308);
    EXPECT_TRUE(std::isfinite(stored->info.Area));
    f.RunCommand(Command::Clear);
    ASSERT_EQ(nSampleCount(), 0);
    EXPECT_TRUE(w.parts.files->Commands().LoadDataFile(saved.string()));
    EXPECT_EQ(nSampleCount(), 1);
}

}  // namespace
}  // namespace qirel
