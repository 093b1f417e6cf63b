// The preview window's logic: the picture's size by zoom and orientation,
// the panning limits, the proposed picture name and the written format.
#include <gtest/gtest.h>

#include "report/preview.h"

namespace qirel {
namespace {

TEST(Preview, PageSizeByZoomAndOrientation) {
    const struct {
        double zoom;
        bool landscape;
        PixelSize size;
    } cases[] = {
        {1, false, {472, 614}},   {1.5, false, {708, 921}}, {2, false, {944, 1228}},
        {2.5, false, {1180, 1535}}, {1, true, {649, 447}},  {2.5, true, {1622, 1116}},
    };
    for (const auto& c : cases) EXPECT_EQ(PreviewPageSize(c.zoom, c.landscape), c.size) << c.zoom << c.landscape;
    EXPECT_EQ(PreviewPictureSize(1, false, 2), (PixelSize{944, 614}));
    EXPECT_EQ(PreviewPictureSize(2, true, 3), (PixelSize{3 * 1298, 893}));
}

TEST(Preview, PanningKeepsThePictureOverTheView) {
    const struct {
        int position, delta, picture, view, expected;
    } cases[] = {
        {0, -100, 1000, 400, -100},  // pushed up or left
        {-100, 30, 1000, 400, -70},  // and back
        {0, 50, 1000, 400, 0},       // never right of or below the corner
        {-550, -100, 1000, 400, -600},  // the far edge stops at the view's
        {0, -100, 300, 400, 0},      // a picture smaller than the view stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanPosition(c.position, c.delta, c.picture, c.view), c.expected)
            << c.position << " " << c.delta;
}

TEST(Preview, ProposedPictureName) {
    EXPECT_EQ(PreviewPictureName(0, "", "/home/op/.local/share/Qirel"), "/home/op/.local/share/Qirel/Sample.bmp");
    EXPECT_EQ(PreviewPictureName(2, "/lab/Data/T01.dat", "/p"), "/lab/Data/T01.bmp");
    EXPECT_EQ(PreviewPictureName(1, "/lab/Data/T01.csv", "/p"), "/lab/Data/T01.bmp");
    // A name without a three-letter extension loses four characters all the same.
    EXPECT_EQ(PreviewPictureName(1, "/lab/Data/Sample", "/p"), "/lab/Data/Sa.bmp");
    EXPECT_EQ(PreviewPictureName(1, "/lab/a b .dat", "/p"), "/lab/a b.bmp");
}

TEST(Preview, WrittenNameAndFormat) {
    EXPECT_EQ(PictureFileName("/x/report", 1), "/x/report.bmp");
    EXPECT_EQ(PictureFileName("/x/report", 2), "/x/report.png");
    EXPECT_EQ(PictureFileName("/x/report.bmp", 2), "/x/report.bmp");
    EXPECT_EQ(PictureFormatOf("/x/report.PNG"), PictureFormat::Png);
    EXPECT_EQ(PictureFormatOf("/x/report.bmp"), PictureFormat::Bmp);
    EXPECT_EQ(PictureFormatOf("/x/report.pic"), PictureFormat::Bmp);
}

}  // namespace
}  // namespace qirel
