// Every command the program gives the indicator besides the two polls, as the
// exact bytes that go on the line, and the routines that queue them: the
// motion order (direction, then speed count), the load and displacement range,
// the tares and the indicator's own return.
//
// Two forms, neither with a terminator, checksum or address:
//   framed  STX, the letters and digits, ETX: "SH" up, "SL" down, "ST" stop,
//           "SC" + the speed count in at least five digits, "SU" return;
//   bare    two letters: "LA".."LD" load range, "SA".."SD" displacement
//           range, "LZ" load tare, "SZ" displacement tare.
// The bare range command "SC" and the framed speed command share their
// letters; the framing and the digits tell them apart.
//
// Nothing here waits for an answer: each command goes into the one queue
// (SendOrder) and leaves with a later tick of the poll timer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calibration_records.h"
#include "core/settings_record.h"

namespace qirel {

class Conditioner;

inline constexpr char kCommandStx = '\x02';
inline constexpr char kCommandEtx = '\x03';

inline constexpr std::string_view kCmdUp = "\x02SH\x03";
inline constexpr std::string_view kCmdDown = "\x02SL\x03";
inline constexpr std::string_view kCmdStop = "\x02ST\x03";
inline constexpr std::string_view kCmdReturn = "\x02SU\x03";
inline constexpr std::string_view kCmdLoadTare = "LZ";
inline constexpr std::string_view kCmdDispTare = "SZ";

// The letters and digits of a framed command (what lies between STX and
// ETX); none for a bare command or anything that is not a whole frame.
std::optional<std::string_view> FramedText(std::string_view command);

// A stop order ("ST"), or the zero speed that goes with it ("SC" and zeros
// only): these survive a full queue.
bool IsStopOrder(std::string_view command);

// What a command the indicator took says of the crosshead: a motion order
// ("SH", "SL") or the return ("SU") may leave it moving, the stop ("ST")
// stops it, and every other command leaves it as it was.
enum class CrossheadEffect { None, MayMove, Stops };
CrossheadEffect EffectOnCrosshead(std::string_view command);

// Where commands go: the program's command queue (SendOrder), or a test's list.
class CommandSink {
public:
    virtual ~CommandSink() = default;
    virtual void SendOrder(std::string_view Buffer) = 0;
    // Orders that go out back to back, nothing sent between them (a direction
    // and its speed): a sink that hands orders to another thread hands these
    // over as one.
    virtual void SendOrders(std::span<const std::string> orders) {
        for (const std::string& o : orders) SendOrder(o);
    }
};

// Commands kept in a list, in order, instead of queued.
class CollectedCommands final : public CommandSink {
public:
    std::vector<std::string> commands;
    void SendOrder(std::string_view Buffer) override { commands.emplace_back(Buffer); }
};

class CommLink;

// The command queue of a link.
class QueueCommandSink final : public CommandSink {
public:
    explicit QueueCommandSink(CommLink& link) : link_(link) {}
    void SendOrder(std::string_view Buffer) override;

private:
    CommLink& link_;
};

// The speed command of a count: STX "SC", |count| in at least five digits
// (zeros on the left, no sign; more digits when it has more), ETX.
std::string SpeedCommand(std::int64_t count);

// "LA".."LD" for a load range 0..3, "SA".."SD" for a displacement range;
// an empty text for any other range (only a damaged calibration file holds one).
std::string LoadRangeCommand(int range);
std::string DispRangeCommand(int range);

// The position of the motion slider (-30..30) for a level: the nearest whole
// number, halves to even, to -(level / span output) × 30. A span output of
// 0 (or any calibration that gives no finite position) shows the slider at 0.
int MotionSliderValue(std::int32_t level, double spanOutput);

// What the motion order shows besides the commands.
class MotionSlider {
public:
    virtual ~MotionSlider() = default;
    // `sliMControl(0)`: -30 (full speed in the test's direction) .. 30.
    virtual void ShowMotionSlider(int value) = 0;
};

// The records a motion order and the range commands read.
struct CommandSources {
    const SettingsRecord* settings;       // TestKind
    const MachineSetupRecord* setup;      // CrossheadDir, FilterLen
    const RangeOutputRecord* ranges;      // SpeedOut, LoadRange, DispRange
};
// tSettings(), tMachineSetup() and tRangeOutput().
CommandSources ProgramCommandSources();

// The motion order: moves the slider by the level and the span output of the
// calibration `ControlMode`; then u = level × the crosshead direction of the
// current test kind, and queues "SH" (u ≥ 1), "ST" (u = 0) or "SL" (u < 0),
// followed at once by the speed command of |u|. `speed` (the set speed in
// mm/min the level was computed from) takes no part in the commands. False,
// and nothing queued, when the test kind lies outside 0..9 or u does not fit
// in 32 bits.
bool MotionOrder(std::int16_t ControlMode, std::int32_t level, double speed, const CommandSources& src,
                 CommandSink& sink, MotionSlider* slider);

// The stop: the motion order of level 0, "ST" and the speed count 0, whatever
// the speed calibration gives for the speed 0. The Stop button, a jog's
// release, a limit trip, a target, the step programme and a lost or silent
// indicator all stop the crosshead with it.
bool StopOrder(const CommandSources& src, CommandSink& sink, MotionSlider* slider);

// Queue the range command of tRangeOutput().LoadRange / DispRange (the empty
// text for a range outside 0..3).
void SetMaxLoad(const CommandSources& src, CommandSink& sink);
void SetMaxDisp(const CommandSources& src, CommandSink& sink);

// The tares. Load: clears the previous load and places 0..FilterLen(0) - 1 of
// the load window, then queues "LZ". Displacement: clears the previous
// displacement and extension and both their windows, then queues "SZ".
// Extension: clears the previous extension and its window; sends nothing.
void LoadTare(Conditioner& conditioner, std::array<double, 3>& prev, CommandSink& sink);
void DispTare(Conditioner& conditioner, std::array<double, 3>& prev, CommandSink& sink);
void ExtTare(Conditioner& conditioner, std::array<double, 3>& prev);

// The indicator's own return: queues STX "SU" ETX.
void IndicatorReturn(CommandSink& sink);

}  // namespace qirel
