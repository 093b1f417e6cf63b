// qirel-inspect export: a data file written by the program's writer, loaded
// and exported with the conversion options of a program folder; the ".csv"
// opens again as a sample, the ".txt" has its fixed fields.
#include <gtest/gtest.h>

#include <QJsonArray>

#include <filesystem>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/data_file.h"
#include "core/data_info.h"
#include "core/fileio.h"
#include "core/settings.h"
#include "core/settings_defaults.h"
#include "support/temp_dir.h"
#include "tool.h"

using namespace qirel;
using namespace qirel::testing;
namespace fs = std::filesystem;

namespace {

// Reads a file whole into a string, or gives "<missing>" when it cannot be read, so an export that
// was never written fails the comparison with a readable value.
std::string Text(const fs::path& p) {
    auto b = ReadWholeFile(p);
    return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
}

class InspectExport : public ::testing::Test {
protected:
    void SetUp() override {
        home = dir.path() / "home";
        fs::create_directory(home);
        // Korean, kgf and mm; every second point; number, displacement and load.
        SetSettingsDefaults(home);
        tSettings().Language = 0;
        tSettings().Units.Load = 1;
        tSettings().Units.Length = 0;
        tSettings().TextExport.Step = 2;
        tSettings().TextExport.Column = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0};
        // The settings are saved into the home folder, and every tool run below reads them from
        // there through --home.
        ASSERT_TRUE(SaveSettings(home));

        DataInfoRecord info;
        info.Signature.assign("VYX Config File V2.50");
        info.TestKind = 0;
        info.LoadUnit = 1;
        info.LengthUnit = 0;
        std::vector<CurvePoint> points;
        // Point i carries 2.5·i in its first field and 0.125·i in its second; the exported rows
        // show them as load and displacement, so point 4 prints as 0.50 mm and 10.0 kgf.
        for (int i = 0; i < 11; ++i) points.push_back({2.5 * i, 0.125 * i, 0, 0, 0.1 * i});
        FillSegmentIndex(info, 11);
        sample = dir.path() / "S1.dat";
        ASSERT_TRUE(WriteDataFile(sample.string(), info, ResultRecord{}, points));
    }
    TempDir dir;
    fs::path home, sample;
};

}  // namespace

TEST_F(InspectExport, WritesTheExportOfTheSaveCommand) {
    const fs::path csv = dir.path() / "S1.csv";
    // The tool reports its exit, its exit code, its error text and a JSON summary of what it
    // wrote.
    const ToolRun run = RunTool({"export", Arg(sample), "--csv", Arg(csv), "--home", Arg(home)});
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.json["rows"].toInt(), 5);  // points 0, 2, … 8 (the last is cut)
    EXPECT_EQ(run.json["kind"].toString(), "csv");
    // The CSV is in code page 949 with CR LF line ends: a title line, the column titles and a
    // units line, then one row per kept point, numbered 1, 2, and so on.
    EXPECT_EQ(FromCp949(Text(csv)),
              "인장시험\r\n순번,변위,하중\r\n,mm,kgf\r\n1,0.00,0.0\r\n2,0.25,5.0\r\n3,0.50,10.0\r\n4,0.75,15.0\r\n"
              "5,1.00,20.0\r\n");

    // The export opens as a sample with the same loads.
    const ToolRun back = RunTool({"analyze", Arg(csv), "--home", Arg(home)});
    ASSERT_EQ(back.code, 0) << back.err;
    // Reading the CSV back gives as many points as rows were written.
    EXPECT_EQ(back.json["samples"].toArray()[0].toObject()["pointCount"].toInt(), 5);

    const fs::path txt = dir.path() / "S1.txt";
    const ToolRun fixed = RunTool({"export", Arg(sample), "--txt", Arg(txt), "--home", Arg(home)});
    ASSERT_EQ(fixed.code, 0) << fixed.err;
    std::vector<std::string> lines;
    const std::string raw = Text(txt);
    // Splits the text at each CR LF; any text after the last CR LF is not kept.
    for (std::size_t pos = 0, end; (end = raw.find("\r\n", pos)) != std::string::npos; pos = end + 2)
        lines.push_back(raw.substr(pos, end - pos));
    // Three header lines come before the five rows.
    ASSERT_EQ(lines.size(), 3u + 5u);
    // The lengths are checked in bytes, not characters: three right-aligned fields of 12 bytes
    // each.
    EXPECT_EQ(lines[1].size(), 36u);  // each Hangul title 4 bytes in a field of 12
    EXPECT_EQ(FromCp949(lines[1]), "        순번        변위        하중");
    EXPECT_EQ(lines[2], "                      mm         kgf");
    // The second row belongs to point 2: the number 2, 0.25 mm and 5.0 kgf, each right-aligned in
    // its 12 bytes.
    EXPECT_EQ(lines[4], "           2        0.25         5.0");
}

TEST_F(InspectExport, BadCommandLinesAndFilesEndWithAMessage) {
    const fs::path out = dir.path() / "out.csv";
    struct Case {
        QStringList args;
        int code;
        const char* message;
    };
    // Command lines that are wrong end with code 2, and files that cannot be read or written end
    // with code 1.
    const Case cases[] = {
        {{"export", Arg(sample)}, 2, "either --txt OUT or --csv OUT"},
        {{"export", Arg(sample), "--txt", Arg(out), "--csv", Arg(out)}, 2, "either --txt OUT or --csv OUT"},
        {{"export", "--csv", Arg(out)}, 2, "export takes one FILE"},
        {{"export", Arg(dir.path() / "missing.dat"), "--csv", Arg(out)}, 1, "no such file"},
        {{"export", Arg(sample), "--csv", Arg(dir.path() / "no" / "out.csv")}, 1, "cannot be written"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_TRUE(run.exited) << what;
        EXPECT_EQ(run.code, c.code) << what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << what << "\n" << run.err;
    }
    // No failing run leaves the output file behind, not even the run that names it for both --txt
    // and --csv.
    EXPECT_FALSE(fs::exists(out));
}
