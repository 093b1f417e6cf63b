// The smoothed copy ("_f") and the cut copy ("_c") of a loaded sample: new
// sample data files made from the slot's stored points, to which the slot is
// then switched. A copy is written completely or not at all: when it cannot
// be written the slot stays on its original file with its original points.
#pragma once

#include <cstdint>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "core/prompts.h"

namespace qirel {

// Progress of a long copy in percent (0 at the start, then every 100 points).
using ProgressFn = std::function<void(double percent)>;

// The smoothing rings of a curve being smoothed, one per channel (0 load,
// 1 displacement, up to 8), each holding the last raw values of its channel.
class SmoothRings {
public:
    // Pushes `value` into the ring of `channel` (window
    // tMachineSetup().SmoothLen(channel), 1..100) and returns the smoothed value
    // of point i of a curve whose last index is `last`: the mean of the raw
    // values of points i - w + 1 .. i with w = min(i + 1, N, last - i). A
    // channel without a ring gives `value` back.
    double StepMovingAverage(std::int32_t last, std::int32_t i, std::int16_t channel, double value);
    // Empties the ring of a channel (all places 0, next place 0, count 0).
    void ResetSmoothRing(std::int16_t channel);

private:
    static constexpr int kPlaces = 100;
    static constexpr int kChannels = 8;
    struct Ring {
        std::array<double, kPlaces> place{};
        int next = 0;
        int count = 0;
    };
    std::array<Ring, kChannels> rings_{};
};

// The name of the smoothed copy of a slot's file: "…\x.dat" gives
// "…\x_f.dat"; a text sample "…\x.csv" gives "…\x_f.dat". A binary file that
// already is a smoothed copy ("_f" before its extension, any case) gives its
// own name: smoothing it again replaces it (once the operator agreed,
// AskToReplaceSource).
std::string SmoothedCopyName(const std::string& path, std::int16_t format);
// The same for the cut copy ("_c").
std::string CutCopyName(const std::string& path, std::int16_t format);

// The two copies.
enum class CopyKind { Smoothed, Cut };
// Whether the copy of a sample's file would replace the file itself: a
// binary sample whose name already ends in the copy's mark.
bool CopyReplacesSource(CopyKind kind, const std::string& path, std::int16_t format);
// Nothing tells a copy made before from a sample an operator named that way
// ("bar_c.dat"), so before a copy replaces its source the operator is asked,
// with the file's name: true for Yes.
bool AskToReplaceSource(Prompts& prompts, CopyKind kind, const std::string& path);

// Writes the smoothed copy of the slot (load and displacement smoothed, the
// last point kept), detects the yield on the smoothed curve, and switches the
// slot to the copy: its stored and shown points become the smoothed ones,
// `path` and aSampleFile(slot) name the copy, and its extremes, maximum,
// break, yield and result points are those an opening of the copy derives
// (RederiveSample). False when the copy could not be written; the slot and
// `path` are then unchanged.
bool WriteSmoothedCopy(int slot, std::string& path, const ProgressFn& progress = {});

// Smoothed copy of every loaded sample in slot order, but for the slots in
// `leave` (ascending), which keep their file and points. Returns the copies
// that could not be written, each with its reason, in slot order. The caller
// recomputes the results and redraws.
std::vector<FailedWrite> SmoothAllCurves(const ProgressFn& progress = {}, const std::vector<int>& leave = {});

// Writes the cut copy of the slot: its header (signature re-stamped) and
// results in stored units, then the stored points CutBegin..CutEnd, each less
// the point at CutBegin on the channels ticked in tSettings().EditChannel
// (0 load, 1 displacement, 2 time). Its check points that lie inside the cut
// mark the same points of the copy; those outside it are cleared. `path` and
// aSampleFile(slot) then name the copy; the caller re-reads the slot from it.
// A cut whose marks lie outside the curve or whose end lies before its begin
// is refused (false) and touches no file; false also when the copy could not
// be written.
bool WriteCutCopy(int slot, std::string& path, const ProgressFn& progress = {});

}  // namespace qirel
