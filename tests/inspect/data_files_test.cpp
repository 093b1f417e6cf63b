// qirel-inspect on sample data files, text samples and lot lists: dump shows
// what the program's writer put in a data file, write-dat writes through that
// writer (a dump written back gives the same bytes), and damaged files and bad
// descriptions end with a message and a non-zero exit.
#include <gtest/gtest.h>

#include <QJsonArray>

#include <cmath>
#include <filesystem>

#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/result_record.h"
#include "inspect/json_fields.h"
#include "inspect/record_fields.h"
#include "support/temp_dir.h"
#include "tool.h"

using namespace qirel;
using namespace qirel::inspect;
using namespace qirel::testing;
namespace fs = std::filesystem;

namespace {

void PutText(const fs::path& p, std::string_view text) { ASSERT_TRUE(WriteFileAtomic(p, text)); }

// A header, results and points with the values that are easy to lose: texts in
// Korean and with zero bytes, sums that are not short decimals, tiny and
// non-finite numbers.
struct Sample {
    DataInfoRecord info;
    ResultRecord result;
    std::vector<CurvePoint> points;
};

Sample AwkwardSample(int n) {
    Sample s;
    s.info.Signature.assign("VYX Config File V2.50");
    s.info.TestKind = 1;
    s.info.Title[0].assign("시험자");
    s.info.Value[0].assign("2019-07-04 10:11:12");
    s.info.Value[2].assignRaw(std::string("lot\0 7", 6));
    s.info.Remark.assign("비고: 0.1 + 0.2");
    s.info.Width = 0.1 + 0.2;
    s.info.Thickness = 1e-300;
    s.info.LoadUnit = 4;
    s.info.Cycle[1].StepSpeed[3] = 12.5;
    s.info.CutEnd = n - 1;
    FillSegmentIndex(s.info, n);
    s.result.Load = {1.5, 1300.25, 17, std::nan(""), 0};
    s.result.ElasticSlope = -HUGE_VAL;
    s.result.CheckIndex[4] = -7;
    s.result.Reserved.assign("");
    s.result.CurveArea = 123456.789;
    for (int i = 0; i < n; ++i)
        s.points.push_back({0.1 * i * i, 0.01 * i, 0, 0, 0.05 * i});
    return s;
}

QJsonArray ExpectedPointsJson(const std::vector<CurvePoint>& points, std::size_t n) {
    QJsonArray a;
    for (std::size_t i = 0; i < n && i < points.size(); ++i) a.append(ToJson(points[i]));
    return a;
}

}  // namespace

TEST(InspectDataFile, DumpShowsTheWritersFileAndWritingTheDumpBackGivesTheSameBytes) {
    TempDir dir;
    const Sample s = AwkwardSample(1000);
    const fs::path file = dir.path() / "Noname_001.dat";
    ASSERT_TRUE(WriteDataFile(file.string(), s.info, s.result, s.points));

    const ToolRun dump = RunTool({"dump", Arg(file)});
    ASSERT_TRUE(dump.exited);
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_EQ(dump.json["kind"].toString(), "dat");
    EXPECT_EQ(dump.json["pointCount"].toInt(), 1000);
    EXPECT_EQ(dump.json["header"], ToJson(s.info));
    // What is no number the writer put as 0.
    ResultRecord written = s.result;
    written.Load[3] = 0;
    written.ElasticSlope = 0;
    EXPECT_EQ(dump.json["result"], ToJson(written));
    EXPECT_EQ(dump.json["points"], ExpectedPointsJson(s.points, 1000));

    // The dump, written back by the program's writer, is the same file.
    const fs::path json = dir.path() / "dump.json";
    PutText(json, std::string_view(dump.out.constData(), static_cast<std::size_t>(dump.out.size())));
    const fs::path copy = dir.path() / "copy.dat";
    const ToolRun back = RunTool({"write-dat", Arg(copy), "--from", Arg(json)});
    ASSERT_EQ(back.code, 0) << back.err;
    EXPECT_EQ(FileBytes(copy), FileBytes(file));

    // --points limits the list, not the count.
    const ToolRun few = RunTool({"dump", Arg(file), "--points", "3"});
    ASSERT_EQ(few.code, 0) << few.err;
    EXPECT_EQ(few.json["pointCount"].toInt(), 1000);
    EXPECT_EQ(few.json["points"], ExpectedPointsJson(s.points, 3));
}

