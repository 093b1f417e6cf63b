// Reading a file into a loaded sample as the program shows it: its records
// and points (the readers of the loaded samples), then the yield detected on
// its curve and the result points taken from it.
#pragma once

#include <string>

#include "analysis/yield.h"
#include "core/loaded_samples.h"

namespace qirel {

// What reading a sample takes from the settings and the loaded set.
struct SampleReading {
    SampleReadConditions read;
    YieldSettings yield;
};
// Those of the settings, for a sample that joins the set at `slot`.
SampleReading CurrentSampleReading(int slot);

// The yield and the result points 0 to 2 of a sample just read (its points,
// indices and records in place): the yield detected with its offset, the
// point at YieldIndex as result point 0, displacement, elongation and time of
// the point at MaxIndex and load, displacement, strength and time of the point
// at BreakIndex. `fromCurveOnly` (a sample without a stored result record)
// also takes the maximum's load and strength and the break elongation from the
// curve.
void FinishReadSample(LoadedSample& sample, bool fromCurveOnly, const YieldSettings& y);

// The result points of FinishReadSample without the yield detection: point 0
// from the curve at YieldIndex, the maximum's displacement, elongation and
// time, the break's load, displacement, strength and time (with
// `fromCurveOnly` also the maximum's load and strength and the break
// elongation).
void TakeResultPointsFromCurve(LoadedSample& sample, bool fromCurveOnly);

// After a change of a loaded sample's points (a point edit, smoothing): what a
// reading of its file derives from the points, derived again from the points
// it holds now, so that the results then computed (RecalcAllResults) are
// those a fresh opening of the file gives. A binary sample starts from the
// result record its file holds (the file holds the change; the record in
// memory when the file cannot be read), a text sample, whose file never takes
// a change, from the record it has; then the extremes and indices of its
// points (DerivePointIndices) and FinishReadSample. The test information and
// its cut marks stay as they are in memory.
void RederiveSample(LoadedSample& sample, const SampleReading& c);
// The same for loaded-sample `slot` with the settings' conditions; nothing
// for a slot that is not loaded.
void RederiveSample(int slot);

// Rebuilds the shown points of loaded-sample `slot` for the current test kind
// and display units and takes its result points from them again, so that the
// strengths of the yield and the break follow the formula of the kind in use
// (the test kind switch). Nothing for a slot that is not loaded.
void RebuildShownSample(int slot);

// Reads the file at `path` into the sample with the reader of its format and
// finishes it; false for a file that cannot be read (see ReadSample).
bool ReadSampleFile(const std::string& path, LoadedSample& sample, const SampleReading& c);

// The same for loaded-sample `slot`, with the settings' conditions; false for
// a slot outside the set.
bool LoadCurveFile(const std::string& path, int slot);
// The slot read as a binary sample data file, and as a text export.
bool ReadDataFileCurve(const std::string& path, int slot);
bool ReadTextExportCurve(const std::string& path, int slot);

}  // namespace qirel
