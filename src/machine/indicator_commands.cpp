/*
 * Builds the indicator's command bytes and hands them to a CommandSink, which either queues them
 * on the link or collects them for tests. The motion order reads the test kind and crosshead
 * direction from CommandSources and sends direction and speed together. The tares zero the
 * conditioner's averaging windows and the caller's previous values before sending their bare
 * command.
 */
#include "machine/indicator_commands.h"

#include <cmath>
#include <limits>

#include "core/numfmt.h"
#include "machine/comm_link.h"
#include "machine/conditioning.h"

namespace qirel {

namespace {

constexpr int kSliderMax = 30;

// Example: letter 'L' with range 2 gives "LC"; a negative range or one above 3 gives an empty
// text.
std::string RangeCommand(char letter, int range) {
    if (range < 0 || range > 3) return {};
    return std::string{letter, static_cast<char>('A' + range)};
}

}  // namespace

std::optional<std::string_view> FramedText(std::string_view command) {
    if (command.size() < 2 || command.front() != kCommandStx || command.back() != kCommandEtx) return std::nullopt;
    return command.substr(1, command.size() - 2);
}

bool IsStopOrder(std::string_view command) {
    const auto text = FramedText(command);
    if (!text) return false;
    if (*text == "ST") return true;
    // The zero speed that follows every stop: "SC" and zeros only.
    return text->size() > 2 && text->starts_with("SC") && text->find_first_not_of('0', 2) == std::string_view::npos;
}

// The whole command, framing included, is compared, so a speed command or any bare command counts
// as None.
CrossheadEffect EffectOnCrosshead(std::string_view command) {
    if (command == kCmdUp || command == kCmdDown || command == kCmdReturn) return CrossheadEffect::MayMove;
    if (command == kCmdStop) return CrossheadEffect::Stops;
    return CrossheadEffect::None;
}

void QueueCommandSink::SendOrder(std::string_view Buffer) { link_.SendOrder(Buffer); }

CommandSources ProgramCommandSources() { return {&tSettings(), &tMachineSetup(), &tRangeOutput()}; }

std::string SpeedCommand(std::int64_t count) {
    // Negated as -(count + 1) + 1 in unsigned arithmetic so the most negative count cannot
    // overflow; e.g. -250 gives 250 and then "00250".
    const std::uint64_t magnitude =
        count < 0 ? static_cast<std::uint64_t>(-(count + 1)) + 1 : static_cast<std::uint64_t>(count);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    std::string command;
    command.reserve(digits.size() + 4);
    command.push_back(kCommandStx);
    command += "SC";
    command += digits;
    command.push_back(kCommandEtx);
    return command;
}

std::string LoadRangeCommand(int range) { return RangeCommand('L', range); }
std::string DispRangeCommand(int range) { return RangeCommand('S', range); }

int MotionSliderValue(std::int32_t level, double spanOutput) {
    if (spanOutput == 0.0) return 0;
    // Example: level 500 with span 1000 gives -15; level 2500 gives -75, clamped to -30.
    const double position = -(static_cast<double>(level) / spanOutput) * kSliderMax;
    if (!std::isfinite(position)) return 0;
    const std::int64_t v = RoundHalfEven(position);
    return static_cast<int>(v < -kSliderMax ? -kSliderMax : v > kSliderMax ? kSliderMax : v);
}

bool MotionOrder(std::int16_t ControlMode, std::int32_t level, double speed, const CommandSources& src,
                 CommandSink& sink, MotionSlider* slider) {
    (void)speed;
    // The slider moves before the test kind is checked, so it updates even when the order then
    // fails. A ControlMode outside 0..1 gives span 0 and so slider 0.
    if (slider) {
        const double span = ControlMode >= 0 && ControlMode < 2
                                ? src.ranges->SpeedOut[static_cast<std::size_t>(ControlMode)].SpanOutput
                                : 0.0;
        slider->ShowMotionSlider(MotionSliderValue(level, span));
    }
    const int kind = src.settings->TestKind;
    if (kind < 0 || kind >= kKindPlaces) return false;
    // Taken in 64 bits so the product cannot overflow before the 32-bit check; e.g. level 300 with
    // direction -1 gives u = -300, queuing "SL" then STX "SC00300" ETX.
    const std::int64_t u =
        static_cast<std::int64_t>(level) * src.setup->CrossheadDir[static_cast<std::size_t>(kind)];
    if (u < std::numeric_limits<std::int32_t>::min() || u > std::numeric_limits<std::int32_t>::max()) return false;
    const std::string directionAndSpeed[] = {std::string(u >= 1 ? kCmdUp : u == 0 ? kCmdStop : kCmdDown),
                                             SpeedCommand(u)};
    sink.SendOrders(directionAndSpeed);
    return true;
}

bool StopOrder(const CommandSources& src, CommandSink& sink, MotionSlider* slider) {
    return MotionOrder(kSpeedControl, 0, 0, src, sink, slider);
}

void SetMaxLoad(const CommandSources& src, CommandSink& sink) { sink.SendOrder(LoadRangeCommand(src.ranges->LoadRange)); }

void SetMaxDisp(const CommandSources& src, CommandSink& sink) { sink.SendOrder(DispRangeCommand(src.ranges->DispRange)); }

// Zeroing the window means the next load averages start from zero rather than the pre-tare
// readings.
void LoadTare(Conditioner& conditioner, std::array<double, 3>& prev, CommandSink& sink) {
    prev[kChannelLoad] = 0.0;
    conditioner.ClearWindow(kChannelLoad);
    sink.SendOrder(kCmdLoadTare);
}

void DispTare(Conditioner& conditioner, std::array<double, 3>& prev, CommandSink& sink) {
    prev[kChannelDisp] = 0.0;
    prev[kChannelExt] = 0.0;
    conditioner.ClearWindow(kChannelDisp);
    conditioner.ClearWindow(kChannelExt);
    sink.SendOrder(kCmdDispTare);
}

// Nothing is sent: this tare exists only in the conditioner and the previous values.
void ExtTare(Conditioner& conditioner, std::array<double, 3>& prev) {
    prev[kChannelExt] = 0.0;
    conditioner.ClearWindow(kChannelExt);
}

void IndicatorReturn(CommandSink& sink) { sink.SendOrder(kCmdReturn); }

}  // namespace qirel
