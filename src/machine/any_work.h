// The one-shot timer `tmrAnyWork` carries two jobs of the test run: the end
// of a test 0.5 s after Stop, and the automatic return 1 s after that end.
#pragma once

#include <cstdint>

namespace qirel {

enum class AnyWorkJob : std::int8_t { None, EndTest, AutoReturn };

// Whether a jog press or release drops the pending job: the automatic return
// is dropped (the operator has taken the crosshead over), the end of a test
// never is (a jog within 0.5 s after Stop must not leave the test unfinished).
constexpr bool JogDropsJob(AnyWorkJob job) { return job == AnyWorkJob::AutoReturn; }

}  // namespace qirel
