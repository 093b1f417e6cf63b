/*
 * Encodes and decodes the binary sample data file, which is a fixed header (the test information
 * record, then the result record) followed by fixed-size curve points, and writes it through an
 * atomic file writer. It also builds the ERP export line of a test and writes it to a new CSV file
 * named after a time stamp, never replacing an existing file. Edited test information (tDataInfo,
 * with the fields marked in aInfoChanged) is copied into every loaded sample and into the headers
 * of the loaded binary files on disk. The shared records used are tDataInfo, tDataInfoBackup,
 * tResult, tSettings and LoadedSamples.
 */
#include "core/data_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/codepage.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/language.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/units.h"

namespace qirel {

namespace fs = std::filesystem;

// Counts the bytes past the header and divides by the point size, dropping any partial trailing
// point: a file holding the header plus 2.5 points gives 2, and one no longer than the header
// gives 0.
std::int64_t DataFilePointCount(std::int64_t length) {
    const std::int64_t b = length - static_cast<std::int64_t>(kDataHeaderSize);
    return b > 0 ? b / static_cast<std::int64_t>(kCurvePointSize) : 0;
}

// Describes the whole file as one sample segment: sample 1, with points starting right after the
// header and ending after n points.
void FillSegmentIndex(DataInfoRecord& info, std::int32_t n) {
    info.Index.SampleNo = 1;
    info.Index.Status = 0;
    info.Index.Start = 0;
    // A 32-bit field: a sample of more than ~53 million points cannot state its end.
    const std::int64_t end = static_cast<std::int64_t>(kCurvePointSize) * n + static_cast<std::int64_t>(kDataHeaderSize);
    info.Index.End = end <= INT32_MAX ? static_cast<std::int32_t>(end) : INT32_MAX;
    info.Index.DataStart = static_cast<std::int32_t>(kDataHeaderSize);
    info.Index.PointCount = n;
}

// Builds the whole file in memory. The points always start at offset kDataHeaderSize, because the
// buffer is resized to the header size plus n points before they are encoded in place.
Bytes EncodeDataFile(const DataInfoRecord& info, const ResultRecord& result, std::span<const CurvePoint> points) {
    ByteWriter w(kDataHeaderSize);
    info.write(w);
    WriteResultRecord(w, result);
    Bytes out = w.take();
    out.resize(kDataHeaderSize + kCurvePointSize * points.size());
    std::uint8_t* p = out.data() + kDataHeaderSize;
    for (const CurvePoint& pt : points) {
        EncodeCurvePoint(pt, p);
        p += kCurvePointSize;
    }
    return out;
}

// Produces the same bytes as EncodeDataFile, but hands them to `write` as the header first and
// then pieces of at most 4,096 points, so a long curve never needs one big buffer. The first
// failing write stops the process and returns false.
bool WriteDataFileBytes(const DataInfoRecord& info, const ResultRecord& result, std::span<const CurvePoint> points,
                        const std::function<bool(std::span<const std::uint8_t>)>& write) {
    ByteWriter w(kDataHeaderSize);
    info.write(w);
    WriteResultRecord(w, result);
    const Bytes header = w.take();
    if (!write(header)) return false;
    constexpr std::size_t kPiecePoints = 4096;
    std::array<std::uint8_t, kPiecePoints * kCurvePointSize> piece;
    for (std::size_t at = 0; at < points.size(); at += kPiecePoints) {
        // The last piece is the remainder: 10,000 points go out as 4,096, 4,096 and 1,808.
        const std::size_t n = std::min(kPiecePoints, points.size() - at);
        std::uint8_t* p = piece.data();
        for (const CurvePoint& pt : points.subspan(at, n)) {
            EncodeCurvePoint(pt, p);
            p += kCurvePointSize;
        }
        if (!write(std::span<const std::uint8_t>(piece.data(), n * kCurvePointSize))) return false;
    }
    return true;
}

bool WriteDataFile(const std::string& path, const DataInfoRecord& info, const ResultRecord& result,
                   std::span<const CurvePoint> points, AtLink atLink) {
    // An empty path fails before any file is opened.
    if (path.empty()) return false;
    AtomicFileWriter file{fs::path(path), NewFileAccess::Shared, atLink};
    // Because of the &&, Commit is reached only when the header and every piece were written.
    return WriteDataFileBytes(info, result, points,
                              [&file](std::span<const std::uint8_t> piece) { return file.Write(piece); }) &&
           file.Commit();
}

bool DecodeDataFile(std::span<const std::uint8_t> data, DataInfoRecord& info, ResultRecord& result,
                    std::vector<CurvePoint>& points) {
    // Cleared first, so a short header leaves no points behind.
    points.clear();
    ByteReader r(data);
    info.read(r);
    ReadResultRecord(r, result);
    if (r.isShort()) return false;
    // The point count comes from the data length, so a partial point at the end is ignored.
    const auto n = static_cast<std::size_t>(DataFilePointCount(static_cast<std::int64_t>(data.size())));
    points.resize(n);
    const std::uint8_t* p = data.data() + kDataHeaderSize;
    for (std::size_t i = 0; i < n; ++i, p += kCurvePointSize) points[i] = DecodeCurvePoint(p);
    return true;
}

// ---- Saving a tested sample ----

LocalStamp NowStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return LocalStamp{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string MakeTimeStampName(const LocalStamp& t) {
    std::string s;
    // The year is reduced to its last two digits, and each of the six parts is formatted with
    // "#00", giving twelve digits in the order year, month, day, hour, minute, second.
    for (int v : {t.year % 100, t.month, t.day, t.hour, t.minute, t.second}) s += FormatNumber(v, "#00");
    return s;
}

std::string MakeTimeStampName() { return MakeTimeStampName(NowStamp()); }

namespace {

// The NUL padding of a fixed text becomes blanks, so the trimming removes it.
std::string NulToBlankTrimmed(std::string_view s) {
    std::string t(s);
    std::replace(t.begin(), t.end(), '\0', ' ');
    return TrimBlanks(t);
}

}  // namespace

// The line is the first value field, the data file's stem in double quotes, then each value in its
// own format, ending with CR LF. Everything is in code page 949.
std::string BuildErpLine(const DataInfoRecord& info, std::string_view dataFile, std::span<const ErpValue> values) {
    std::string line = NulToBlankTrimmed(info.Value[0].raw());  // already code page 949
    line += ",\"";
    // The file name is held in UTF-8 while the line is code page 949, so only this part is
    // converted.
    line += ToCp949(GetFileStem(NulToBlankTrimmed(dataFile)));
    line += '"';
    for (const ErpValue& v : values) {
        line += ',';
        line += FormatNumber(v.value, v.format);
    }
    line += "\r\n";
    return line;
}

namespace {

// The k-th name of the ERP files of one moment: the stamp, then "_2", "_3", ...
fs::path ErpFileName(const fs::path& dir, std::string_view stamp, int k) {
    // For the stamp S, k = 1 gives "S.csv" and k = 3 gives "S_3.csv".
    return dir / (std::string(stamp) + (k == 1 ? std::string() : "_" + std::to_string(k)) + ".csv");
}
constexpr int kErpNamesPerMoment = 999;

std::string WriteErpFileNamed(const std::string& folder, std::string_view stamp, std::string_view line) {
    if (folder.empty()) return {};
    const fs::path dir(folder);
    // The line is written whole under the first free name; an existing
    // file is never replaced.
    for (int k = 1; k <= kErpNamesPerMoment; ++k) {
        const fs::path target = ErpFileName(dir, stamp, k);
        if (CreateNewFile(target, line)) return target.string();
        // Any failure other than an existing name ends the search, and the empty result means
        // nothing was written.
        if (LastFileErrorCode() != EEXIST) break;
    }
    return {};
}

}  // namespace

std::string WriteErpFile(const std::string& folder, const LocalStamp& t, std::string_view line) {
    return WriteErpFileNamed(folder, MakeTimeStampName(t), line);
}

// The names of this moment are searched in order for a file that already begins with this test's
// prefix. Such a file is reported as written (already) rather than written a second time.
// Otherwise the line goes under the first free name.
ErpSaveResult CompleteErpLine(std::string_view stamp, const DataInfoRecord& info, std::string_view dataFile,
                              std::span<const ErpValue> values) {
    ErpSaveResult out;
    out.wanted = true;
    const std::string folder = tSettings().Folders.Erp.clean();
    const std::string line = BuildErpLine(info, dataFile, values);
    // The date and the file name begin the line: the same test's line.
    const std::string begins = line.substr(0, line.find('"', line.find('"') + 1) + 1);
    if (!folder.empty()) {
        for (int k = 1; k <= kErpNamesPerMoment; ++k) {
            const fs::path name = ErpFileName(fs::path(folder), stamp, k);
            std::error_code ec;
            // Names are taken in order, so the first missing name ends the search.
            if (!fs::exists(fs::symlink_status(name, ec))) break;
            const std::optional<Bytes> held = ReadOwnFile(name, 64 * 1024);
            if (held && held->size() >= begins.size() && std::equal(begins.begin(), begins.end(), held->begin())) {
                out.written = true;
                out.file = name.string();
                out.already = true;
                return out;
            }
        }
    }
    // An empty folder gives an empty name, and so written is false.
    out.file = WriteErpFileNamed(folder, stamp, line);
    out.written = !out.file.empty();
    return out;
}

bool DataFileSave(std::span<const CurvePoint> points) {
    return WriteDataFile(sDataFile(), tDataInfo(), tResult(), points);
}

ErpSaveResult SaveErpLine(std::span<const ErpValue> values) { return SaveErpLine(values, NowStamp()); }

ErpSaveResult SaveErpLine(std::span<const ErpValue> values, const LocalStamp& now) {
    ErpSaveResult out;
    // With the ERP output switched off nothing is written, and wanted is false.
    out.wanted = tSettings().Folders.ErpOn != 0;
    if (!out.wanted) return out;
    const std::string line = BuildErpLine(tDataInfo(), sDataFile(), values);
    out.file = WriteErpFile(tSettings().Folders.Erp.clean(), now, line);
    out.written = !out.file.empty();
    return out;
}

// ---- Writing edited test information into the loaded files ----

SaveQuestion DataCompSaveQuestion() {
    static constexpr LanguageMessage kQuestion{{"수정된 데이터를 저장하겠습니까?", "Do you want to SAVE this data?"},
                                               {"파일저장 확인창", "FILE SAVE"}};
    return {std::string(kQuestion.text.In(tSettings().Language)), std::string(kQuestion.title.In(tSettings().Language))};
}

// Shape 0 is width times thickness, shape 1 a full circle of the diameter, and shape 2 a tube
// whose inner radius is the outer radius less the wall.
void RecomputeArea(DataInfoRecord& info, std::int16_t lengthUnit, std::int16_t areaUnit) {
    constexpr double kPi = 3.14159265358979;
    double area;
    switch (info.Shape) {
        case 0: area = info.Width * info.Thickness; break;
        case 1: {
            const double r = info.Diameter / 2;
            area = kPi * (r * r);
            break;
        }
        case 2: {
            const double r = info.Diameter / 2;
            const double ri = info.Diameter / 2 - info.Wall;
            const double outer = kPi * (r * r);
            double inner = kPi * (ri * ri);
            if (inner == outer) inner = 0;  // no wall: the full circle
            area = outer - inner;
            break;
        }
        default: return;  // 3 other: the area is typed, not computed
    }
    // The area is computed in the record's length unit and then passed through ChangeAreaUnit with
    // lengthUnit and areaUnit.
    info.Area = ChangeAreaUnit(area, lengthUnit, areaUnit);
}

namespace {

// Copies the fields of `source` (display units) that `flags` marks into
// `target`, whose lengths are in `lengthUnit` and area in `areaUnit`, then
// recomputes its area.
void ApplyEditedInfo(DataInfoRecord& target, const DataInfoRecord& source, std::int16_t lengthUnit,
                     std::int16_t areaUnit, const std::array<bool, kInfoFieldCount>& flags = aInfoChanged()) {
    const auto& u = tSettings().Units;
    auto flagged = [&flags](int j) { return flags[static_cast<std::size_t>(j)]; };
    auto length = [&](double v) { return ChangeLengthUnit(v, u.Length, lengthUnit); };
    // Flags 0..10 select titles, and flags 11..20 select the values at j - 11.
    for (int j = 0; j <= 10; ++j)
        if (flagged(j)) target.Title[static_cast<std::size_t>(j)] = source.Title[static_cast<std::size_t>(j)];
    for (int j = 11; j <= 20; ++j)
        if (flagged(j)) target.Value[static_cast<std::size_t>(j - 11)] = source.Value[static_cast<std::size_t>(j - 11)];
    if (flagged(kInfoRemark)) target.Remark = source.Remark;
    if (flagged(kInfoShape)) target.Shape = source.Shape;
    if (flagged(kInfoWidth)) target.Width = length(source.Width);
    if (flagged(kInfoThickness)) target.Thickness = length(source.Thickness);
    if (flagged(kInfoDiameter)) target.Diameter = length(source.Diameter);
    if (flagged(kInfoWall)) target.Wall = length(source.Wall);
    if (flagged(kInfoArea)) target.Area = ChangeAreaUnit(source.Area, u.Area, areaUnit);
    if (flagged(kInfoGaugeLength)) target.GaugeLength = length(source.GaugeLength);
    if (flagged(kInfoDiameterAfter)) target.DiameterAfter = length(source.DiameterAfter);
    if (flagged(kInfoGaugeAfter)) target.GaugeAfter = length(source.GaugeAfter);
    // Runs after the copy, so for shapes 0..2 a flagged typed area is replaced by the computed
    // one.
    RecomputeArea(target, lengthUnit, areaUnit);
}

// Rewrites the header of one data file (the whole file through a temporary
// file); the failure with its reason when the file no longer exists (it is
// not made again), is no sample data file or cannot be rewritten.
std::optional<FailedWrite> RewriteFileHeader(const std::string& path) {
    // An empty path is reported with the "no such file" message.
    if (path.empty()) return FailedWrite{path, std::generic_category().message(ENOENT)};
    // Only a regular file that exists is read, so nothing is created here.
    std::optional<Bytes> data = ReadWholeFile(Utf8Path(path));
    if (!data) return FailedWriteOf(path);
    DataInfoRecord header;
    // The file must hold at least a whole header, and that header must parse.
    if (data->size() < kDataHeaderSize ||
        !header.fromBytes(std::span<const std::uint8_t>(*data).first(DataInfoRecord::kFileSize)))
        return FailedWriteOf(path, EINVAL);
    // The target units are the file's own header units, not the display units.
    ApplyEditedInfo(header, tDataInfo(), header.LengthUnit, header.AreaUnit);
    const Bytes bytes = header.toBytes();
    // The header is copied over the file's first bytes, so it must be exactly the record size to
    // leave the result record and the points untouched.
    if (bytes.size() != DataInfoRecord::kFileSize) return FailedWriteOf(path, EINVAL);
    std::copy(bytes.begin(), bytes.end(), data->begin());
    if (WriteFileAtomic(Utf8Path(path), std::span<const std::uint8_t>(*data))) return std::nullopt;
    return FailedWriteOf(path);
}

}  // namespace

DataInfoRecord InfoAfterRelease() {
    // Starts from the backup copy of the test information.
    DataInfoRecord info = tDataInfoBackup();
    // The panel's entries only (the values measured after the break
    // included): the field titles (Data Item Setup) name the loaded files'
    // fields.
    std::array<bool, kInfoFieldCount> entries = aInfoChanged();
    // The title flags are cleared, so titles are never applied here.
    for (int j = kInfoTitleFirst; j <= kInfoRemarkTitle; ++j) entries[static_cast<std::size_t>(j)] = false;
    // With no entry flagged, the backup is returned unchanged.
    if (std::none_of(entries.begin(), entries.end(), [](bool f) { return f; })) return info;
    const auto& u = tSettings().Units;
    ApplyEditedInfo(info, tDataInfo(), u.Length, u.Area, entries);
    return info;
}

CompSaveResult DataCompSave(Prompts& prompts) {
    CompSaveResult out;
    const SaveQuestion q = DataCompSaveQuestion();
    // On a "no" answer nothing is written and answeredYes stays false.
    if (!prompts.Ask(q.text, q.title)) return out;
    out.answeredYes = true;
    const auto& u = tSettings().Units;
    for (LoadedSample& sample : LoadedSamples()) {
        // Only binary files are rewritten on disk. Every loaded sample's in-memory information is
        // updated, whether or not its file could be rewritten.
        if (sample.Format == kFormatBinary)
            if (auto failed = RewriteFileHeader(sample.File)) out.notWritten.push_back(std::move(*failed));
        ApplyEditedInfo(sample.Info, tDataInfo(), u.Length, u.Area);
    }
    // The flags are cleared even when some files failed; those files are listed in notWritten.
    aInfoChanged().fill(false);
    return out;
}

}  // namespace qirel
