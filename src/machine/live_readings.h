// The live readings and their recording: the serial link's state, the
// conditioning of every reply frame into the live values, the hand-over of
// each frame to the live value labels and the test run, and the recording
// buffer with its file. The program makes one (mainwindow/ui/program_parts)
// and passes it to what reads, shows or records the readings; a test makes
// its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/recording.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"
#include "machine/frame_assembler.h"
#include "machine/reading_dispatch.h"

namespace qirel {

class LiveReadings {
public:
    // Conditioned with the records in use when it is made (tSettings(),
    // tMachineSetup(), tRangeOutput(), aLinearisation()), or with `sources`.
    LiveReadings();
    explicit LiveReadings(ConditionSources sources, LinkServices services = ProgramLinkServices());
    LiveReadings(const LiveReadings&) = delete;
    LiveReadings& operator=(const LiveReadings&) = delete;

    // The latest readings (aCurValue), their times and the recording buffer.
    Recording recording;
    // The latest readings before the A/D correction, sign and offset.
    std::array<double, 3> aRawValue{};
    // The latest readings as aCurValue holds them but without the moving
    // average: what the limits check.
    std::array<double, 3> aUnfilteredValue{};
    // The previous reading of each channel, kept by the test run; the tares clear it.
    std::array<double, 3> aPrevValue{};
    // The chain every reading runs through (into aRawValue, aCurValue and
    // aUnfilteredValue).
    Conditioner conditioner;
    // The command queue, the reply collection and the poll.
    CommLink link;
    // The receive side's counts, and the frames handed over.
    FrameStats tFrameStats;
    FrameHandover tFrameHandover;
    // Set once the fall-from-maximum test is armed; cleared by the test start.
    bool bBreakArmed = false;
    // The text of the last frame handed over.
    std::string lastFrame;
    // The readings come conditioned from the machine's thread (TakeConditioned),
    // which also says when an armed test's recording starts: the test run
    // follows it (`recordStartMark`, set for the reading being taken).
    bool followsMachine = false;
    bool recordStartMark = false;

    // Where the live values are shown (the main window's labels); none at first.
    void SetLiveLabels(LiveLabels* labels) { labels_ = labels; }
    bool HasLiveLabels() const { return labels_ != nullptr; }
    // Called at the end of each frame's handling: `taken` when its reading
    // went into the live values and to the test run (none: nothing).
    std::function<void(bool taken)> FrameHandled;
    // The test run that takes every reading; none at first.
    void SetTestRun(ReadingTaker* run) { run_ = run; }
    // The readings stopped: the live labels show that their values are not
    // live until the next frame brings new ones.
    void ShowReadingsStopped();

    // Handles one complete frame: `rs232Buff` its text, `rs232Cnt` its
    // character count. Its values go into the live values (the conditioner)
    // and onto the live labels, and the test run takes the reading with the
    // stopwatch time read before the frame was parsed. When a conditioning
    // step cannot be carried out with the stored settings, or the test run's
    // pass fails, the handling of the frame ends there; otherwise the reply is
    // marked as received, so that the next poll may go out.
    void Change232Buff_Main(std::string& rs232Buff, std::int32_t& rs232Cnt);

    // One reading conditioned elsewhere (the machine's thread): the frame's
    // counts, the live values and the captions of the labels `shown` are
    // taken as they come, and the test run takes the reading at `t`, with
    // `recordStart` as its mark; a frame whose handling ended there
    // (`taken` false) gives its counts and captions only.
    void TakeConditioned(double t, const std::string& frame, const std::array<double, 3>& raw,
                         const std::array<double, 3>& cur, const std::array<double, 3>& unfiltered,
                         const std::array<std::string, 3>& captions, const std::array<bool, 3>& shown,
                         bool recordStart, bool taken = true);

    // The bytes the port delivered, assembled into frames that are handed
    // over here (see AssembleFrames).
    void Receive(std::span<const std::uint8_t> bytes, std::int16_t commType);

private:
    // The frame's counts and texts (tFrameHandover, lastFrame).
    void CountFrame(const std::string& frame);

    LiveLabels* labels_ = nullptr;
    ReadingTaker* run_ = nullptr;
};

}  // namespace qirel
