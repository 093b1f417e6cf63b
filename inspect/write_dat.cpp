// write-dat: a sample data file from a JSON description, written by the
// program's own data-file writer.
#include <QJsonArray>
#include <QJsonParseError>

#include "core/data_file.h"
#include "core/fileio.h"
#include "core/data_info.h"
#include "inspect/commands.h"
#include "inspect/json_fields.h"
#include "inspect/record_fields.h"

namespace qirel::inspect {

namespace fs = std::filesystem;

namespace {

// The keys a dump of a data file adds around the three parts; a dump can be
// written back as it stands.
constexpr const char* kDumpKeys[] = {"file", "kind", "bytes", "complete"};

}  // namespace

int RunWriteDat(const fs::path& out, const fs::path& from) {
    const Bytes text = ReadInputFile(from);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size())),
        &error);
    if (error.error != QJsonParseError::NoError)
        throw CommandError(kExitBadFile, from.string() + ": not JSON (" + error.errorString().toStdString() +
                                             " at character " + std::to_string(error.offset) + ")");
    if (!doc.isObject()) throw CommandError(kExitBadFile, from.string() + ": expected a JSON object");
    const QJsonObject obj = doc.object();

    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string key = it.key().toStdString();
        bool known = key == "header" || key == "result" || key == "points" || key == "pointCount";
        for (const char* k : kDumpKeys) known = known || key == k;
        if (!known)
            throw CommandError(kExitBadFile, from.string() + ": no part \"" + key +
                                                 "\" in a data file (header, result, points)");
    }

    // Fields the description leaves out are zero, as in a record never
    // filled; the segment index, when left out, is filled as the end of a
    // test fills it.
    DataInfoRecord info;
    ResultRecord result;
    std::vector<CurvePoint> points;
    const QJsonValue header = obj.value("header");
    try {
        if (!header.isUndefined()) FromJson(header, info, "header");
        if (!obj.value("result").isUndefined()) FromJson(obj.value("result"), result, "result");
        const QJsonValue list = obj.value("points");
        if (!list.isUndefined()) {
            if (!list.isArray()) throw JsonInputError("points: expected an array of points");
            const QJsonArray a = list.toArray();
            points.resize(static_cast<std::size_t>(a.size()));
            for (qsizetype i = 0; i < a.size(); ++i)
                FromJson(a[i], points[static_cast<std::size_t>(i)], "points[" + std::to_string(i) + "]");
        }
    } catch (const JsonInputError& e) {
        throw CommandError(kExitBadFile, from.string() + ": " + e.what());
    }
    // A dump limited with --points holds fewer points than its file.
    if (const QJsonValue count = obj.value("pointCount"); !count.isUndefined()) {
        if (!count.isDouble() || count.toDouble() != static_cast<double>(points.size()))
            throw CommandError(kExitBadFile, from.string() + ": \"pointCount\" does not match the " +
                                                 std::to_string(points.size()) +
                                                 " points listed (a dump made with --points?)");
    }
    if (points.size() > static_cast<std::size_t>(INT32_MAX))
        throw CommandError(kExitBadFile, from.string() + ": more points than a data file can hold");
    if (!header.isObject() || !header.toObject().contains("Index"))
        FillSegmentIndex(info, static_cast<std::int32_t>(points.size()));

    if (!WriteDataFile(out.string(), info, result, points))
        throw CommandError(kExitBadFile, out.string() + ": could not be written (" + LastFileError() + ")");

    std::error_code ec;
    QJsonObject done;
    done.insert("file", QString::fromStdString(out.string()));
    done.insert("bytes", static_cast<qint64>(fs::file_size(out, ec)));
    done.insert("pointCount", static_cast<qint64>(points.size()));
    PrintJson(done);
    return kExitOk;
}

}  // namespace qirel::inspect
