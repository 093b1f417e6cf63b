// The text export: its bytes in both file kinds and both languages (code page
// 949 field widths), the comma-separated form read back as a sample, and what
// a failed write leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/sample_reading.h"
#include "core/data_file.h"
#include "core/numfmt.h"
#include "core/sample_test_support.h"
#include "core/settings_defaults.h"
#include "support/write_failures.h"
#include "tools/text_conversion.h"
#include "tools/text_export.h"

using namespace qirel;
using namespace qirel::sampletest;
namespace fs = std::filesystem;

namespace {

// Display units kgf, mm, kgf/mm², sec; the tension kind's decimals: load 1,
// displacement 2, strength 1, elongation 1, time 2 (the defaults).
class TextExportTest : public SampleTest {
protected:
    // The unit and language choices are laid over the defaults written to the test folder, so
    // every test starts in kgf and mm with the English texts (language 1), as the goldens below
    // expect.
    void SetUp() override {
        SampleTest::SetUp();
        SetSettingsDefaults(dir.path());
        DisplayKgfMm();
        Language(1);
    }
    // The unit names are refreshed after the language changes because the unit line depends on it:
    // in English "kgf/mm²" is written "kgf/mm^2", and in Korean it is the 8-byte code page 949
    // form.
    void Language(int language) {
        tSettings().Language = static_cast<std::int16_t>(language);
        SetLanguageUnitNames();
    }
    // Every tick is cleared before the listed indices are set, so an empty list leaves no column
    // at all. The "no column" cases in EdgeLayouts rely on this.
    static void Columns(std::initializer_list<int> ticked) {
        tSettings().TextExport.Column.fill(0);
        for (int k : ticked) tSettings().TextExport.Column[static_cast<std::size_t>(k)] = 1;
    }
    // The names are sorted so that a comparison does not depend on directory iteration order. The
    // failed-write test uses this to show that no temporary or partial file is left beside the
    // target.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Two rows whose texts round: 0.125 and 1.005 are halves on their 15-digit
// form, 0.25 is one exactly.
const std::vector<CurvePoint> kRows = {
    {5, 0.1, 0.25, 0.2, 0.5},
    {12.34, 0.125, 0.617, 0.25, 1.005},
};

}  // namespace

// Each cell is right-aligned in a 12-byte field in the fixed-width kind and comma-separated in the
// other, and every line ends in CRLF. Row 2 traces the rounding: time 1.005 at 2 decimals gives
// 1.01, displacement 0.125 gives 0.13, load 12.34 at 1 decimal gives 12.3, elongation 0.25 gives
// 0.3 and strength 0.617 gives 0.6.
TEST_F(TextExportTest, GoldenBytesInBothKindsAndLanguages) {
    struct Case {
        int language;
        int fileKind;
        const char* bytes;
    };
    // A CurvePoint holds load, displacement, strength, elongation and time in that order. The
    // columns come out as Number, Time, Disp, Load, Elong, Strength whatever that order is.
    const Case cases[] = {
        {1, 0,
         "Tension\r\n"
         "      Number        Time        Disp        Load       Elong    Strength\r\n"
         "                     sec          mm         kgf           %    kgf/mm^2\r\n"
         "           1        0.50        0.10         5.0         0.2         0.3\r\n"
         "           2        1.01        0.13        12.3         0.3         0.6\r\n"},
        {1, 1,
         "Tension\r\n"
         "Number,Time,Disp,Load,Elong,Strength\r\n"
         ",sec,mm,kgf,%,kgf/mm^2\r\n"
         "1,0.50,0.10,5.0,0.2,0.3\r\n"
         "2,1.01,0.13,12.3,0.3,0.6\r\n"},
        // Korean: "인장시험"; each two-syllable title is 4 bytes wide and gets
        // 8 blanks; "kgf/mm²" is 8 bytes.
        {0, 0,
         "\xC0\xCE\xC0\xE5\xBD\xC3\xC7\xE8\r\n"
         "        \xBC\xF8\xB9\xF8        \xBD\xC3\xB0\xA3        \xBA\xAF\xC0\xA7"
         "        \xC7\xCF\xC1\xDF        \xBD\xC5\xC0\xB2        \xB0\xAD\xB5\xB5\r\n"
         "                     sec          mm         kgf           %    kgf/mm\xA9\xF7\r\n"
         "           1        0.50        0.10         5.0         0.2         0.3\r\n"
         "           2        1.01        0.13        12.3         0.3         0.6\r\n"},
        {0, 1,
         "\xC0\xCE\xC0\xE5\xBD\xC3\xC7\xE8\r\n"
         "\xBC\xF8\xB9\xF8,\xBD\xC3\xB0\xA3,\xBA\xAF\xC0\xA7,\xC7\xCF\xC1\xDF,\xBD\xC5\xC0\xB2,\xB0\xAD\xB5\xB5\r\n"
         ",sec,mm,kgf,%,kgf/mm\xA9\xF7\r\n"
         "1,0.50,0.10,5.0,0.2,0.3\r\n"
         "2,1.01,0.13,12.3,0.3,0.6\r\n"},
    };
    // The language is switched before the layout is built, because CurrentTextExportLayout takes
    // its titles and units from the current settings.
    for (const Case& c : cases) {
        Language(c.language);
        const std::string bytes = EncodeTextExport(CurrentTextExportLayout(kTension), c.fileKind, kRows);
        EXPECT_EQ(bytes, c.bytes) << "language " << c.language << ", kind " << c.fileKind;
        // The file holds the same bytes.
        const std::string path = file("out" + std::to_string(c.language) + std::to_string(c.fileKind));
        // The written file is read back to check that the file path gives byte for byte what
        // EncodeTextExport returns.
        ASSERT_TRUE(WriteTextExportFile(path, CurrentTextExportLayout(kTension), c.fileKind, kRows, nullptr));
        EXPECT_EQ(ReadText(path), c.bytes);
    }
}

TEST_F(TextExportTest, EdgeLayouts) {
    struct Case {
        const char* name;
        std::vector<int> columns;
        int sampleKind;
        int fileKind;
        std::vector<CurvePoint> rows;
        const char* bytes;
    };
    // The columns appear in their fixed order, not the order they were ticked: {kTextLoad,
    // kTextTime} gives Time before Load. A 13-byte load text, 12345678901.3, is neither cut nor
    // padded, so it runs straight on from "2.00". With kind 9 the unit line of Number is 12
    // blanks. A value of -0.001 at 2 decimals prints as "0.00" with no sign.
    const Case cases[] = {
        {"a value longer than its field runs into the next", {kTextLoad, kTextTime}, kTension, 0,
         {{12345678901.25, 0, 0, 0, 2}},
         "Tension\r\n"
         "        Time        Load\r\n"
         "         sec         kgf\r\n"
         "        2.0012345678901.3\r\n"},
        {"no rows: the three header lines", {kTextNumber, kTextLoad}, kTension, 1, {},
         "Tension\r\nNumber,Load\r\n,kgf\r\n"},
        {"no column: the kind, then empty lines", {}, kTension, 0, kRows, "Tension\r\n\r\n\r\n\r\n\r\n"},
        {"no column, comma-separated", {}, kTension, 1, kRows, "Tension\r\n\r\n\r\n\r\n\r\n"},
        {"peel: strength per length", {kTextStrength}, kPeel, 1, {{0, 0, 1.25, 0, 0}},
         "Peel Test\r\nStrength\r\nkgf/mm\r\n1.3\r\n"},
        {"a kind outside 0..6 leaves line 1 empty", {kTextNumber}, 9, 0, kRows,
         "\r\n      Number\r\n            \r\n           1\r\n           2\r\n"},
        {"negative values (one that rounds to zero has no sign) and the number counts rows",
         {kTextNumber, kTextDisp}, kTension, 1,
         {{0, -0.001, 0, 0, 0}, {0, -1.5, 0, 0, 0}}, "Tension\r\nNumber,Disp\r\n,mm\r\n1,0.00\r\n2,-1.50\r\n"},
    };
    for (const Case& c : cases) {
        // The ticks are cleared for each case, so the columns of an earlier case do not carry over
        // into this one.
        Columns({});
        for (int k : c.columns) tSettings().TextExport.Column[static_cast<std::size_t>(k)] = 1;
        EXPECT_EQ(EncodeTextExport(CurrentTextExportLayout(c.sampleKind), c.fileKind, c.rows), c.bytes) << c.name;
    }
}

// Every cell of a long export is FormatFixed's text of its value, whatever
// the value and its decimals (halves on the 15-digit form, signs, zeros,
// values too large or not finite for the fast way, values next to where the
// fast way ends), in both file kinds; the rows are numbered on across the
// blocks the export is formatted in.
TEST_F(TextExportTest, EveryCellIsTheTextOfItsValue) {
    // These values sit on the rounding edges named above the test. The NaN and infinity entries
    // check only that the export gives the same text as FormatFixed.
    std::vector<double> tricky = {0.0,        -0.0,       0.5,         1.005,      2.675,       0.125,
                                  1e-20,      0.045,      9.995,       99999.5,    99999999.5,  1e15,
                                  4e15,       1e20,       1e300,       5e-324,     0.1 + 0.2,   1234.5665,
                                  0.99999999999999994,     999999999.99999,        12345678.25, 0.0005,
                                  std::nan(""), INFINITY, 1.45,        7.0,        0.35,        1e-5};
    // Next to 10^8 once scaled by each number of decimals.
    for (int d = 0; d <= 5; ++d) {
        // Scaled by 10^d, edge is 1e8. For d = 2 the loop adds 1e6, the double just below it, and
        // 999999.995, 999999.985 and 999999.975, which are halves of the last decimal just under
        // that bound.
        const double edge = 1e8 / std::pow(10.0, d);
        const double unit = 1 / std::pow(10.0, d);
        for (double v : {edge, std::nextafter(edge, 0.0), edge - 0.5 * unit, edge - 1.5 * unit, edge - 2.5 * unit})
            tricky.push_back(v);
    }
    // Within a few parts in 10^15 of a half of the last decimal: the
    // 15-digit form is the half, the value itself is not.
    for (double half : {1.2345, 0.125, 2.5, 1234.5665, 0.0105, 99.995})
        for (int k = -4; k <= 4; ++k) tricky.push_back(half * (1 + k * 1e-15));
    // The count is taken before the negatives are appended. Because the loop compares against n
    // rather than the growing size, it negates only the original values and stops.
    const std::size_t n = tricky.size();
    for (std::size_t i = 0; i < n; ++i) tricky.push_back(-tricky[i]);

    // Enough rows for several blocks: the table again and again, each value
    // in every column, then values of every size.
    std::vector<CurvePoint> rows;
    // A fixed seed makes the random rows the same on every run, so a failure can be repeated.
    std::uint64_t state = 99;
    const auto next = [&state] {
        // This is a 64-bit linear congruential step, and its arithmetic wraps modulo 2^64.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Shifting right by 11 keeps the top 53 bits, so dividing by 2^53 below gives a value in
        // [0, 1).
        return state >> 11;
    };
    for (std::size_t i = 0; i < 30000; ++i) {
        CurvePoint p;
        for (int q = 0; q < 5; ++q) {
            double v;
            // For the first 20 passes the rows cycle through the table. Column q is offset by 7 q,
            // so one row holds different values and each value reaches every column.
            if (i < 20 * tricky.size()) {
                v = tricky[(i + static_cast<std::size_t>(q) * 7) % tricky.size()];
            } else {
                v = static_cast<double>(next()) / 9007199254740992.0;
                // next() % 20 - 8 runs from -8 to 11, so the magnitudes span 10^-8 to below 10^12.
                v *= std::pow(10.0, static_cast<int>(next() % 20) - 8);
                if (next() % 2) v = -v;
                if (next() % 3 == 0) v = std::round(v * 2000) / 2000;  // halves of the last decimal, often
            }
            // Quantity q is what column q + 1 shows, which is why the expected text below reads
            // value(ChannelQuantity(column - 1)).
            p.setValue(q, v);
        }
        rows.push_back(p);
    }

    // The decimals of column k are (k + shift) % 6. Across the six shifts, each column is
    // formatted with every count from 0 to 5.
    for (int shift = 0; shift < 6; ++shift) {
        TextExportLayout layout;
        layout.kindName = "Tension";
        for (int k = 0; k < kTextColumnCount; ++k) {
            layout.columns.push_back(k);
            layout.titles.emplace_back(TextColumnTitle(k, 1));
            layout.units.emplace_back();
            if (k > 0) layout.decimals[static_cast<std::size_t>(k)] = (k + shift) % 6;
        }
        for (int fileKind : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "decimals shifted by " << shift << ", file kind " << fileKind);
            // The expected text starts with the header lines encoded for no rows, so only the row
            // cells are built by hand here.
            std::string want = EncodeTextExport(layout, fileKind, {});
            for (std::size_t i = 0; i < rows.size(); ++i) {
                for (std::size_t j = 0; j < layout.columns.size(); ++j) {
                    const int column = layout.columns[j];
                    // The Number cell is the 1-based row index. It keeps counting past each block
                    // boundary instead of restarting.
                    const std::string text =
                        column == kTextNumber
                            ? std::to_string(i + 1)
                            : FormatFixed(rows[i].value(ChannelQuantity(column - 1)),
                                          layout.decimals[static_cast<std::size_t>(column)]);
                    // In the fixed-width kind a short text is padded on the left to
                    // kTextFieldBytes and a longer one is kept whole. In the comma-separated kind
                    // a comma goes before every cell but the first.
                    if (fileKind == 0) {
                        if (text.size() < static_cast<std::size_t>(kTextFieldBytes))
                            want.append(static_cast<std::size_t>(kTextFieldBytes) - text.size(), ' ');
                    } else if (j > 0) {
                        want += ',';
                    }
                    want += text;
                }
                want += "\r\n";
            }
            const std::string got = EncodeTextExport(layout, fileKind, rows);
            // The sizes are compared first. On a difference, mismatch finds the first differing
            // byte, and up to 40 bytes are shown on each side of it.
            ASSERT_EQ(got.size(), want.size());
            if (got != want) {
                const std::size_t at = static_cast<std::size_t>(
                    std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin());
                FAIL() << "first difference at byte " << at << ": got \"" << got.substr(at > 40 ? at - 40 : 0, 80)
                       << "\", want \"" << want.substr(at > 40 ? at - 40 : 0, 80) << '"';
            }
        }
    }
}

