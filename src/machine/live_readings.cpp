/*
 * Routes each reply frame into the live values and on to the labels and the test run. Receive
 * hands the port's bytes to AssembleFrames, which calls Change232Buff_Main for each complete
 * frame. That method parses and conditions the frame into aRawValue, recording.aCurValue and
 * aUnfilteredValue, then passes the reading to the test run. TakeConditioned is the path for
 * readings already conditioned on the machine's thread and writes those three arrays directly.
 * Both paths count the frame first, even when its values are then dropped.
 */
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

void LiveReadings::CountFrame(const std::string& frame) {
    FrameHandover& h = tFrameHandover;
    ++h.Count;
    lastFrame = frame;
    // An empty frame is counted in Count but in none of the per-letter counts.
    if (frame.empty()) return;
    switch (frame.front()) {
        case 'L':
            h.LastL = frame;
            ++h.CountL;
            break;
        case 'S':
            h.LastS = frame;
            ++h.CountS;
            break;
        case 'D':
            h.LastD = frame;
            ++h.CountD;
            break;
        default:
            break;
    }
}

void LiveReadings::TakeConditioned(double t, const std::string& frame, const std::array<double, 3>& raw,
                                   const std::array<double, 3>& cur, const std::array<double, 3>& unfiltered,
                                   const std::array<std::string, 3>& captions, const std::array<bool, 3>& shown,
                                   bool recordStart, bool taken) {
    CountFrame(frame);
    if (labels_)
        for (int c = 0; c < 3; ++c)
            if (shown[static_cast<std::size_t>(c)]) labels_->ShowLive(c, captions[static_cast<std::size_t>(c)]);
    // A reading that was not taken leaves the live values and the test run untouched.
    if (!taken) return;
    aRawValue = raw;
    recording.aCurValue = cur;
    aUnfilteredValue = unfiltered;
    recordStartMark = recordStart;
    if (run_) {
        try {
            run_->OnReading(t);
        } catch (...) {
            // A failure in the test run's pass ends the handling of this reading.
        }
    }
    // The mark holds only for the run's pass over this reading; clearing it keeps later readings
    // from carrying a stale record start.
    recordStartMark = false;
}

void LiveReadings::Change232Buff_Main(std::string& rs232Buff, std::int32_t& /*rs232Cnt*/) {
    // The time is read before parsing, and only when a test run is set.
    const double t = run_ && link.services.Stopwatch ? link.services.Stopwatch() : 0.0;
    CountFrame(rs232Buff);
    const std::int16_t commType = link.services.CommType ? link.services.CommType() : std::int16_t{kIndicatorPolled};
    // The destructor reports to FrameHandled on every way out of the method, including the early
    // return when conditioning fails, where taken is still false.
    struct Handled {
        const std::function<void(bool)>& tell;
        bool taken = false;
        ~Handled() {
            if (tell) tell(taken);
        }
    } handled{FrameHandled};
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
            handled.taken = true;
            return;
        }
    }
    handled.taken = true;
    // This is set last, so the next poll waits until the frame has been fully handled.
    link.bReplyReceived = true;
}

void LiveReadings::Receive(std::span<const std::uint8_t> bytes, std::int16_t commType) {
    AssembleFrames(link, tFrameStats, bytes, commType,
                   [this](std::string& text, std::int32_t& count) { Change232Buff_Main(text, count); });
}

}  // namespace qirel
