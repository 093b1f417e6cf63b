// What the hand-over point of the reply frames (LiveReadings::Change232Buff_Main,
// machine/live_readings.h) keeps of them: the last frame of each kind and the
// frame counts.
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

}  // namespace qirel
