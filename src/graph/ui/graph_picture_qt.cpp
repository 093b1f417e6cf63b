/*
 * Draws the graph of the stored curves onto the off-screen picture at a fixed pixel size and page
 * scale, framed with its labels and legend room, then saves it as a BMP.
 */
#include "graph/ui/graph_picture_qt.h"

#include "graph/graph_picture.h"

namespace qirel {

bool SaveGraphPicture(ImagePageSurface& picture, const GraphScreen& screen, const std::string& path) {
    // Resizing replaces the earlier image, so each save starts from a fresh bitmap of this size.
    picture.Resize(QSize(kGraphPictureWidth, kGraphPictureHeight));
    picture.SetScale(0, 0, kPageUnitsWide, kPageUnitsHigh);
    picture.Clear();
    // The plot box lies 200 page units inside the page margin on every side.
    const PlotArea box{static_cast<std::int32_t>(kPageMargin + 200), static_cast<std::int32_t>(kPageMargin + 200),
                       static_cast<std::int32_t>(kPageUnitsWide - kPageMargin - 200),
                       static_cast<std::int32_t>(kPageUnitsHigh - kPageMargin - 200)};
    const DrawTarget whole = screen.Page(&picture, kPictureSurface, box);
    // Narrower where the curves' legend goes beside it.
    const DrawTarget page =
        WithLegendRoom(whole, screen.tickLabels, {0, 0, static_cast<double>(kPageUnitsWide), static_cast<double>(kPageUnitsHigh)}, screen.overlay);
    DrawGraphBox(page, screen.tickLabels);
    DrawAllCurves(page, screen.overlay);

    // SaveBitmap ends the painting first, so every line drawn above is in the saved file.
    return picture.SaveBitmap(QString::fromStdString(path));
}

}  // namespace qirel
