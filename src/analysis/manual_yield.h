// The yield of a loaded sample chosen by hand on the screen graph: a drag
// along the curve chooses its elastic range (yield mode 1: the yield method
// then runs on the chosen line), a click chooses the yield point itself
// (yield mode 2). The graph's mouse calls these through ManualYield
// (graph/graph_mouse.h), sets the yield mode, writes the result record back
// into the sample's file and recomputes everything.
//
// Both look only at the curve before its maximum: the points from 0 on, up to
// the first whose load reaches a limit, in the positions the graph shows
// (its X quantity and the quantity of Y axis 0). A point must lie closer than
// 10000 to count, and the earliest of equally close points wins.
#pragma once

#include <string>

#include "graph/graph_mouse.h"

namespace qirel {

// The points nearest xLeft and xRight in X become the window ends
// ElasticFrom and ElasticTo of loaded-sample `slot` (the limit is the load of
// its maximum point); an end that no point comes near keeps its index. The
// elastic line is drawn through the window, the yield mode becomes 1 and the
// yield is detected on that line with the settings' offset. False, with
// nothing changed, when the sample has no points, its maximum index names no
// point, or no point qualifies for either end. `file`, yStart and yEnd are
// not used.
bool SelectElasticRangeByHand(const std::string& file, int slot, double xLeft, double yStart, double xRight,
                              double yEnd);

// The point whose Y is nearest y (the limit is the record's maximum load, in
// the peel test the peel average) becomes the yield point of loaded-sample
// `slot`: the yield slot of its results takes that point's values as the
// curve shows them and YieldIndex its index. False, with nothing changed,
// when no point qualifies. `file` and x are not used.
bool SetYieldPointByHand(const std::string& file, int slot, double x, double y);

// The two routines as the graph's mouse calls them.
class HandYieldSelection : public ManualYield {
public:
    bool SelectElasticRangeByHand(const std::string& file, int slot, double xMin, double yMin, double xMax,
                                  double yMax) override;
    bool SetYieldPointByHand(const std::string& file, int slot, double x, double y) override;
};

}  // namespace qirel
