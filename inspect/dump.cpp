// dump: a file read by the program's own reader, every field as JSON.
#include <QJsonArray>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/loaded_samples.h"
#include "core/lot_list.h"
#include "core/save_path.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "inspect/commands.h"
#include "inspect/json_fields.h"
#include "inspect/record_fields.h"

namespace qirel::inspect {

namespace fs = std::filesystem;

namespace {

// Pairs each FileKind with the lowercase name that `--kind` accepts and that the JSON "kind" field
// shows; FileKindFromName and FileKindName both scan kKindNames, so the two directions always
// agree.
struct KindName {
    FileKind kind;
    const char* name;
};
// One entry per FileKind enumerator; FileKindName returns an empty string for a kind that has no
// entry here.
constexpr KindName kKindNames[] = {
    {FileKind::SetCh, "setch"}, {FileKind::SetCom, "setcom"}, {FileKind::DataInfo, "datainfo"},
    {FileKind::Calibrat, "calibrat"}, {FileKind::Dat, "dat"}, {FileKind::Csv, "csv"}, {FileKind::Lot, "lot"},
};

// Lowers ASCII letters only; any other byte, including those of multibyte UTF-8 characters, stays
// as it is, so name comparisons ignore case only for A–Z.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The folder the file lies in, as the program folder whose defaults the
// record starts from.
fs::path FolderOf(const fs::path& path) {
    // The path is made absolute first, so a bare name such as "SetCh.cfg" gives the current
    // directory rather than an empty parent; if that fails, the parent of the path as given is
    // used, which can be empty.
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    return (ec ? path : abs).parent_path();
}

// The three fields every dump's JSON begins with; `bytes` is the size of the file as read, not the
// size of the record.
QJsonObject Header(const fs::path& path, FileKind kind, std::size_t bytes) {
    QJsonObject o;
    o.insert("file", QString::fromStdString(path.string()));
    o.insert("kind", FileKindName(kind));
    o.insert("bytes", static_cast<qint64>(bytes));
    return o;
}

// The size checks of a record file: `recordBytes` is what the record takes
// (0 when the reader found no whole record), `size` that size in words.
void CheckRecordSize(DumpResult& r, const fs::path& path, std::size_t bytes, std::size_t recordBytes,
                     bool whole, const char* what, const std::string& size) {
    // With recordBytes 0 the field is left out.
    if (recordBytes > 0) r.json.insert("recordBytes", static_cast<qint64>(recordBytes));
    r.json.insert("complete", whole);
    // A short record is reported first and alone; extra bytes are checked only for a whole record.
    // Example: a 1,000-byte file whose record takes 900 bytes gets trailingBytes 100 and "1,000
    // bytes, 100 more than …".
    if (!whole) {
        r.problems.push_back(path.string() + ": " + CountText(bytes) + " bytes, too short for " + what + " (" +
                             size + "): damaged or of another kind; the fields after its end keep their defaults");
    } else if (bytes > recordBytes) {
        r.json.insert("trailingBytes", static_cast<qint64>(bytes - recordBytes));
        r.problems.push_back(path.string() + ": " + CountText(bytes) + " bytes, " + CountText(bytes - recordBytes) +
                             " more than " + what + " (" + size +
                             "): of another kind, or with bytes after the record that the program keeps unread");
    }
}

// The usual case: the size in words is just the record size as a count, e.g. "116,820 bytes".
void CheckRecordSize(DumpResult& r, const fs::path& path, std::size_t bytes, std::size_t recordBytes,
                     bool whole, const char* what) {
    CheckRecordSize(r, path, bytes, recordBytes, whole, what, CountText(recordBytes) + " bytes");
}

}  // namespace

std::optional<FileKind> FileKindFromName(std::string_view name) {
    // Lowered first, so "SetCh", "SETCH" and "setch" all match.
    const std::string n = Lower(std::string(name));
    for (const auto& k : kKindNames)
        if (n == k.name) return k.kind;
    return std::nullopt;
}

const char* FileKindName(FileKind kind) {
    for (const auto& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "";
}

std::optional<FileKind> FileKindFromPath(const fs::path& path) {
    // The exact record file names are tried before the extension, so those names win whatever
    // their extension is; after them, "x.DAT" lowers to ".dat" and gives Dat, and any other name
    // gives nullopt.
    const std::string name = Lower(path.filename().string());
    if (name == Lower(kSettingsFileName)) return FileKind::SetCh;
    if (name == Lower(kCommFileName)) return FileKind::SetCom;
    if (name == Lower(kDataInfoFileName)) return FileKind::DataInfo;
    if (name == Lower(kCalibrationFileName)) return FileKind::Calibrat;
    const std::string ext = Lower(path.extension().string());
    if (ext == ".dat") return FileKind::Dat;
    if (ext == ".csv") return FileKind::Csv;
    if (ext == ".lot") return FileKind::Lot;
    return std::nullopt;
}

Bytes ReadInputFile(const fs::path& path) {
    std::error_code ec;
    // The error code is not checked: when the status cannot be found, fs::exists is false for it,
    // so that case is reported as "no such file".
    const auto status = fs::status(path, ec);
    if (!fs::exists(status)) throw CommandError(kExitBadFile, path.string() + ": no such file");
    if (!fs::is_regular_file(status)) throw CommandError(kExitBadFile, path.string() + ": not a regular file");
    auto data = ReadWholeFile(path);
    if (!data) throw CommandError(kExitBadFile, path.string() + ": cannot be read");
    return std::move(*data);
}

// Puts a comma before every digit whose count of following digits is a multiple of three, skipping
// the first digit. Example: 116820 has 6 digits; at i = 3, 6 − 3 = 3, so "116,820"; 999 stays
// "999".
std::string CountText(std::uint64_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

void PrintJson(const QJsonObject& obj) {
    const QByteArray text = FormatJson(obj);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    // Flushed so that the JSON is out before the messages that RunDump writes to standard error
    // after it.
    std::fflush(stdout);
}

void PrintMessage(const std::string& text) {
    std::fputs(("qirel-inspect: " + text + "\n").c_str(), stderr);
}

DumpResult DumpSettingsFile(const fs::path& path, const Bytes& data) {
    DumpResult r;
    r.json = Header(path, FileKind::SetCh, data.size());
    // The settings defaults, which depend on the file's folder, are set before decoding because
    // DecodeSettings writes into the shared tSettings, and the fields a short file does not reach
    // keep these defaults.
    SetSettingsDefaults(FolderOf(path));
    const bool whole = DecodeSettings(data, tSettings());
    CheckRecordSize(r, path, data.size(), kSettingsFileBytes, whole, "a settings file");
    r.json.insert("tSettings", ToJson(tSettings()));
    return r;
}

DumpResult DumpCommFile(const fs::path& path, const Bytes& data) {
    DumpResult r;
    r.json = Header(path, FileKind::SetCom, data.size());
    CommSettings comm = CommSettings::Defaults();
    // fromBytes returns the bytes the record took, 0 when no whole record was found; the record's
    // length varies with its parity text, so a short file is described in words instead of a
    // count.
    const std::size_t length = comm.fromBytes(data);
    CheckRecordSize(r, path, data.size(), length, length > 0, "a serial settings file",
                    length > 0 ? CountText(length) + " bytes"
                               : std::string("14 bytes and the bytes of its parity text"));
    r.json.insert("tComm", ToJson(comm));
    return r;
}

DumpResult DumpDataInfoFile(const fs::path& path, const Bytes& data) {
    DumpResult r;
    r.json = Header(path, FileKind::DataInfo, data.size());
    // The test information defaults take their units from the settings, so the settings defaults
    // must be in place first.
    SetSettingsDefaults(FolderOf(path));
    const auto& u = tSettings().Units;
    DataInfoRecord info;
    SetInfoDefaults(info, InfoUnits{u.Load, u.Length, u.Stress, u.Time, u.Area, u.Temp});
    const bool whole = info.fromBytes(data);
    CheckRecordSize(r, path, data.size(), DataInfoRecord::kFileSize, whole, "a test information file");
    r.json.insert("tDataInfo", ToJson(info));
    return r;
}

DumpResult DumpCalibrationFile(const fs::path& path, const Bytes& data) {
    DumpResult r;
    r.json = Header(path, FileKind::Calibrat, data.size());
    // Fills the four shared calibration records with defaults, which ParseCalibrationFile then
    // overwrites as far as the file reaches.
    SetCalibrationDefaults();
    const bool whole = ParseCalibrationFile(data, tMachineSetup(), tRangeOutput(), aLinearisation(), tTestControl());
    CheckRecordSize(r, path, data.size(), kCalibrationFileSize, whole, "a calibration file");
    r.json.insert("tMachineSetup", ToJson(tMachineSetup()));
    r.json.insert("tRangeOutput", ToJson(tRangeOutput()));
    r.json.insert("aLinearisation", ToJson(aLinearisation()));
    r.json.insert("tTestControl", ToJson(tTestControl()));
    return r;
}

namespace {

// The points as JSON, the first `maxPoints` of them when given.
QJsonArray PointsJson(std::span<const CurvePoint> points, std::optional<std::int64_t> maxPoints) {
    std::size_t n = points.size();
    // A negative maxPoints becomes a very large unsigned value here, so all points are kept.
    // Example: 500 points with maxPoints 100 gives 100 points.
    if (maxPoints && static_cast<std::uint64_t>(*maxPoints) < n) n = static_cast<std::size_t>(*maxPoints);
    QJsonArray a;
    for (std::size_t i = 0; i < n; ++i) a.append(ToJson(points[i]));
    return a;
}

}  // namespace

DumpResult DumpDataFile(const fs::path& path, const Bytes& data, std::optional<std::int64_t> maxPoints) {
    DumpResult r;
    r.json = Header(path, FileKind::Dat, data.size());
    DataInfoRecord info;
    ResultRecord result;
    std::vector<CurvePoint> points;
    // pointCount below is always the full count, even when PointsJson clips the array.
    const bool whole = DecodeDataFile(data, info, result, points);
    r.json.insert("complete", whole);
    r.json.insert("pointCount", static_cast<qint64>(points.size()));
    r.json.insert("header", ToJson(info));
    r.json.insert("result", ToJson(result));
    r.json.insert("points", PointsJson(points, maxPoints));
    if (!whole) {
        r.problems.push_back(path.string() + ": " + CountText(data.size()) +
                             " bytes, too short for a data file (6,000 bytes of test information and results "
                             "before the points): damaged or of another kind");
        // The early return keeps the remainder check below from running, where data.size() −
        // kDataHeaderSize would wrap for a file shorter than the header.
        return r;
    }
    if (points.empty())
        r.problems.push_back(path.string() + ": holds no point; the program loads it as a sample without a curve "
                                              "(a test stopped before its first point)");
    // Example with the 6,000-byte header and 40-byte points named in the messages: a file of 6,085
    // bytes leaves 85 % 40 = 5 bytes, reported as "ends in 5 bytes".
    if (const std::size_t rest = (data.size() - kDataHeaderSize) % kCurvePointSize; rest != 0)
        r.problems.push_back(path.string() + ": ends in " + CountText(rest) +
                             " bytes that are no whole point (40 bytes): damaged; they are not read");
    return r;
}

DumpResult DumpTextExport(const fs::path& path, const Bytes& data, std::optional<std::int64_t> maxPoints) {
    DumpResult r;
    r.json = Header(path, FileKind::Csv, data.size());
    // A text sample starts from the test information of the moment: here that
    // of a first start.
    SetSettingsDefaults(FolderOf(path));
    SetLanguageUnitNames();
    const auto& u = tSettings().Units;
    SetInfoDefaults(InfoUnits{u.Load, u.Length, u.Stress, u.Time, u.Area, u.Temp});
    // Reset so that no result left from an earlier step is carried into the sample.
    tResult() = ResultRecord{};
    LoadedSample sample;
    sample.File = path.string();
    sample.Format = kFormatText;
    // The reader opens the file by its name and does not use `data`, which serves only for the
    // byte count in the header.
    const bool read = ReadTextSample(sample.File, sample, CurrentReadConditions(0));
    const DataInfoRecord& info = sample.Info;
    const std::vector<CurvePoint> points = sample.Curve.StoredPoints();
    r.json.insert("complete", read);
    r.json.insert("TestKind", info.TestKind);
    r.json.insert("LoadUnit", info.LoadUnit);
    r.json.insert("LengthUnit", info.LengthUnit);
    r.json.insert("StressUnit", info.StressUnit);
    r.json.insert("TimeUnit", info.TimeUnit);
    r.json.insert("pointCount", static_cast<qint64>(points.size()));
    r.json.insert("points", PointsJson(points, maxPoints));
    // An empty sample is reported as having no point lines even when the read also failed; the
    // column-line problem is given only for a sample that has points.
    if (points.empty())
        r.problems.push_back(path.string() + ": holds no point line (a text sample has a test kind line, a column "
                                             "line and a unit line, then one point a line)");
    else if (!read)
        r.problems.push_back(path.string() + ": its column line names no load, displacement, strength, elongation "
                                             "or time: not a text sample");
    return r;
}

DumpResult DumpLotFile(const fs::path& path, const Bytes& data) {
    DumpResult r;
    r.json = Header(path, FileKind::Lot, data.size());
    // The list is read again by its path; `data` gives only the size in the header.
    const auto lines = ReadLotList(path.string());
    if (!lines) throw CommandError(kExitBadFile, path.string() + ": cannot be read");
    // Where opening the list looks for each line's file: the list's own folder,
    // then the data folder of the current test kind (here that of a first
    // start in the list's folder).
    SetSettingsDefaults(FolderOf(path));
    const std::string lotFolder = FolderOf(path).string();
    QJsonArray text, files;
    for (const std::string& line : *lines) {
        text.append(QString::fromStdString(line));
        files.append(QString::fromStdString(ResolveLotLine(line, lotFolder, CurrentDataFolder())));
    }
    r.json.insert("lines", text);
    r.json.insert("files", files);
    return r;
}

DumpResult DumpFile(const fs::path& path, FileKind kind, std::optional<std::int64_t> maxPoints) {
    // The file is read once, and a missing or unreadable file ends the command here, before any
    // kind is chosen.
    const Bytes data = ReadInputFile(path);
    switch (kind) {
        case FileKind::SetCh: return DumpSettingsFile(path, data);
        case FileKind::SetCom: return DumpCommFile(path, data);
        case FileKind::DataInfo: return DumpDataInfoFile(path, data);
        case FileKind::Calibrat: return DumpCalibrationFile(path, data);
        case FileKind::Dat: return DumpDataFile(path, data, maxPoints);
        case FileKind::Csv: return DumpTextExport(path, data, maxPoints);
        case FileKind::Lot: return DumpLotFile(path, data);
    }
    // Reached only for a value that is none of the enumerators.
    throw CommandError(kExitUsage, "unknown kind of file");
}

int RunDump(const fs::path& path, std::optional<FileKind> kind, std::optional<std::int64_t> maxPoints) {
    // A kind given on the command line wins over the one the file name gives.
    if (!kind) kind = FileKindFromPath(path);
    if (!kind) {
        // Throws kExitBadFile for a missing or unreadable file, so that case is reported before
        // the usage error below.
        ReadInputFile(path);  // a missing file is told as such first
        throw CommandError(kExitUsage, path.string() +
                                           ": the name does not tell the kind of file; give --kind "
                                           "setch|setcom|datainfo|calibrat|dat|csv|lot");
    }
    DumpResult r = DumpFile(path, *kind, maxPoints);
    PrintJson(r.json);
    for (const auto& p : r.problems) PrintMessage(p);
    // The JSON is printed even when there are problems; any problem makes the exit code
    // kExitBadFile.
    return r.problems.empty() ? kExitOk : kExitBadFile;
}

}  // namespace qirel::inspect
