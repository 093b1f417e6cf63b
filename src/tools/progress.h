// The progress of a long run on one thread (a conversion, an export), shown
// by time rather than by count: a million rows would otherwise spend their
// time repainting a progress bar.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace qirel {

class ProgressThrottle {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Show = std::function<void(int percent)>;

    // `show` gets the percentage done (0..100), at most once per `interval`.
    // The clock is read once every `stride` positions only, so that a
    // position costs a count and a comparison.
    explicit ProgressThrottle(Show show, std::chrono::milliseconds interval = std::chrono::milliseconds(100),
                              Clock clock = std::chrono::steady_clock::now, std::int64_t stride = 1024);

    // Position `done` of `total`: its percentage is shown when `interval` has
    // passed since the last showing (the first showing counts from the
    // throttle's start, or from Restart).
    void At(std::int64_t done, std::int64_t total) {
        if (++sinceCheck_ < stride_) return;
        sinceCheck_ = 0;
        Check(done, total);
    }
    // Shows a percentage now (the start and the end of a run).
    void ShowNow(int percent);
    // The interval counts again from now.
    void Restart();

private:
    void Check(std::int64_t done, std::int64_t total);

    Show show_;
    std::chrono::steady_clock::duration interval_;
    Clock clock_;
    std::int64_t stride_;
    std::int64_t sinceCheck_ = 0;
    std::chrono::steady_clock::time_point last_;
};

// done / total × 100, rounded, within 0..100 (0 for a total of 0 or less).
int ProgressPercent(std::int64_t done, std::int64_t total);

}  // namespace qirel
