// The ASCII conversion of a loaded sample: which of its points become rows of
// the text grid and of the text export (every point, one per time interval or
// one per fixed number of points, optionally only those inside a range of
// one channel), and its options as the dialog's boxes give them.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "tools/progress.h"

namespace qirel {

using TextExportOptions = SettingsRecord::TextExportGroup;

// The columns of the text grid and of the export, in their order.
enum TextColumn : int {
    kTextNumber = 0,
    kTextTime = 1,
    kTextDisp = 2,
    kTextLoad = 3,
    kTextElong = 4,
    kTextStrength = 5,
};
inline constexpr int kTextColumnCount = 6;

// The channels of the range: 0 time, 1 displacement, 2 load, 3 elongation,
// 4 strength (the columns 1..5 in the same order).
inline constexpr int kRangeChannelCount = 5;

// The axis quantity (its decimals entry in the graph setup, its field of a
// point) of range channel c, or of text column c + 1: time, displacement,
// load, elongation, strength. -1 outside 0..4.
int ChannelQuantity(int channel);

// The options as the dialog's controls hold them.
struct TextOptionEntries {
    bool byTime = false;                // optKind(0) selected
    std::string interval;               // txtBuff(0)
    std::string step;                   // txtBuff(1)
    std::array<std::string, 10> range;  // txtBuff(2..11): minimum and maximum per channel
    std::array<bool, kTextColumnCount> columns{};  // chkItem(0..5)
    int rangeChannel = -1;              // the first selected optItem; -1 none
    bool rangeOn = false;               // chkLimit
    // Whether the operator edited each of the twelve boxes since the dialog
    // showed the stored options (entries made in code count every box as
    // typed).
    std::array<bool, 12> edited = {true, true, true, true, true, true, true, true, true, true, true, true};
};

// Copies the entries into the options as Apply and Save store them: the
// number at the start of each box, the step as StepFromText, the first
// selected range channel (the stored one when none is selected); the columns
// 6..9 stay as they are. A box the operator did not edit keeps the stored
// value, unrounded; a number beyond the range of numbers is not taken.
void StoreTextOptions(const TextOptionEntries& entries, TextExportOptions& options);

// The point step a text gives: the number at its start rounded to a whole
// number (halves to the even one), at least 1 and at most 32767, the largest
// step the settings file holds.
std::int16_t StepFromText(std::string_view text);

// The keep test of one conversion, point by point in index order.
class TextKeepTest {
public:
    explicit TextKeepTest(const TextExportOptions& options);
    // Whether point `index` (counted from the sample's first point) with the
    // display values `p` becomes a row. By time, a point passes when its time
    // lies at least the interval after the last passing point (the start
    // counts as time 0), and a passing point moves that time even when the
    // range then refuses it; by count, a point passes when its index is a
    // multiple of the step. With the range on, the channel's value must also
    // lie within its minimum and maximum (both included).
    bool Keep(std::int32_t index, const CurvePoint& p);
    // Back to the start of a pass (the last passing time 0).
    void Restart() { lastTime_ = 0; }

private:
    std::int16_t sampling_;
    double interval_;
    std::int32_t step_;
    int rangeQuantity_;  // -1: no range
    double rangeMin_ = 0;
    double rangeMax_ = 0;
    double lastTime_ = 0;
};

// The kept rows of a sample: its points from its zero index to its last
// usable one (Count - 1 - tailCut), in display units and relative to the zero
// point when its zero shift is on, through the keep test. A counting pass
// and a storing pass, so the rows are allocated once. `progress` (may be
// null) follows each pass from 0 to 100.
std::vector<CurvePoint> ConvertSamplePoints(const LoadedSample& sample, std::int32_t tailCut,
                                            const TextExportOptions& options, ProgressThrottle* progress);

}  // namespace qirel
