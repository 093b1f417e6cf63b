// The A/D linearisation editor without its window: the table of 11 points of
// the shown channel (load or displacement), its segment switches and the
// correction switch, the edits of boxes, captures and the even distribution,
// and Adapt, which computes the line of every segment that is on and stores
// the tables of the channels edited in the live tables.
//
// Each channel has a working copy of its table, taken when the editor is
// made: what the operator types, captures or switches goes into the copy of
// the channel shown, and stays there while the other channel is looked at,
// until Adapt stores it (the editor is dropped on Cancel).
//
// The boxes are numbered as in the dialog: box 2k holds the input value X(k)
// of point k, box 2k + 1 its true value T(k). `aPointValue` keeps each point's
// numbers at the precision with which they were typed or captured; a box
// shows its number with two decimals.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "calibration/calibration_lock.h"
#include "core/box_entry.h"
#include "core/calibration_records.h"

namespace qirel {

inline constexpr int kAdPoints = 11;
inline constexpr int kAdSegments = 10;
inline constexpr int kAdBoxes = 22;
// The channels with a tab: 0 load, 1 displacement (the extension's table is
// neither shown nor changed).
inline constexpr int kAdChannels = 2;

class AdEditor {
public:
    explicit AdEditor(std::array<LinearisationTable, 3>& tables);

    // Shows a channel's working copy (0 or 1; others are taken as 0), with
    // what was edited on it since it was last stored.
    void ShowChannel(int channel);
    int Channel() const { return channel_; }

    // What the controls show.
    bool CorrectionOn() const;                                               // `chkEnable`
    bool SegmentOn(int segment) const;                                       // `chkCal`(i)
    std::string BoxText(int box) const;                                      // `txtAD`(box)
    std::string SlopeText(int segment) const;                                // `lblVector`(i)
    double PointValue(int point, int column) const;                          // aPointValue(point, 0 X / 1 T)
    // `cmdAdapt`: some channel holds an edit not stored yet.
    bool AdaptEnabled() const { return work_[0].adapt || work_[1].adapt; }
    bool ChannelEdited(int channel) const {
        return channel >= 0 && channel < kAdChannels && work_[static_cast<std::size_t>(channel)].adapt;
    }

    // Which controls the operator can use while the dialog is unlocked: the
    // boxes and capture button of points 0 and 1 always, of point i + 1 while
    // segment i is on; the switches of segments 1 to 9 (segment 0's only
    // shows its state); the slope label of segment 0 always, of segment i
    // while it is on.
    bool PointUsable(int point) const;
    bool SwitchUsable(int segment) const;
    bool SlopeUsable(int segment) const;

    // A box left (or Enter): its leading number becomes the point's value and
    // the box shows it with two decimals; Adapt is enabled. The kept text
    // comes back. A box the operator did not edit stores nothing (the value
    // keeps its precision), nor does a number beyond the range of numbers.
    std::string CommitBox(int box, const BoxEntry& entry);
    // The capture button of a point: the reading becomes its input value at
    // full precision; Adapt is enabled.
    void Capture(int point, double reading);
    // Spreads points 1 to 9 evenly between points 0 and 10 (their numbers as
    // typed or captured), inputs and true values alike; nothing
    // changes when the two inputs are equal. True when it changed the points.
    bool EvenDistribution();
    // A switch clicked: segment 1..9 on or off; the correction on or off.
    void SwitchSegment(int segment, bool on);
    void SwitchCorrection(bool on);

    // The first segment that is on whose end input does not lie above its
    // start input (X(i + 1) <= X(i)), in the channel shown; -1 when every
    // segment that is on rises.
    int FirstNonRisingSegment() const;
    // The first edited channel with a segment that does not rise; -1 none.
    int FirstRefusedChannel() const;
    // The first segment that is on and does not rise in a channel's working
    // copy (-1 none), and a point's input value there.
    int FirstNonRisingSegmentOf(int channel) const;
    double InputValueOf(int channel, int point) const;

    enum class Adapted { NotEnabled, Refused, Stored, NotWritten };
    // What Adapt did: `stored` for the channels it could store (NotEnabled
    // when none was edited or none could be stored, Stored when written,
    // NotWritten when the file could not be written) and the channel it
    // refused, -1 none.
    struct AdaptOutcome {
        Adapted stored = Adapted::NotEnabled;
        int refused = -1;
    };
    // Adapt of every edited channel: each whose segments that are on rise
    // has its switches, points, slopes and intercepts stored in its live
    // table and its copy taken anew, and `save` writes the calibration file
    // once for them; a channel with a segment that does not rise
    // (FirstRefusedChannel) is refused: its live table stays, and its copy
    // keeps every edit, so that Adapt stays enabled for it. Nothing happens
    // while no channel is edited.
    AdaptOutcome Adapt(const std::function<bool()>& save);

private:
    struct Work {
        bool enable = false;
        std::array<bool, kAdSegments> on{};
        std::array<std::array<double, 2>, kAdPoints> aPointValue{};
        std::array<std::string, kAdBoxes> boxes;
        std::array<std::string, kAdSegments> slopes;
        bool adapt = false;  // edited since the copy was taken
    };

    void Load(int channel);
    static void ShowPoint(Work& w, int point);
    static int FirstNonRising(const Work& w);
    Work& Shown() { return work_[static_cast<std::size_t>(channel_)]; }
    const Work& Shown() const { return work_[static_cast<std::size_t>(channel_)]; }

    std::array<LinearisationTable, 3>& tables_;
    int channel_ = 0;
    std::array<Work, kAdChannels> work_;
};

// The message when a segment's inputs do not rise.
CalibrationMessage EqualInputsMessage(int language);
// The same for a refused channel (0 load, 1 displacement) of the editor,
// naming the channel, the segment's two points and their inputs.
CalibrationMessage RefusedChannelMessage(const AdEditor& editor, int channel, int language);

}  // namespace qirel
