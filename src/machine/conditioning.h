// The conditioning of the indicator's readings into the live values, and the
// text of the live value labels.
//
// Every value a frame carries runs through the chain of its channel:
//   load          unit conversion, moving average, [A/D correction], × load sign
//   displacement  unit conversion, delay line, moving average, [A/D correction],
//                 × displacement sign − displacement offset
//   extension     unit conversion, moving average, [A/D correction],
//                 × extension sign [− displacement offset]
// The bracketed steps belong to polled frames only: a streamed frame gets no
// A/D correction, and its extension no offset. `aRawValue` keeps each value
// before the correction, sign and offset; `aCurValue` after them. The signs
// are those of the current test kind. Each value also runs through its chain
// without the moving average, into `aUnfilteredValue`: the limits check every
// reading as it came, not the average catching up with it.
//
// Everything is read afresh at every reading (units, delay and window
// lengths, filter switches, tables, signs, offset, decimals), so a change of
// a setting takes effect with the next frame. A step that cannot be carried
// out with the stored settings (a delay length outside 1..51, an averaging
// window outside 1..100 while its filter is on, a test kind outside 0..9 where
// a sign or the decimals of a test kind are needed) ends the handling of the
// frame at that step: what was stored before stays, nothing after is stored
// or shown.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/calibration_records.h"
#include "core/recording.h"
#include "core/settings_record.h"
#include "machine/reply_parsers.h"

namespace qirel {

// Slots of the displacement delay line.
inline constexpr int kDelaySlots = 51;

// The records a reading is conditioned with. The program's conditioner reads
// tSettings(), tMachineSetup(), tRangeOutput() and aLinearisation()
// (ProgramConditionSources); tests give their own.
struct ConditionSources {
    const SettingsRecord* settings;
    const MachineSetupRecord* setup;
    const RangeOutputRecord* ranges;
    const std::array<LinearisationTable, 3>* tables;
};
ConditionSources ProgramConditionSources();

// Where the live values go: the latest readings per MeasureChannel (0 load,
// 1 displacement, 2 extension) in display units, before the A/D correction,
// sign and offset (`aRawValue`) and after them (`aCurValue`); and, when
// given, the same as `aCurValue` without the moving average
// (`aUnfilteredValue`), stored together with `aCurValue`.
struct LiveValueTargets {
    std::array<double, 3>* raw;                   // aRawValue
    std::array<double, 3>* cur;                   // aCurValue
    std::array<double, 3>* unfiltered = nullptr;  // aUnfilteredValue
};

// Receives the caption of a live value label (`lblMonit`(channel)).
class LiveLabels {
public:
    virtual ~LiveLabels() = default;
    virtual void ShowLive(int channel, std::string_view caption) = 0;
    // The readings stopped (the port lost, the indicator silent): every label
    // shows that its value is not live, until its next caption.
    virtual void ShowNotLive() = 0;
};

// The A/D correction of one reading by one table: x unchanged while the table
// is off; otherwise the line of the segment x falls in (segment 0 at or below
// X(0); else the first segment i, searching up from 0, with x at most X(i+1),
// the search ending at the first segment that is off, whose predecessor is
// then used; segment 9 beyond the last point). x unchanged when the segment
// before the first that is off does not exist, or the line gives no finite
// number.
double LinearizeAD(const LinearisationTable& table, double x);

// The caption of a live value label: `value` in the format of `decimals`
// places (0 to 6; any other count shows no decimals), rounded half away from
// zero, followed by one blank. When the indicator's unit of the channel
// differs from the display unit, the decimals are those of the current test
// kind's graph setup instead (load: its load decimals; displacement: its
// displacement decimals; extension: one more than those). No caption when
// those decimals are needed and the test kind lies outside 0..9.
std::optional<std::string> MonitorShow(int channel, int decimals, double value, const SettingsRecord& settings);

// The number format of a live value with `decimals` places: "#0" to
// "#0.000000"; any other count "#0".
std::string_view MonitorFormat(int decimals);

class Conditioner {
public:
    Conditioner(ConditionSources sources, LiveValueTargets targets);

    // One step of the chain each. DispDelayLine gives back the value written
    // N - 1 calls earlier (N the delay length; 1 = no delay); nothing when N
    // lies outside 1..51. MovingAverage gives x while the channel's filter is
    // off; otherwise it writes x into the next place of the channel's window
    // and gives the mean of the window's first L places (L its length, zeros
    // included); nothing when L lies outside 1..100 or the channel outside 0..7.
    std::optional<double> DispDelayLine(double x);
    std::optional<double> MovingAverage(int channel, double x);
    // By the channel's table (0..2); x unchanged for any other channel.
    double LinearizeAD(int channel, double x) const;

    // A tare of the channel's window: places 0 to L - 1 become 0 (at most
    // the whole window); the place last written stays where it is.
    void ClearWindow(int channel);

    // Takes one reading: conditions its values into the live values and
    // shows them on `labels` (when given). False when a step ended the
    // handling of the frame; a frame the indicator's mode does not know, or a
    // polled frame of an unknown head, changes and shows nothing and is no failure.
    bool Take(const ReplyReading& reading, LiveLabels* labels);
    bool TakePolled(const PolledReading& reading, LiveLabels* labels);
    bool TakeStreamed(const StreamedReading& reading, LiveLabels* labels);

    // Frames whose handling went to the end, and frames a step ended.
    std::int64_t FramesTaken() const { return taken_; }
    std::int64_t FramesEnded() const { return ended_; }

    // The state back to the start: delay line, windows and counts zero.
    void Reset();

    // Read access for tests and the calibration dialog.
    const std::array<double, kDelaySlots>& DelaySlots() const { return aDispDelay_; }
    std::int16_t DelayPosition() const { return nDispDelayPos_; }
    const std::array<double, kFilterPlaces>& Window(int channel) const;
    std::int16_t WindowIndex(int channel) const;

    const ConditionSources& Sources() const { return src_; }

private:
    bool Ended() {
        ++ended_;
        return false;
    }
    bool Show(int channel, int decimals, LiveLabels* labels);
    void Unfiltered(int channel, double value) {
        if (out_.unfiltered) (*out_.unfiltered)[static_cast<std::size_t>(channel)] = value;
    }
    std::optional<double> Sign(const std::array<std::int16_t, kKindPlaces>& signs) const;

    ConditionSources src_;
    LiveValueTargets out_;
    std::array<double, kDelaySlots> aDispDelay_{};
    std::int16_t nDispDelayPos_ = 0;
    std::array<std::array<double, kFilterPlaces>, kFilterChannels> aAvgBuffer_{};
    std::array<std::int16_t, kFilterChannels> aAvgIndex_{};
    std::int64_t taken_ = 0;
    std::int64_t ended_ = 0;
};

}  // namespace qirel
