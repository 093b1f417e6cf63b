/*
 * Reads a sample file into a LoadedSample and brings it to the state the program shows. ReadAs
 * picks the binary or text reader by format, and only a successful read goes on to
 * FinishReadSample. FinishReadSample detects the yield, then copies the result points out of the
 * curve. RederiveSample runs the same finishing on points already in memory, reloading only a
 * binary file's result record first. The slot-based entry points look the slot up in LoadedSamples
 * and take their conditions from the current settings.
 */
#include "analysis/sample_reading.h"

namespace qirel {

SampleReading CurrentSampleReading(int slot) { return SampleReading{CurrentReadConditions(slot), CurrentYieldSettings()}; }

void FinishReadSample(LoadedSample& sample, bool fromCurveOnly, const YieldSettings& y) {
    // The yield must be detected first: it sets YieldIndex, which the next call reads to fill
    // result point 0.
    DetectYield(sample, y, YieldOffset(sample, y));
    TakeResultPointsFromCurve(sample, fromCurveOnly);
}

void TakeResultPointsFromCurve(LoadedSample& sample, bool fromCurveOnly) {
    ResultRecord& res = sample.Result;
    const CurvePoint yp = SamplePoint(sample, res.YieldIndex);
    res.Load[kResultYield] = yp.Load;
    res.Disp[kResultYield] = yp.Disp;
    res.Strength[kResultYield] = yp.Strength;
    res.Elong[kResultYield] = yp.Elong;
    res.Time[kResultYield] = yp.Time;
    const CurvePoint m = SamplePoint(sample, res.MaxIndex);
    res.Disp[kResultMax] = m.Disp;
    res.Elong[kResultMax] = m.Elong;
    res.Time[kResultMax] = m.Time;
    const CurvePoint b = SamplePoint(sample, res.BreakIndex);
    res.Load[kResultBreak] = b.Load;
    res.Disp[kResultBreak] = b.Disp;
    res.Strength[kResultBreak] = b.Strength;
    res.Time[kResultBreak] = b.Time;
    // Without fromCurveOnly, the maximum's load and strength and the break elongation keep the
    // values already in the result record.
    if (fromCurveOnly) {
        res.Load[kResultMax] = m.Load;
        res.Strength[kResultMax] = m.Strength;
        res.Elong[kResultBreak] = b.Elong;
    }
}

void RederiveSample(LoadedSample& sample, const SampleReading& c) {
    // Only a binary sample reloads its result record from its file; a text sample keeps the record
    // it holds in memory.
    if (sample.Format == kFormatBinary) ReadBinaryResult(sample.File, sample.Result, c.read.display);
    DerivePointIndices(sample);
    FinishReadSample(sample, sample.Format == kFormatText, c.yield);
}

void RederiveSample(int slot) {
    if (LoadedSample* sample = LoadedSamples().Find(slot)) RederiveSample(*sample, CurrentSampleReading(slot));
}

void RebuildShownSample(int slot) {
    LoadedSample* sample = LoadedSamples().Find(slot);
    if (!sample) return;
    RebuildDisplayCurve(*sample, CurrentDisplayConditions());
    // A text sample is treated as having no stored result record, so it also takes the maximum's
    // load and strength and the break elongation from the rebuilt curve.
    TakeResultPointsFromCurve(*sample, sample->Format == kFormatText);
}

namespace {

bool ReadAs(const std::string& path, LoadedSample& sample, std::int16_t format, const SampleReading& c) {
    bool ok = false;
    // A format other than binary or text leaves ok false, so nothing is read or finished.
    switch (format) {
        case kFormatBinary: ok = ReadBinarySample(path, sample, c.read.display); break;
        case kFormatText: ok = ReadTextSample(path, sample, c.read); break;
        default: break;
    }
    if (ok) FinishReadSample(sample, format == kFormatText, c.yield);
    return ok;
}

bool ReadSlot(const std::string& path, int slot, std::int16_t format) {
    LoadedSample* sample = LoadedSamples().Find(slot);
    return sample && ReadAs(path, *sample, format, CurrentSampleReading(slot));
}

}  // namespace

bool ReadSampleFile(const std::string& path, LoadedSample& sample, const SampleReading& c) {
    return ReadAs(path, sample, sample.Format, c);
}

bool LoadCurveFile(const std::string& path, int slot) {
    const LoadedSample* sample = LoadedSamples().Find(slot);
    // Reads with the format the slot already has; a slot that is not loaded gives false before any
    // read.
    return sample && ReadSlot(path, slot, sample->Format);
}

bool ReadDataFileCurve(const std::string& path, int slot) { return ReadSlot(path, slot, kFormatBinary); }

bool ReadTextExportCurve(const std::string& path, int slot) { return ReadSlot(path, slot, kFormatText); }

}  // namespace qirel
