// The recording buffer of a running test and the end-of-test temporary file.
//
// While a test records, every reading becomes one CurvePoint appended to
// aLivePoints (ADsaveWrite). At the end of the test ADsaveClose completes the
// sample's records and writes the whole sample as the temporary file
// "ANALOG.$$$" in the program folder (deleted again at once). The points stay
// in the buffer until ADsaveErase: the end of the test erases it only once the
// sample has been saved or the operator declined to save it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/result_record.h"

namespace qirel {

inline constexpr const char* kTempDataFileName = "ANALOG.$$$";
inline constexpr std::int32_t kLiveCapacityStep = 1000;

// The buffer: places 0..nLiveCapacity, points 0..nLiveCount - 1 valid;
// 0 <= nLiveCount <= nLiveCapacity after every call.
extern std::vector<CurvePoint> aLivePoints;
extern std::int32_t nLiveCapacity;
extern std::int32_t nLiveCount;

// True while readings are recorded (set and cleared by the test run).
extern bool bRecording;
// Latest readings in display units by channel (0 load, 1 displacement,
// 2 extension) and the seconds since the start of recording; set by the
// reading handler just before it calls ADsaveWrite.
extern std::array<double, 3> aCurValue;
extern double dCurTime;
// The time origin of the recording (stopwatch seconds) and the elapsed time
// of the reading before the latest one.
extern double dStartTime;
extern double dPrevTime;
// -1 while the Graph Try box restarts the live time count (0 at every start).
extern std::int16_t bGraphTry;

// The Graph Try box: ticked (value 1), the live time counts again from 0 from
// this moment (dStartTime the stopwatch's present reading, dCurTime and
// dPrevTime 0); unticked (0), only the flag is cleared; any other value
// changes nothing.
void GraphTryClicked(int value);

// The readings recorded as the load (tSettings.LoadChannel) and as the
// displacement (tSettings.DispSource + 1); a setting outside its range gives
// the default channel (load 0, crosshead displacement 1).
std::size_t RecordedLoadChannel();
std::size_t RecordedDispChannel();

// Path of the current data file: the temporary file from the end of a test
// until a save names the real file.
extern std::string sDataFile;

// Empties the buffer: no point, 1001 zero places.
void ADsaveOpen();

// Appends the current reading while bRecording is set: load =
// aCurValue(tSettings.LoadChannel), displacement = aCurValue(tSettings.DispSource
// + 1), time = dCurTime, strength and elongation 0. A channel setting outside
// its range records the default channel (load 0, crosshead displacement). When
// memory runs out the reading is not recorded.
void ADsaveWrite();

// Completes the records for the file (segment index of tDataInfo for
// nLiveCount points; the strength and elongation of the yield, maximum and
// break of tResult from the sizes tDataInfo now holds; result point 3 of
// tResult from the last recorded point),
// writes the sample to folder/"ANALOG.$$$" and deletes it again, and sets
// sDataFile to that path. False when the temporary file could not be written
// (nothing else depends on it).
bool ADsaveClose(const std::filesystem::path& folder);

// Erases the buffer (after a save, or when the operator chose not to save).
void ADsaveErase();

// The recorded points 0..nLiveCount - 1.
std::span<const CurvePoint> RecordedPoints();

}  // namespace qirel
