#include "graph/ui/graph_picture_qt.h"

#include "graph/graph_picture.h"

namespace qirel {

ImagePageSurface& PictureSurface() {
    static ImagePageSurface* picture = new ImagePageSurface(QSize(660, 480));
    return *picture;
}

bool SaveGraphPicture(const std::string& path) {
    nSurface = kPictureSurface;
    ImagePageSurface& picture = PictureSurface();
    AttachSurface(kPictureSurface, &picture);
    picture.Resize(QSize(660, 480));
    picture.SetScale(0, 0, kPageUnitsWide, kPageUnitsHigh);
    picture.Clear();
    DrawGraphBox(static_cast<std::int32_t>(kPageMargin + 200), static_cast<std::int32_t>(kPageMargin + 200),
                 static_cast<std::int32_t>(kPageUnitsWide - kPageMargin - 200),
                 static_cast<std::int32_t>(kPageUnitsHigh - kPageMargin - 200));
    DrawAllCurves(kPictureSurface);

    return picture.SaveBitmap(QString::fromStdString(path));
}

}  // namespace qirel
