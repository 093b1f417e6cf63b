// The loaded samples: the stored samples shown together, one slot each, in
// parallel arrays indexed by slot (0 .. nSampleCount - 1), the two readers
// that fill a slot from a file, and the point access every other part of the
// program reads a loaded curve through.
//
// A slot's DataInfoRecord and ResultRecord hold display units once read; the
// unit fields of its DataInfoRecord name the units of its file ("stored
// units"). Each slot keeps the format of its own file, so a set that mixes
// binary data files and comma-separated text samples re-reads every slot with
// the right reader.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result_record.h"

namespace qirel {

struct DataInfoRecord;

// The points of one loaded sample (memory only).
struct SampleCurve {
    std::array<double, 5> Max{};  // largest value per AxisQuantity over Shown
    std::array<double, 5> Min{};  // smallest value per AxisQuantity over Shown
    std::int32_t Count = 0;
    std::vector<CurvePoint> Stored;  // as the file holds them (stored units, time in s)
    std::vector<CurvePoint> Shown;   // display units, strength and elongation computed
};

// The peel peaks of a sample, found and drawn by the analysis: 20 peak points
// and the number of completed peaks among them (0..20).
struct PeelPeakSet {
    std::array<CurvePoint, 20> Peaks{};
    std::int16_t Count = 0;
};

// File format of a slot.
enum SampleFormat : std::int16_t {
    kFormatNone = 0,
    kFormatBinary = 1,  // sample data file (".dat" and its copies)
    kFormatText = 2,    // comma-separated text export (".csv")
};

extern std::vector<std::string> aSampleFile;  // full path of each slot's file
extern std::vector<DataInfoRecord> aSampleInfo;
extern std::vector<ResultRecord> aSampleResult;
extern std::vector<SampleCurve> aSampleCurve;
extern std::vector<PeelPeakSet> aPeelPeaks;
extern std::vector<std::int16_t> aSampleFormat;  // SampleFormat of each slot
extern std::int16_t nSampleCount;
// Format of the file added last (0 while the set is empty). Only proposals
// such as the save dialog's filter use it; every reader goes by the slot's
// own format.
extern std::int16_t nLoadedFormat;

// The format a file name gives: a name ending in "dat" (any case) is binary,
// one ending in "csv" is text, any other the format of the file added last.
std::int16_t SampleFormatOfPath(std::string_view path);

// Adds a slot at the end of the set, with every array grown by one place, the
// path stored and the slot's format taken from the path (or `format` when
// given). Returns the new slot, or -1 when the set cannot grow any further.
int AddSampleSlot(const std::string& path);
int AddSampleSlot(const std::string& path, std::int16_t format);
// Removes a slot; the slots after it move one place down (their records are
// kept; callers that renumber the set re-read them).
void RemoveSampleSlot(int slot);
// Empties the set (count and format 0).
void ClearSampleSlots();

// Reads the slot's file into the slot with the reader of the slot's format;
// false when the file could not be read (the slot then holds no points).
bool LoadCurveFile(const std::string& path, int slot);

// Fills the slot from a binary sample data file: header and results in
// display units, stored and shown points, extremes, maximum/break/last
// indices, the yield and result points 0 to 2. False for a file that cannot
// be read or holds no whole point. The file is only read.
bool ReadDataFileCurve(const std::string& path, int slot);

// Fills the slot from a comma-separated text export (test kind line, column
// line, unit line, then one point per line). False when the file cannot be
// read.
bool ReadTextExportCurve(const std::string& path, int slot);

// Rebuilds Shown, Max and Min of the slot from its Stored points.
void RebuildDisplayCurve(int slot);

// A point taken in the slot's stored units, in the display units, with its
// strength and elongation computed for the slot's specimen; five zeros for a
// slot that does not exist.
CurvePoint ConvertPointToDisplay(int slot, const CurvePoint& point);
// Load, displacement and time of a display-unit point back into the slot's
// stored units (time in seconds); strength and elongation unchanged.
void ConvertPointToStored(int slot, CurvePoint& point);

// Point `index` of the slot in display units, relative to the zero point when
// the slot's zero shift is on; five zeros for a slot or index that does not
// exist.
CurvePoint GetSamplePoint(int slot, std::int32_t index);
// Count - (TailCut + ZeroIndex), at least 0; 0 for a slot that does not exist.
std::int32_t GetUsablePointCount(int slot);

// The file name without its folder and without an extension "dat", "lot" or
// "mtd" (any case): "C:\Data\Noname_001.DAT" gives "Noname_001".
std::string GetFileStem(std::string_view path);

}  // namespace qirel