TEST(InspectDataFile, WriteDatThenDumpGivesTheDescribedHeaderResultsAndPoints) {
    TempDir dir;
    const fs::path json = dir.path() / "sample.json";
    PutText(json, R"({
        "header": {"TestKind": 5, "Width": 25, "GaugeLength": 50, "LoadUnit": 3,
                   "Title": ["박리", "", "", "", "", "", "", "", "", "", "Remark"]},
        "result": {"Load": [1, 2, 3, 4, 5], "MaxIndex": 2, "PeelAvgLoad": 0.30000000000000004},
        "points": [{"Load": 0, "Disp": 0, "Time": 0},
                   {"Load": 1.25, "Disp": 0.5, "Time": 0.1},
                   {"Load": 2.5, "Disp": 1, "Strength": 7, "Elong": 8, "Time": 0.2}]
    })");
    const fs::path file = dir.path() / "peel.dat";
    const ToolRun write = RunTool({"write-dat", Arg(file), "--from", Arg(json)});
    ASSERT_TRUE(write.exited);
    ASSERT_EQ(write.code, 0) << write.err;
    EXPECT_EQ(fs::file_size(file), 6000u + 3 * 40);

    const ToolRun dump = RunTool({"dump", Arg(file)});
    ASSERT_EQ(dump.code, 0) << dump.err;
    const QJsonObject h = dump.json["header"].toObject();
    EXPECT_EQ(h["TestKind"].toInt(), 5);
    EXPECT_EQ(h["Width"].toDouble(), 25);
    EXPECT_EQ(h["LoadUnit"].toInt(), 3);
    EXPECT_EQ(h["Title"].toArray()[0].toString(), QString::fromUtf8("박리") + QString(26, ' '));
    EXPECT_EQ(h["Title"].toArray()[10].toString(), "Remark" + QString(24, ' '));
    // Left out: zero, and a text never assigned.
    EXPECT_EQ(h["Speed"].toDouble(), 0);
    EXPECT_EQ(h["Remark"].toObject()["hex"].toString(), QString(1000, '0'));
    // The segment index as the end of a test fills it.
    const QJsonObject index = h["Index"].toObject();
    EXPECT_EQ(index["PointCount"].toInt(), 3);
    EXPECT_EQ(index["End"].toInt(), 6120);
    EXPECT_EQ(index["DataStart"].toInt(), 6000);
    EXPECT_EQ(index["SampleNo"].toInt(), 1);

    const QJsonObject r = dump.json["result"].toObject();
    EXPECT_EQ(r["Load"].toArray(), (QJsonArray{1, 2, 3, 4, 5}));
    EXPECT_EQ(r["MaxIndex"].toInt(), 2);
    EXPECT_EQ(r["PeelAvgLoad"].toDouble(), 0.1 + 0.2);
    const QJsonArray p = dump.json["points"].toArray();
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[1].toObject(), (QJsonObject{{"Load", 1.25}, {"Disp", 0.5}, {"Strength", 0}, {"Elong", 0}, {"Time", 0.1}}));
    EXPECT_EQ(p[2].toObject()["Strength"].toDouble(), 7);
}

TEST(InspectDataFile, DamagedFilesAndBadDescriptionsEndWithAMessage) {
    TempDir dir;
    const fs::path d = dir.path();
    const Sample s = AwkwardSample(3);
    const Bytes whole = EncodeDataFile(s.info, s.result, s.points);
    auto put = [&](const char* name, std::size_t size) {
        Bytes b(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(std::min(size, whole.size())));
        b.resize(size, 0x55);
        ASSERT_TRUE(WriteFileAtomic(d / name, std::span<const std::uint8_t>(b)));
    };
    put("short.dat", 5990);
    put("empty.dat", 6000);
    put("partial.dat", 6000 + 3 * 40 + 7);
    PutText(d / "notjson.json", "{\"header\": ");
    PutText(d / "array.json", "[]");
    PutText(d / "part.json", R"({"footer": {}})");
    PutText(d / "field.json", R"({"points": [{"Load": 1}, {"Load": "heavy"}]})");
    PutText(d / "count.json", R"({"pointCount": 5, "points": [{"Load": 1}]})");
    PutText(d / "ok.json", R"({"points": [{"Load": 1}]})");
    const fs::path out = d / "out.dat";

    struct Case {
        QStringList args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{"dump", Arg(d / "short.dat")}, 1, "5,990 bytes, too short for a data file"},
        {{"dump", Arg(d / "empty.dat")}, 1, "holds no point"},
        {{"dump", Arg(d / "partial.dat")}, 1, "ends in 7 bytes that are no whole point"},
        {{"write-dat", Arg(out), "--from", Arg(d / "missing.json")}, 1, "missing.json: no such file"},
        {{"write-dat", Arg(out), "--from", Arg(d / "notjson.json")}, 1, "notjson.json: not JSON"},
        {{"write-dat", Arg(out), "--from", Arg(d / "array.json")}, 1, "expected a JSON object"},
        {{"write-dat", Arg(out), "--from", Arg(d / "part.json")}, 1, "no part \"footer\""},
        {{"write-dat", Arg(out), "--from", Arg(d / "field.json")}, 1, "field.json: points[1].Load: expected a number"},
        {{"write-dat", Arg(out), "--from", Arg(d / "count.json")}, 1, "\"pointCount\" does not match the 1 points"},
        {{"write-dat", Arg(d / "no-folder" / "out.dat"), "--from", Arg(d / "ok.json")}, 1, "could not be written"},
        {{"write-dat", Arg(out)}, 2, "write-dat needs --from JSON"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_TRUE(run.exited) << what;
        EXPECT_EQ(run.code, c.code) << what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << what << "\n" << run.err;
    }
    EXPECT_FALSE(fs::exists(out));  // no refused description left a file

    // The whole points before a partial one are still shown.
    const ToolRun partial = RunTool({"dump", Arg(d / "partial.dat")});
    ASSERT_TRUE(partial.jsonOk);
    EXPECT_EQ(partial.json["pointCount"].toInt(), 3);
    EXPECT_EQ(partial.json["points"], ExpectedPointsJson(s.points, 3));
}

