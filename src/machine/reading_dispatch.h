// What the hand-over point of the reply frames (LiveReadings::Change232Buff_Main,
// machine/live_readings.h) keeps of them: the last frame of each kind and the
// frame counts; and what it hands every reading to.
#pragma once

#include <cstdint>
#include <string>

namespace qirel {

struct FrameHandover {
    std::string LastL;  // last frame that began with 'L' (load answer)
    std::string LastS;  // last frame that began with 'S' (displacement or extension answer)
    std::string LastD;  // last streamed frame
    std::int64_t Count = 0;
    std::int64_t CountL = 0;
    std::int64_t CountS = 0;
    std::int64_t CountD = 0;
};

// What takes every reading after it has been conditioned into the live
// values (the test run).
class ReadingTaker {
public:
    virtual ~ReadingTaker() = default;
    // `t` is the stopwatch reading taken before the frame was parsed.
    virtual void OnReading(double t) = 0;
};

}  // namespace qirel
