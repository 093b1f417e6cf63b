// The sample data file (".dat"): DataInfoRecord at offset 0 (5,000 bytes),
// ResultRecord at offset 5000 (1,000 bytes), then n CurvePoints of 40 bytes
// from offset 6000. There is no count field: n = (length - 6000) / 40, a
// trailing partial record is not a point.
//
// Also the saving of a tested sample (DataFileSave, then SaveErpLine) and the
// write-back of edited test information into the loaded files (DataCompSave).
// Every writer replaces its file through a temporary file and a rename, so a
// data file is either the old one or the complete new one.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/fileio.h"
#include "core/prompts.h"
#include "core/result_record.h"

namespace qirel {

struct DataInfoRecord;

// Path of the current data file: the temporary file from the end of a test
// until a save names the real file.
std::string& sDataFile();  // of the records in use (core/records.h)

// Number of whole points a data file of `length` bytes holds (0 when shorter
// than one point past the header).
std::int64_t DataFilePointCount(std::int64_t length);

// Fills the segment index of a header for a file of n points: sample number
// 1, status 0, start 0, end 6000 + 40 n, data start 6000, point count n; the
// view flag is left as it is.
void FillSegmentIndex(DataInfoRecord& info, std::int32_t n);

// The bytes of a data file: exactly 6000 + 40 * points.size().
Bytes EncodeDataFile(const DataInfoRecord& info, const ResultRecord& result, std::span<const CurvePoint> points);

// Hands the bytes of a data file (exactly those of EncodeDataFile) to
// `write` in pieces of a few thousand points, so that no copy of the whole
// file is made in memory; false as soon as `write` fails.
bool WriteDataFileBytes(const DataInfoRecord& info, const ResultRecord& result, std::span<const CurvePoint> points,
                        const std::function<bool(std::span<const std::uint8_t>)>& write);

// Writes a data file (replacing any file of that name only once the new one
// is complete; a symbolic link of that name as `atLink` says). False when it
// could not be written; an existing file is then unchanged.
bool WriteDataFile(const std::string& path, const DataInfoRecord& info, const ResultRecord& result,
                   std::span<const CurvePoint> points, AtLink atLink = AtLink::WriteThrough);

// The parts of a data file's bytes as they stand, in the file's own units:
// the header, the results and every whole point (a trailing partial record is
// not a point), read with the record readers of the loaded samples. False when
// the bytes end before the points begin; the fields they do not reach keep
// their values and `points` is then empty. The inverse of EncodeDataFile.
bool DecodeDataFile(std::span<const std::uint8_t> data, DataInfoRecord& info, ResultRecord& result,
                    std::vector<CurvePoint>& points);

// ---- Saving a tested sample ----

// A moment of the local clock.
struct LocalStamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
LocalStamp NowStamp();

// Twelve digits of a moment: year mod 100, month, day, hour, minute, second,
// two digits each: "190704101112" for 2019-07-04 10:11:12.
std::string MakeTimeStampName(const LocalStamp& t);
std::string MakeTimeStampName();

// One value of the ERP line and its number format ("#0.00" and so on).
struct ErpValue {
    double value = 0;
    std::string format;
};

// The ERP line (code page 949 bytes, ending in CR LF): the test date of
// `info` (Value(0), zero bytes as blanks, trimmed), ",", the file stem of
// `dataFile` in double quotes, then "," and each value in its format.
std::string BuildErpLine(const DataInfoRecord& info, std::string_view dataFile, std::span<const ErpValue> values);

// Writes `line` as a new file in `folder` named by the twelve digits of `t`
// + ".csv"; when a file of that name exists (a save within the same second)
// the name gets "_2", "_3", ... before ".csv", so no ERP file is ever
// replaced. Returns the path written, or "" on failure.
std::string WriteErpFile(const std::string& folder, const LocalStamp& t, std::string_view line);

// Writes the recorded sample (tDataInfo(), tResult() and the recorded
// `points`) to sDataFile(); false when it could not be written. The caller
// adds the sample to the loaded set and erases the recording buffer only when
// it was written; its ERP line follows once the sample has been analysed
// (SaveErpLine).
bool DataFileSave(std::span<const CurvePoint> points);

struct ErpSaveResult {
    bool wanted = false;   // the ERP export is switched on
    bool written = false;  // the ERP line was written
    std::string file;      // where it went
    bool already = false;  // it stood there already (CompleteErpLine)
};

// When the ERP export is on, writes the ERP line of the sample just saved at
// sDataFile() (its test date from tDataInfo()) with `values`, the shown items
// as its row in the result grid holds them, into the ERP folder; nothing when
// it is off.
ErpSaveResult SaveErpLine(std::span<const ErpValue> values);
ErpSaveResult SaveErpLine(std::span<const ErpValue> values, const LocalStamp& now);

// The ERP line of a save that the program's end cut short, written once: the
// line of the sample `dataFile` (its test date from `info`) with `values`,
// into the ERP folder under the twelve digits `stamp` of the save's moment
// (MakeTimeStampName), as WriteErpFile writes it, unless a file of that
// moment's names (the stamp, then "_2", "_3", ...) already holds a line
// beginning with that test date and file name.
ErpSaveResult CompleteErpLine(std::string_view stamp, const DataInfoRecord& info, std::string_view dataFile,
                              std::span<const ErpValue> values);

// ---- Writing edited test information into the loaded files ----

// A Yes/No question in the current language.
struct SaveQuestion {
    std::string text;
    std::string title;
};
// "수정된 데이터를 저장하겠습니까?" / "파일저장 확인창", or in English
// "Do you want to SAVE this data?" / "FILE SAVE".
SaveQuestion DataCompSaveQuestion();

struct CompSaveResult {
    bool answeredYes = false;
    // Files that no longer exist or could not be rewritten, each with its reason.
    std::vector<FailedWrite> notWritten;
};

// Asks DataCompSaveQuestion() of the operator. Unless the answer is Yes
// nothing changes and the change flags stay set. On Yes, for
// every loaded binary sample, the fields flagged in aInfoChanged() are copied
// from tDataInfo() into the header of its file (sizes converted into the file's
// units), the file's area is recomputed from its sizes by its shape, and the
// header is written back (results and points untouched). A file that no
// longer exists is not created. The loaded records receive the same edits and
// stay in display units; text samples are edited in memory only, their files
// are never altered. Afterwards all change flags are cleared.
CompSaveResult DataCompSave(Prompts& prompts);

// The test information current again once the loaded set is let go (Clear,
// the exit): the information that was current before its first sample
// (tDataInfoBackup()) with the operator's entries into the panel made since
// (the values, remark, shape, sizes, area, gauge length and the sizes
// measured after the break flagged in aInfoChanged()), taken from
// tDataInfo(), whether or not he saves them into the files. Taken before DataCompSave clears the flags.
DataInfoRecord InfoAfterRelease();

// The area of a header recomputed from its sizes by its shape (0 rectangle,
// 1 rod, 2 tube), taken in the square of `lengthUnit` and converted to
// `areaUnit`; shape 3 (and any other code) keeps the area.
void RecomputeArea(DataInfoRecord& info, std::int16_t lengthUnit, std::int16_t areaUnit);

}  // namespace qirel
