// The hand-over point of every complete reply frame. For now it keeps the
// last frame of each kind and counts the frames; the reading itself (parsing,
// conditioning, the test run) is handled here later.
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
extern FrameHandover tFrameHandover;

// Handles one complete frame: `rs232Buff` its text, `rs232Cnt` its character
// count. Marks the reply as received so that the next poll may go out.
void Change232Buff_Main(std::string& rs232Buff, std::int32_t& rs232Cnt);

}  // namespace qirel
