/*
 * Throttles progress display by elapsed time: At counts positions and reads the clock only once
 * every stride calls, Check shows a percentage only once the interval has passed, and ShowNow and
 * Restart reset the timing. ProgressPercent turns a position into 0..100.
 */
#include "tools/progress.h"

#include <algorithm>

#include "core/numfmt.h"

namespace qirel {

ProgressThrottle::ProgressThrottle(Show show, std::chrono::milliseconds interval, Clock clock, std::int64_t stride)
    : show_(std::move(show)), interval_(interval), clock_(std::move(clock)), stride_(std::max<std::int64_t>(stride, 1)) {
    last_ = clock_();
}

void ProgressThrottle::Restart() {
    sinceCheck_ = 0;
    last_ = clock_();
}

void ProgressThrottle::ShowNow(int percent) {
    if (show_) show_(std::clamp(percent, 0, 100));
    last_ = clock_();
}

void ProgressThrottle::Check(std::int64_t done, std::int64_t total) {
    const auto now = clock_();
    // A call inside the interval shows nothing and leaves last_ alone, so the interval counts from
    // the last showing.
    if (now - last_ < interval_) return;
    last_ = now;
    if (show_) show_(ProgressPercent(done, total));
}

int ProgressPercent(std::int64_t done, std::int64_t total) {
    if (total <= 0) return 0;
    // For example, 1 of 3 gives 33.33, which rounds to 33; a position beyond the total is clamped
    // to 100.
    const std::int64_t p = RoundHalfEven(100.0 * static_cast<double>(done) / static_cast<double>(total));
    return static_cast<int>(std::clamp<std::int64_t>(p, 0, 100));
}

}  // namespace qirel
