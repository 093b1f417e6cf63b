// The off-screen picture `picSave` (drawing surface 3) and the graph picture
// written from it.
#pragma once

#include <string>

#include "graph/graph_screen.h"
#include "graph/stored_curves.h"
#include "graph/ui/painter_surface.h"

namespace qirel {

// The size of the hidden picture: 660 × 480 pixels in page units (2400 × 3300).
inline constexpr int kGraphPictureWidth = 660;
inline constexpr int kGraphPictureHeight = 480;

// Sets `picture` up as a page, frames the graph in it (350, 350, 2050, 2950)
// with the labels of `screen`, draws every loaded curve with its overlay and
// writes the picture as a bitmap at `path`; an existing file of that name is
// replaced only once the new one is complete. False when it could not be
// written.
bool SaveGraphPicture(ImagePageSurface& picture, const GraphScreen& screen, const std::string& path);

}  // namespace qirel
