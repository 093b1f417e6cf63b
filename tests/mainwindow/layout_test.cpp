/*
 * Checks the twip geometry ComputeLayout gives the main window's controls for a window size and
 * maximised flag. It checks worked sizes, the minimum size, a maximised tiny screen and the fixed
 * parts across many sizes, and then the twip-pixel conversion.
 */
#include <gtest/gtest.h>

#include "mainwindow/layout.h"

using namespace qirel;

TEST(ComputeLayout, WorkedExampleAtStartUpSize) {
    const MainLayout l = ComputeLayout(18000, 13500, false);
    // At 18000 by 13500 the main frame starts at 120,720 and leaves 225 twips on the right and
    // 1245 below.
    EXPECT_EQ(l.fraMain, (TwipRect{120, 720, 17655, 11535}));
    EXPECT_EQ(l.fraAutoSave.left, 10560);
    EXPECT_EQ(l.fraTest.left, 13800);
    EXPECT_EQ(l.fraStartLoad.left, 13800);
    EXPECT_EQ(l.fraManual0.left, 10560);
    EXPECT_EQ(l.sstInfo.left, 10560);
    EXPECT_EQ(l.fraMonit.left, 12000);
    EXPECT_EQ(l.fraMonit.top, 9600);
    // The graph stretches with the window: its width is W - 9240 and its height H - 1965 - 480 -
    // 3975. So 18000 gives 8760 and 13500 gives 7080.
    EXPECT_EQ(l.graMain, (TwipRect{840, 480, 8760, 7080}));
    EXPECT_EQ(l.lblXunit.left, 4785);
    EXPECT_EQ(l.lblXunit.top, 7860);
    EXPECT_EQ(l.lblYunit1.left, 8820);
    EXPECT_EQ(l.sstResult.top, 8400);
    EXPECT_EQ(l.sstResult.width, 9720);
    EXPECT_EQ(l.grdResult.width, 9480);
    EXPECT_EQ(l.txtStatusBox.width, 9480);
    EXPECT_EQ(l.fraAverage.width, 6345);
    EXPECT_EQ(l.fraReMath.width, 6345);
    EXPECT_EQ(l.cmdSaveResult.top, 11040);
    EXPECT_EQ(l.cmdQ.top, 10545);
    EXPECT_EQ(l.cmdQ.left, 9960);
    EXPECT_EQ(l.cmdSaveResult.left, 9960);
    // The buttons are 375 wide. Each left is 495 less than the one before (a gap of 120), and the
    // last drops by 615 (a gap of 240).
    const int lefts[kRowButtonCount] = {9465, 8970, 8475, 7980, 7485, 6990, 6495, 5880};
    for (int i = 0; i < kRowButtonCount; ++i) {
        EXPECT_EQ(l.row[i].left, lefts[i]) << i;
        EXPECT_EQ(l.row[i].top, 8025) << i;
    }
}

TEST(ComputeLayout, MinimumSizeAndSnapping) {
    const MainLayout min = ComputeLayout(10000, 7000, false);
    // At the minimum of 10000 by 7000 the same formulas give 760 and 580. The result panel's top,
    // H - 5100, gives 1900.
    EXPECT_EQ(min.graMain.width, 760);
    EXPECT_EQ(min.graMain.height, 580);
    EXPECT_EQ(min.sstResult.top, 1900);
    // A normal window below the minimum is laid out at the minimum, in the
    // dimension that was too small only.
    const MainLayout narrow = ComputeLayout(6000, 9000, false);
    EXPECT_EQ(narrow.windowWidth, 10000);
    EXPECT_EQ(narrow.windowHeight, 9000);
    EXPECT_EQ(narrow.graMain.width, 760);
    EXPECT_EQ(narrow.graMain.height, 9000 - 1965 - 480 - 3975);
}

TEST(ComputeLayout, MaximisedTinyScreenHoldsSizesAtZero) {
    // Maximised, the window is not raised to the minimum. The graph formulas go negative and are
    // held at 0, and the result panel, always 960 wider than the graph, is 960.
    const MainLayout l = ComputeLayout(8000, 5000, true);
    EXPECT_EQ(l.windowWidth, 8000);
    EXPECT_EQ(l.graMain.width, 0);
    EXPECT_EQ(l.graMain.height, 0);
    EXPECT_EQ(l.sstResult.width, 960);
    EXPECT_GE(l.fraAverage.width, 0);
}

TEST(ComputeLayout, FixedPartsKeepTheirSizesAndTheRowStaysOnTheRightEdge) {
    // The sizes cover the minimum, the start-up size and uneven values on either side.
    for (int w : {10000, 14321, 18000, 25607}) {
        for (int h : {7000, 13500, 16011}) {
            const MainLayout l = ComputeLayout(w, h, false);
            EXPECT_EQ(l.fraAutoSave.width, 6975);
            EXPECT_EQ(l.sstInfo.height, 4935);
            EXPECT_EQ(l.fraMonit.width, 5535);
            EXPECT_EQ(l.sstResult.height, 3015);
            // Right column flush right with a margin of 120.
            EXPECT_EQ(l.fraAutoSave.left + l.fraAutoSave.width, l.fraMain.width - 120);
            EXPECT_EQ(l.fraMonit.top + l.fraMonit.height, l.fraMain.height - 120);
            // The row: right edge on the result panel's, gaps 120, then 240.
            EXPECT_EQ(l.row[kRowClear].left + 375, l.sstResult.left + l.sstResult.width);
            for (int i = 1; i < kRowButtonCount; ++i) {
                const int gap = l.row[i - 1].left - (l.row[i].left + 375);
                EXPECT_EQ(gap, i == kRowGraphTry ? 240 : 120) << w << "x" << h << " " << i;
            }
        }
    }
}

TEST(TwipsToPixels, FifteenTwipsPerPixel) {
    // Rounds to the nearest pixel at 15 twips each: 7/15 goes to 0, 8/15 to 1 and -8/15 to -1,
    // symmetric about zero. 667 pixels back to twips is 667 * 15.
    EXPECT_EQ(TwipsToPixels(18000), 1200);
    EXPECT_EQ(TwipsToPixels(13500), 900);
    EXPECT_EQ(TwipsToPixels(7), 0);
    EXPECT_EQ(TwipsToPixels(8), 1);
    EXPECT_EQ(TwipsToPixels(-8), -1);
    EXPECT_EQ(PixelsToTwips(667), 10005);
}