TEST_F(TextExportTest, CommaSeparatedExportOpensAsTheSameSample) {
    // Stored in kgf and mm; shown in N, cm and minutes with more decimals
    // than the defaults, so every exported value is a rounded conversion.
    tSettings().TestKind = kCompression;
    // With units other than the stored kgf and mm, each exported value goes through a conversion
    // that is then rounded.
    tSettings().Units = {3, 1, 15, 1, 0, 1};  // N, cm, N/mm² ("MPa"), min, mm²
    // The decimals come in the CurvePoint order: load 3, displacement 4, strength 2, elongation 2,
    // time 5. The check below uses the same counts.
    tSettings().Graph[kCompression].Decimals = {3, 4, 2, 2, 5, 0, 0, 0, 0, 0};
    tSettings().TextExport.Sampling = 1;
    // The 400 points are taken every third point, 0, 3, … 396, which gives the 133 rows asserted
    // below.
    tSettings().TextExport.Step = 3;
    tSettings().TextExport.FileKind = 1;
    DataInfoRecord info = InfoKgfMm();
    info.TestKind = kCompression;
    std::vector<CurvePoint> points;
    for (int i = 0; i < 400; ++i)
        points.push_back({1000 * std::sin(i / 70.0) + i / 7.0, 0.0137 * i, 0, 0, 0.0513 * i});
    const std::string dat = file("sample.dat");
    ASSERT_TRUE(WriteDataFile(dat, info, ResultRecord{}, points));

    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        Language(language);
        // Clearing the loaded samples means each language reloads the data file into a fresh slot.
        LoadedSamples().Clear();
        const int slot = LoadedSamples().Add(dat);
        ASSERT_TRUE(LoadCurveFile(dat, slot));
        const std::vector<CurvePoint> rows =
            ConvertSamplePoints(LoadedSamples()[slot], tSettings().TailCut, tSettings().TextExport, nullptr);
        ASSERT_EQ(rows.size(), 133u);
        const TextExportLayout layout = CurrentTextExportLayout(aSampleInfo(slot).TestKind);
        const std::string csv = file("sample" + std::to_string(language) + ".csv");
        ASSERT_TRUE(WriteTextExportFile(csv, layout, 1, rows, nullptr));

        // The CSV is loaded as a second sample. The test kind and the units must come back from
        // the header lines alone.
        const int back = LoadedSamples().Add(csv);
        ASSERT_TRUE(LoadCurveFile(csv, back));
        const DataInfoRecord& read = aSampleInfo(back);
        EXPECT_EQ(read.TestKind, kCompression);
        EXPECT_EQ(read.LoadUnit, 3);
        EXPECT_EQ(read.LengthUnit, 1);
        EXPECT_EQ(read.TimeUnit, 1);
        EXPECT_EQ(read.StressUnit, 15);
        const SampleCurve& c = aSampleCurve(back);
        ASSERT_EQ(c.Count, static_cast<std::int32_t>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const CurvePoint& p = c.Shown[i];
            // The CSV holds rounded texts, so the values are compared at the exported decimals;
            // exact equality of the doubles would not hold.
            EXPECT_EQ(FormatFixed(p.Load, 3), FormatFixed(rows[i].Load, 3)) << i;
            EXPECT_EQ(FormatFixed(p.Disp, 4), FormatFixed(rows[i].Disp, 4)) << i;
            EXPECT_EQ(FormatFixed(p.Time, 5), FormatFixed(rows[i].Time, 5)) << i;
        }
    }
}

