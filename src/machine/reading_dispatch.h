// The hand-over point of every complete reply frame: the frame is read and
// its values conditioned into the live values and shown on the live value
// labels; then the test run takes the reading. It also keeps the last frame
// of each kind and counts the frames.
#pragma once

#include <cstdint>
#include <string>

namespace qirel {

class LiveLabels;
class TestRun;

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

// Where the live values are shown (the main window's labels); none by default.
void SetLiveLabels(LiveLabels* labels);
// The test run that takes every reading; none by default.
void SetTestRun(TestRun* run);
// The readings stopped: the live labels show that their values are not live
// until the next frame brings new ones.
void ShowReadingsStopped();

// Handles one complete frame: `rs232Buff` its text, `rs232Cnt` its character
// count. Its values go into the live values (Conditioner::Live) and onto the
// live labels, and the test run takes the reading with the stopwatch time
// read before the frame was parsed. When a conditioning step cannot be
// carried out with the stored settings, or the test run's pass fails, the
// handling of the frame ends there; otherwise the reply is marked as
// received, so that the next poll may go out.
void Change232Buff_Main(std::string& rs232Buff, std::int32_t& rs232Cnt);

}  // namespace qirel
