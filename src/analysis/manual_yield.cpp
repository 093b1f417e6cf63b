#include "analysis/manual_yield.h"

#include <cmath>

#include "analysis/point_access.h"
#include "analysis/yield.h"
#include "analysis/yield_search.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "graph/graph_setup.h"

namespace qirel {

namespace {

// A point must lie closer than this (in X or in Y) to be chosen.
constexpr double kNearest = 10000;

// Calls `visit`(i, x, y) for the points before the first whose load reaches
// `limit`, x and y their position on the graph (Y axis 0).
template <class F>
void ScanBeforeLimit(const SamplePoints& points, double limit, F&& visit) {
    for (std::int32_t i = 0; points.Contains(i); ++i) {
        const CurvePoint p = points.At(i);
        if (p.Load >= limit) break;
        double x = 0, y = 0;
        GetPointXY(0, x, y, p);
        visit(i, x, y);
    }
}

}  // namespace

bool SelectElasticRangeByHand(const std::string&, int slot, double xLeft, double, double xRight, double) {
    LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return false;
    const SamplePoints points(*sample, tSettings().TailCut);
    ResultRecord& r = sample->Result;
    if (!points.Contains(0) || !points.Contains(r.MaxIndex)) return false;

    double bestLeft = kNearest, bestRight = kNearest;
    std::int32_t from = -1, to = -1;
    ScanBeforeLimit(points, points.At(r.MaxIndex).Load, [&](std::int32_t i, double x, double) {
        const double left = std::abs(x - xLeft);
        if (left < bestLeft) {
            bestLeft = left;
            from = i;
        }
        const double right = std::abs(x - xRight);
        if (right < bestRight) {
            bestRight = right;
            to = i;
        }
    });
    if (from < 0 && to < 0) return false;

    if (from >= 0) r.ElasticFrom = from;
    if (to >= 0) r.ElasticTo = to;
    ElasticLineFromWindow(points, r);
    // The line stays as chosen: only the yield method runs on it.
    r.YieldMode = kYieldElasticKept;
    const YieldSettings y = CurrentYieldSettings();
    DetectYield(*sample, y, YieldOffset(*sample, y));
    return true;
}

bool SetYieldPointByHand(const std::string&, int slot, double, double y) {
    LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return false;
    const SamplePoints points(*sample, tSettings().TailCut);
    ResultRecord& r = sample->Result;

    double best = kNearest;
    std::int32_t choice = -1;
    ScanBeforeLimit(points, r.Load[kResultMax], [&](std::int32_t i, double, double py) {
        const double d = std::abs(py - y);
        if (d < best) {
            best = d;
            choice = i;
        }
    });
    if (choice < 0) return false;

    // The yield slot holds the point as the curve shows it (display units),
    // as the yield detection leaves it.
    const CurvePoint p = points.At(choice);
    r.Load[kResultYield] = p.Load;
    r.Disp[kResultYield] = p.Disp;
    r.Strength[kResultYield] = p.Strength;
    r.Elong[kResultYield] = p.Elong;
    r.Time[kResultYield] = p.Time;
    r.YieldIndex = choice;
    return true;
}

bool HandYieldSelection::SelectElasticRangeByHand(const std::string& file, int slot, double xMin, double yMin,
                                                  double xMax, double yMax) {
    return qirel::SelectElasticRangeByHand(file, slot, xMin, yMin, xMax, yMax);
}

bool HandYieldSelection::SetYieldPointByHand(const std::string& file, int slot, double x, double y) {
    return qirel::SetYieldPointByHand(file, slot, x, y);
}

}  // namespace qirel
