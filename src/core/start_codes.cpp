/*
 * Brings each choice code read from the settings and calibration records into the range of the
 * control that shows it, in place. Out-of-range values take the nearest end, except a test kind
 * that IsValidTestKind rejects, which becomes 0.
 */
#include "core/start_codes.h"

#include <algorithm>

namespace qirel {

namespace {
std::int16_t Clamp16(std::int16_t v, std::int16_t lo, std::int16_t hi) { return std::clamp(v, lo, hi); }
}  // namespace

void ClampSettingsCodes(SettingsRecord& s) {
    if (!IsValidTestKind(s.TestKind)) s.TestKind = 0;
    s.CurvesPerGraph = Clamp16(s.CurvesPerGraph, 0, 9);
    // Only the lower end is bound here; a larger index is left as read.
    if (s.AutoName.MaxIndex < 0) s.AutoName.MaxIndex = 0;
    s.DispSource = Clamp16(s.DispSource, 0, 1);
    for (GraphSetup& g : s.Graph) {
        g.XLines = std::clamp<std::int32_t>(g.XLines, kMinGridLines, kMaxGridLines);
        g.YLines = std::clamp<std::int32_t>(g.YLines, kMinGridLines, kMaxGridLines);
    }
}

void ClampCalibrationCodes(MachineSetupRecord& setup, RangeOutputRecord& ranges) {
    setup.JogPreset[0] = Clamp16(setup.JogPreset[0], 0, 2);
    setup.JogPreset[1] = Clamp16(setup.JogPreset[1], 3, 5);
    ranges.LoadRange = Clamp16(ranges.LoadRange, 0, 3);
    ranges.DispRange = Clamp16(ranges.DispRange, 0, 1);
    ranges.ExtRange = Clamp16(ranges.ExtRange, 0, 1);
}

}  // namespace qirel
