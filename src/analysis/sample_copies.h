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
// AskToReplaceByCopy).
std::string SmoothedCopyName(const std::string& path, std::int16_t format);
// The same for the cut copy ("_c").
std::string CutCopyName(const std::string& path, std::int16_t format);

// The two copies.
enum class CopyKind { Smoothed, Cut };
// Whether something already has the name a copy is to be written under: a
// file (the sample's own, an older copy, or a sample of the operator's that
// happens to have that name) or a symbolic link, even one to no file.
bool CopyNameTaken(const std::string& copy);
// A copy never replaces what has its name unasked: nothing tells a copy made
// before from a sample the operator named that way ("bar_c.dat"), nor a link
// from one of his samples. So before the copy of `source` replaces what has
// the name `copy` (the source itself, or another file or link) the operator
// is asked, with the files' names; a link is named with what it points to,
// which stays as it is (the copy replaces the link itself). True for Yes.
bool AskToReplaceByCopy(Prompts& prompts, CopyKind kind, const std::string& source, const std::string& copy);

// Writes the smoothed copy of the slot (load and displacement smoothed, the
// last point kept), detects the yield on the smoothed curve, and switches the
// slot to the copy: its stored and shown points become the smoothed ones,
// `path` and aSampleFile(slot) name the copy, and its extremes, maximum,
// break, yield and result points are those an opening of the copy derives
// (RederiveSample). A file of the copy's name is replaced, and a symbolic
// link of that name is replaced itself, never written through: the caller
// asks first (CopyNameTaken). False when the copy could not be written; the
// slot and `path` are then unchanged.
bool WriteSmoothedCopy(int slot, std::string& path, const ProgressFn& progress = {});

// Asked just before the copy of a slot would replace what has its name
// (CopyNameTaken, at that moment): true lets it, false leaves the slot as it
// is, its file and points, and writes nothing for it.
using MayReplaceFn = std::function<bool(int slot, const std::string& copy)>;

// Smoothed copy of every loaded sample in slot order; a copy whose name is
// taken is written only when `mayReplace` lets it (none given: never).
// Returns the copies that could not be written, each with its reason, in
// slot order. The caller recomputes the results and redraws.
std::vector<FailedWrite> SmoothAllCurves(const ProgressFn& progress = {}, const MayReplaceFn& mayReplace = {});

// Writes the cut copy of the slot: its header (signature re-stamped) and
// results in stored units, then the stored points CutBegin..CutEnd, each less
// the point at CutBegin on the channels ticked in tSettings().EditChannel
// (0 load, 1 displacement, 2 time). Its check points that lie inside the cut
// mark the same points of the copy; those outside it are cleared. `path` and
// aSampleFile(slot) then name the copy; the caller re-reads the slot from it.
// What has the copy's name is replaced as by WriteSmoothedCopy.
// A cut whose marks lie outside the curve or whose end lies before its begin
// is refused (false) and touches no file; false also when the copy could not
// be written.
bool WriteCutCopy(int slot, std::string& path, const ProgressFn& progress = {});

}  // namespace qirel
