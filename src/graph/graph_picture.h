// The graph picture: a bitmap of the graph with the loaded curves, written
// beside a data file (by the picture button, and after each saved test when
// the print settings ask for it), and the frame it is drawn in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/prompts.h"
#include "graph/tick_labels.h"
#include "graph/drawing.h"

namespace qirel {

// The picture's name beside a data file: the file's extension, whatever its
// length, becomes ".bmp" ("C:/Data/a.dat" → "C:/Data/a.bmp"); a name without
// one gets ".bmp" added.
std::string GraphPicturePath(const std::string& dataFile);

// What writing a picture takes of the window.
class GraphPictureHost {
public:
    virtual ~GraphPictureHost() = default;
    // Draws the graph alone on the off-screen picture and writes its bitmap
    // at `path`, replacing a file of that name only once the new one is
    // complete; false when it could not be written.
    virtual bool SaveGraphPicture(const std::string& path) = 0;
    // The message panel of the status bar.
    virtual void ShowStatusMessage(const std::string& text) = 0;
};

// Writes the picture at `path`. Only a name ending in ".bmp" is ever
// written (and so replaced), and never the data file `dataFile` itself. A
// picture that cannot be written is reported in the status bar and the
// message history; false then, and the program goes on.
bool WriteGraphPicture(const std::string& path, const std::string& dataFile, GraphPictureHost& host);

// The picture button `cmdSavePicture`: asks whether to save the graph; on
// Yes writes the picture beside the first loaded sample's data file, or as
// "Sample.bmp" in the program folder when none is loaded.
void SaveGraphPictureAsked(Prompts& prompts, GraphPictureHost& host, const std::filesystem::path& programFolder);

// After a test's data file (sDataFile()) was written and loaded: the picture
// beside it, without a question, when tSettings().Print.SaveGraphBmp is on.
// False when it was wanted and could not be written (reported).
bool AutoSaveGraphPicture(GraphPictureHost& host);

// The frame of the graph on a page surface, as the report frames its graph:
// the box (the target's plot area, which the curves map into), the tick
// texts and axis titles copied from the screen graph's labels `labels`, the grid
// with its zero lines, and the analysis-section lines; text in 8 points,
// 9 points afterwards for the labels that follow. The texts stay inside
// `area` (the page frame, a cell of the division page; the whole surface
// without one), made no smaller than 6 points to fit (they move instead),
// clear of each other and of the boxes in `keepClear`: the tick texts
// beside and below the box, the X axis title under the tick texts within
// the box's width (the tick texts move up towards the box where the title
// would have less than its height in 6 points), the Y axis titles side by
// side above it. Where the tick texts of neighbouring lines would touch in
// the surface's font, only the lines LabelledLines (graph/ticks.h) picks
// have theirs; a tick text on a box to keep clear of is left out.
void DrawGraphBox(const DrawTarget& page, const TickLabelState& labels);
void DrawGraphBox(const DrawTarget& page, const TickLabelState& labels, const TextBox& area,
                  std::span<const TextBox> keepClear = {});
// The row of the Y axis titles that DrawGraphBox puts above the box of
// `page` (its plot area): its top and bottom, and the right end of the room
// the titles take in it, side by side from the box's left with the room they
// keep from what follows (in the box's 8-point font; the font size is the
// same afterwards). A text above the row, or in it right of that end, leaves
// the titles whole.
struct GraphBoxTitles {
    double top = 0, bottom = 0;
    double right = 0;
};
GraphBoxTitles GraphBoxTitleRow(const DrawTarget& page);

}  // namespace qirel
