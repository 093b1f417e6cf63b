#include "machine/live_readings.h"

#include <utility>

#include "machine/reply_parsers.h"

namespace qirel {

LiveReadings::LiveReadings() : LiveReadings(ProgramConditionSources()) {}

LiveReadings::LiveReadings(ConditionSources sources, LinkServices services)
    : conditioner(sources, {&aRawValue, &recording.aCurValue, &aUnfilteredValue}), link(std::move(services)) {}

void LiveReadings::ShowReadingsStopped() {
    if (labels_) labels_->ShowNotLive();
}

void LiveReadings::Change232Buff_Main(std::string& rs232Buff, std::int32_t& /*rs232Cnt*/) {
    const double t = run_ && link.services.Stopwatch ? link.services.Stopwatch() : 0.0;
    FrameHandover& h = tFrameHandover;
    ++h.Count;
    if (!rs232Buff.empty()) {
        switch (rs232Buff.front()) {
            case 'L':
                h.LastL = rs232Buff;
                ++h.CountL;
                break;
            case 'S':
                h.LastS = rs232Buff;
                ++h.CountS;
                break;
            case 'D':
                h.LastD = rs232Buff;
                ++h.CountD;
                break;
            default:
                break;
        }
    }
    const std::int16_t commType = link.services.CommType ? link.services.CommType() : std::int16_t{kIndicatorPolled};
    if (!conditioner.Take(Change232Buff_T5(rs232Buff, commType), labels_)) return;
    // A return is followed on the stroke as the indicator reads it back
    // (every stroke reading, so that a return cut short knows how far it had left).
    if (!rs232Buff.empty() && (rs232Buff.front() == 'S' || rs232Buff.front() == 'D'))
        link.StrokeReading(aRawValue[1], link.services.Stopwatch ? link.services.Stopwatch() : 0.0);
    if (run_) {
        try {
            run_->OnReading(t);
        } catch (...) {
            // A failure in the test run's pass ends the handling of this frame.
            return;
        }
    }
    link.bReplyReceived = true;
}

void LiveReadings::Receive(std::span<const std::uint8_t> bytes, std::int16_t commType) {
    AssembleFrames(link, tFrameStats, bytes, commType,
                   [this](std::string& text, std::int32_t& count) { Change232Buff_Main(text, count); });
}

}  // namespace qirel