TEST_F(TextExportTest, AFolderThatCannotBeWrittenGetsNoFile) {
    ReadOnlyFolder locked(dir.path() / "locked");
    const std::string target = (locked.path() / "x.csv").string();
    EXPECT_FALSE(WriteTextExportFile(target, CurrentTextExportLayout(kTension), 1, kRows, nullptr));
    // The folder must stay empty, so a failed write leaves neither the target nor any file made
    // while writing it.
    EXPECT_TRUE(fs::is_empty(locked.path()));
}

TEST_F(TextExportTest, AFailedWriteKeepsTheOldFileAndLeavesNoPartOfTheNew) {
    const std::string target = file("old.csv");
    WriteBytes(target, "old content");
    std::vector<CurvePoint> many(20000, CurvePoint{1, 2, 3, 4, 5});
    {
        // Inside this scope the file size limit makes the 20000-row CSV fail part way. The limit
        // ends at the closing brace, before the checks.
        FileSizeLimit diskFull(4096);
        EXPECT_FALSE(WriteTextExportFile(target, CurrentTextExportLayout(kTension), 1, many, nullptr));
    }
    EXPECT_EQ(ReadText(target), "old content");
    // Only old.csv remains, so nothing written during the failed attempt is left next to it.
    EXPECT_EQ(Files(), std::vector<std::string>{"old.csv"});

    // A file in a folder that cannot be written stays as it was.
    const fs::path folder = dir.path() / "locked";
    fs::create_directory(folder);
    WriteBytes(folder / "kept.txt", "kept");
    ReadOnlyFolder locked(folder);
    // An existing file in a read-only folder cannot be replaced, and the write reports failure
    // with the file unchanged.
    EXPECT_FALSE(WriteTextExportFile((folder / "kept.txt").string(), CurrentTextExportLayout(kTension), 0, kRows,
                                     nullptr));
    EXPECT_EQ(ReadText(folder / "kept.txt"), "kept");
}
