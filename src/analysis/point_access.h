// How the analysis reads a curve. Every algorithm of the analysis takes its
// points through a small access type, so that the same code runs on a loaded
// sample (SamplePoints) and on points held in memory (PointSpan: tests,
// benchmarks, tools). Both resolve where the points lie once, when they are
// made, and read each point inline. An algorithm takes a local copy of the
// access before it scans: the results it writes as it goes cannot then
// change where the points lie, so nothing about them is looked up again per
// point.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>

#include "core/loaded_samples.h"
#include "core/result_record.h"

namespace qirel {

// Count(): the points the analysis scans, indexes 0 .. Count() - 1.
// Contains(i): whether index i names a recorded point (the points after
//   Count(), left out at the end of a stored curve, are recorded too).
// At(i): the point at index i; five zeros for an index outside the curve.
template <class P>
concept PointAccess = requires(const P& p, std::int32_t i) {
    { p.Count() } -> std::convertible_to<std::int32_t>;
    { p.Contains(i) } -> std::convertible_to<bool>;
    { p.At(i) } -> std::convertible_to<CurvePoint>;
};

// Points in memory. The first `usable` of them are scanned; all of them can
// be read.
class PointSpan {
public:
    explicit PointSpan(std::span<const CurvePoint> points)
        : points_(points), usable_(static_cast<std::int32_t>(points.size())) {}
    PointSpan(std::span<const CurvePoint> points, std::int32_t usable)
        : points_(points), usable_(usable < 0 ? 0 : usable) {
        if (usable_ > static_cast<std::int32_t>(points_.size())) {
            usable_ = static_cast<std::int32_t>(points_.size());
        }
    }

    std::int32_t Count() const { return usable_; }
    bool Contains(std::int32_t i) const {
        return i >= 0 && static_cast<std::size_t>(i) < points_.size();
    }
    CurvePoint At(std::int32_t i) const { return Contains(i) ? points_[i] : CurvePoint{}; }
    // Calls f(i, At(i)) for i = from .. to - 1 in order, while f returns true.
    template <class F>
    void Scan(std::int32_t from, std::int32_t to, F&& f) const {
        const auto size = static_cast<std::int32_t>(points_.size());
        std::int32_t i = from;
        for (; i < to && i < 0; ++i)
            if (!f(i, CurvePoint{})) return;
        for (const std::int32_t end = to < size ? to : size; i < end; ++i)
            if (!f(i, points_[static_cast<std::size_t>(i)])) return;
        for (; i < to; ++i)
            if (!f(i, CurvePoint{})) return;
    }

private:
    std::span<const CurvePoint> points_;
    std::int32_t usable_;
};

// The points of one loaded sample in display units, as SamplePoint gives
// them (relative to the zero point while the zero shift is on), scanned up
// to UsablePointCount with `tailCut` points left out at the end. The sample
// must outlive the access and keep its points meanwhile.
class SamplePoints {
public:
    SamplePoints(const LoadedSample& sample, int tailCut);

    std::int32_t Count() const { return usable_; }
    bool Contains(std::int32_t i) const { return static_cast<std::uint32_t>(i) < static_cast<std::uint32_t>(recorded_); }
    CurvePoint At(std::int32_t i) const {
        if (!Contains(i)) return CurvePoint{};
        // The scans go forward through a curve far larger than the cache:
        // the point a few dozen places ahead is asked for already (a hint;
        // an address beyond the curve is never read).
        const std::uintptr_t here =
            reinterpret_cast<std::uintptr_t>(points_) + sizeof(CurvePoint) * static_cast<std::uintptr_t>(i & mask_);
        __builtin_prefetch(reinterpret_cast<const void*>(here + kPrefetchAhead));
        CurvePoint p = points_[i & mask_];
        if (shifted_) p.Subtract(zero_);
        return p;
    }
    // Calls f(i, At(i)) for i = from .. to - 1 in order, while f returns true:
    // a run through the recorded points reads each straight from the curve.
    template <class F>
    void Scan(std::int32_t from, std::int32_t to, F&& f) const {
        std::int32_t i = from;
        for (; i < to && i < 0; ++i)
            if (!f(i, CurvePoint{})) return;
        const std::int32_t end = to < recorded_ ? to : recorded_;
        if (mask_ == 0) {
            // A zero point outside the curve: every point reads as zeros.
            for (; i < end; ++i)
                if (!f(i, CurvePoint{})) return;
        } else if (shifted_) {
            for (; i < end; ++i) {
                Prefetch(i);
                CurvePoint p = points_[i];
                p.Subtract(zero_);
                if (!f(i, p)) return;
            }
        } else {
            for (; i < end; ++i) {
                Prefetch(i);
                if (!f(i, points_[i])) return;
            }
        }
        for (; i < to; ++i)
            if (!f(i, CurvePoint{})) return;
    }

private:
    // The hint of At: the point a few dozen places ahead of i.
    void Prefetch(std::int32_t i) const {
        const std::uintptr_t here =
            reinterpret_cast<std::uintptr_t>(points_) + sizeof(CurvePoint) * static_cast<std::uintptr_t>(i);
        __builtin_prefetch(reinterpret_cast<const void*>(here + kPrefetchAhead));
    }
    static constexpr std::int32_t kPrefetchPoints = 64;
    static constexpr std::uintptr_t kPrefetchAhead = sizeof(CurvePoint) * kPrefetchPoints;  // bytes
    // Every index reads points_[i & mask_]: the curve itself, or (a zero point
    // outside the curve) one point of five zeros.
    const CurvePoint* points_ = nullptr;
    std::int32_t mask_ = -1;
    std::int32_t usable_ = 0;
    std::int32_t recorded_ = 0;
    bool shifted_ = false;  // points are read relative to zero_
    CurvePoint zero_;
};

static_assert(PointAccess<PointSpan>);
static_assert(PointAccess<SamplePoints>);

}  // namespace qirel