TEST(InspectTextFiles, ATextSampleAndALotListShowWhatTheProgramReads) {
    TempDir dir;
    // Column titles in Korean (code page 949) are taken in either language; a
    // value line that stops early keeps the earlier values.
    const std::string text = std::string("Compression\r\n") + "No,\xBD\xC3\xB0\xA3,\xBA\xAF\xC0\xA7,\xC7\xCF\xC1\xDF\r\n" +
                             ",min, mm ,KN\r\n" + "1,0,0,0\r\n" + "2,0.5,0.25,1.5\r\n" + "3,1,0.5\r\n";
    PutText(dir.path() / "sample.csv", text);
    const ToolRun csv = RunTool({"dump", Arg(dir.path() / "sample.csv")});
    ASSERT_TRUE(csv.exited);
    ASSERT_EQ(csv.code, 0) << csv.err;
    EXPECT_EQ(csv.json["TestKind"].toInt(), 1);
    EXPECT_EQ(csv.json["LoadUnit"].toInt(), 4);    // kN
    EXPECT_EQ(csv.json["LengthUnit"].toInt(), 0);  // mm
    EXPECT_EQ(csv.json["TimeUnit"].toInt(), 1);    // min
    EXPECT_EQ(csv.json["pointCount"].toInt(), 3);
    // Time in seconds, as the points of a data file hold it.
    const QJsonArray p = csv.json["points"].toArray();
    EXPECT_EQ(p[1].toObject(), (QJsonObject{{"Load", 1.5}, {"Disp", 0.25}, {"Strength", 0}, {"Elong", 0}, {"Time", 30}}));
    EXPECT_EQ(p[2].toObject()["Load"].toDouble(), 1.5);

    PutText(dir.path() / "three.csv", "Tension\r\nNo,Load\r\n,kgf\r\n");
    const ToolRun empty = RunTool({"dump", Arg(dir.path() / "three.csv")});
    EXPECT_EQ(empty.code, 1);
    EXPECT_NE(empty.err.find("holds no point line"), std::string::npos) << empty.err;

    // A lot list: its lines, and the file each names in the list's folder or
    // else in the data folder (that of a first start in the list's folder).
    PutText(dir.path() / "Noname.lot", "Noname_001.dat\r\n\xB0\xAD\xB5\xB5_002.dat\r\n\r\nC:\\Data\\x.dat\r\n");
    PutText(dir.path() / "Noname_001.dat", "");
    fs::create_directory(dir.path() / "Data");
    PutText(dir.path() / "Data" / "강도_002.dat", "");
    const ToolRun lot = RunTool({"dump", Arg(dir.path() / "Noname.lot")});
    ASSERT_EQ(lot.code, 0) << lot.err;
    EXPECT_EQ(lot.json["lines"].toArray(),
              (QJsonArray{"Noname_001.dat", QString::fromUtf8("강도_002.dat"), "", "C:\\Data\\x.dat"}));
    const QString folder = Arg(dir.path());
    EXPECT_EQ(lot.json["files"].toArray(), (QJsonArray{folder + "/Noname_001.dat",
                                                       folder + QString::fromUtf8("/Data/강도_002.dat"), "", ""}));
}
