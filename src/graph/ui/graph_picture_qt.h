// The off-screen picture `picSave` (drawing surface 3) and the graph picture
// written from it.
#pragma once

#include <string>

#include "graph/stored_curves.h"
#include "graph/ui/painter_surface.h"

namespace qirel {

// The hidden picture: 660 × 480 pixels in page units (2400 × 3300).
ImagePageSurface& PictureSurface();

// Selects surface 3, sets the picture up as a page, frames the graph in it
// (350, 350, 2050, 2950), draws every loaded curve and writes the picture as
// a bitmap at `path`; an existing file of that name is replaced only once the
// new one is complete. False when it could not be written.
bool SaveGraphPicture(const std::string& path);

}  // namespace qirel
