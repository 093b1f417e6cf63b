// The JSON views of the records: every field crosses to JSON and back without
// changing a byte of the file it came from, texts keep their exact bytes, and
// a description that does not fit a record is refused with its place named.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <functional>

#include "core/calibration_records.h"
#include "core/comm_settings.h"
#include "core/data_info.h"
#include "core/result_record.h"
#include "core/settings.h"
#include "inspect/json_fields.h"
#include "inspect/record_fields.h"

using namespace qirel;
using namespace qirel::inspect;

namespace {

// Reproducible bytes below 0x80: every double and single they make up is a
// finite number (no exponent of all ones), while texts get zero bytes,
// control characters and letters.
Bytes LowPattern(std::size_t n, std::uint32_t seed) {
    Bytes b(n);
    std::uint32_t x = seed;
    for (auto& v : b) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<std::uint8_t>((x >> 24) & 0x7F);
    }
    return b;
}

// Record → JSON text → a record that starts from `fresh` → bytes.
template <typename R>
R ThroughJson(const R& from, const R& fresh) {
    const QByteArray text = FormatJson(QJsonObject{{"record", ToJson(from)}});
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << e.errorString().toStdString();
    R back = fresh;
    FromJson(doc.object()["record"], back, "record");
    return back;
}

QJsonObject Parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

}  // namespace

// A field left out of a record's list would keep the fresh record's value and
// change the bytes written back.
TEST(RecordJson, EveryFieldOfEveryFileCrossesToJsonAndBack) {
    {
        const Bytes file = LowPattern(kSettingsFileBytes, 1);
        static SettingsRecord read, fresh;
        ASSERT_TRUE(DecodeSettings(file, read));
        ASSERT_EQ(EncodeSettings(read), file);
        static SettingsRecord back;
        back = ThroughJson(read, fresh);
        EXPECT_EQ(EncodeSettings(back), file) << "settings";
    }
    {
        const Bytes file = LowPattern(DataInfoRecord::kFileSize, 2);
        DataInfoRecord read;
        ASSERT_TRUE(read.fromBytes(file));
        EXPECT_EQ(ThroughJson(read, DataInfoRecord{}).toBytes(), file) << "test information";
    }
    {
        const Bytes file = LowPattern(kCalibrationFileSize, 3);
        MachineSetupRecord setup;
        RangeOutputRecord ranges;
        std::array<LinearisationTable, 3> tables;
        TestControlRecord control;
        ASSERT_TRUE(ParseCalibrationFile(file, setup, ranges, tables, control));
        EXPECT_EQ(CalibrationFileBytes(ThroughJson(setup, {}), ThroughJson(ranges, {}), ThroughJson(tables, {}),
                                       ThroughJson(control, {})),
                  file)
            << "calibration";
    }
    {
        // The results and three points of a data file.
        const Bytes file = LowPattern(kResultRecordSize + 3 * kCurvePointSize, 4);
        ByteReader r(file);
        ResultRecord result;
        ASSERT_TRUE(ReadResultRecord(r, result));
        ByteWriter w;
        WriteResultRecord(w, ThroughJson(result, ResultRecord{}));
        for (int i = 0; i < 3; ++i) {
            CurvePoint p;
            ASSERT_TRUE(ReadCurvePoint(r, p));
            WriteCurvePoint(w, ThroughJson(p, CurvePoint{}));
        }
        EXPECT_EQ(w.bytes(), file) << "results and points";
    }
    {
        const CommSettings comm{.PortOpen = -1, .Port = 12, .Baud = 115200, .Parity = "O", .DataBits = 7, .StopBits = 2};
        EXPECT_EQ(ThroughJson(comm, CommSettings::Defaults()), comm);
    }
}

TEST(RecordJson, NumbersKeepEveryBitAndTheValuesThatAreNotFinite) {
    const double values[] = {0.1 + 0.2, 4.9e-324, 1.7976931348623157e308, -123456.789, 1e-300};
    for (double v : values) {
        double back = 0;
        const QJsonValue j = ToJson(v);
        ASSERT_TRUE(ReadNumber(QJsonDocument::fromJson(FormatJson(QJsonObject{{"v", j}})).object()["v"], back));
        EXPECT_EQ(std::memcmp(&v, &back, sizeof v), 0) << v;
    }
    EXPECT_EQ(ToJson(std::nan("")), QJsonValue("NaN"));
    EXPECT_EQ(ToJson(HUGE_VAL), QJsonValue("Infinity"));
    EXPECT_EQ(ToJson(-HUGE_VAL), QJsonValue("-Infinity"));
    double d = 0;
    ASSERT_TRUE(ReadNumber(QJsonValue("NaN"), d));
    EXPECT_TRUE(std::isnan(d));
    ASSERT_TRUE(ReadNumber(QJsonValue("-Infinity"), d));
    EXPECT_TRUE(std::isinf(d) && d < 0);
    EXPECT_FALSE(ReadNumber(QJsonValue("nan"), d));
}

TEST(RecordJson, TextsShowTheirCodePageTextAndHexWhereTheTextAloneWouldLoseBytes) {
    struct Case {
        std::string raw;    // the stored bytes (padded with blanks to 10)
        QJsonValue shown;   // what the JSON holds
    };
    const std::string zeros(10, '\0');
    const Case cases[] = {
        {"Tension", QJsonValue("Tension   ")},
        // "강도" in code page 949: two double-byte syllables.
        {"\xB0\xAD\xB5\xB5", QJsonValue(QString::fromUtf8("강도      "))},
        {zeros, QJsonObject{{"text", ""}, {"hex", "00000000000000000000"}}},
        {std::string("AB\0CD", 5), QJsonObject{{"text", "AB CD"}, {"hex", "4142004344202020" "2020"}}},
        // Bytes that are no code page 949 text.
        {"\xFF\xFF", QJsonObject{{"text", "??"}, {"hex", "ffff2020202020202020"}}},
    };
    for (const auto& c : cases) {
        FixedText<10> t;
        t.assignRaw(c.raw);
        if (c.raw == zeros) t.clear();
        EXPECT_EQ(ToJson(t), c.shown) << c.raw;
        FixedText<10> back;
        FromJson(ToJson(t), back, "t");
        EXPECT_EQ(back, t) << c.raw;
    }
    // A text written by hand is blank-padded like an assigned field.
    FixedText<10> typed;
    FromJson(QJsonValue(QString::fromUtf8("강도")), typed, "t");
    EXPECT_EQ(typed.raw(), std::string("\xB0\xAD\xB5\xB5      "));
    FromJson(QJsonObject{{"text", "AB"}}, typed, "t");
    EXPECT_EQ(typed.raw(), std::string("AB        "));
}

TEST(RecordJson, ADescriptionThatDoesNotFitIsRefusedWithItsPlace) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"Speed": "fast"})", "record.Speed: expected a number"},
        {R"({"TestKind": 40000})", "record.TestKind: expected a whole number from -32768 to 32767"},
        {R"({"TestKind": 1.5})", "record.TestKind: expected a whole number"},
        {R"({"CutBegin": 1e300})", "record.CutBegin: expected a whole number"},
        {R"({"Title": ["a"]})", "record.Title: expected an array of 11 values"},
        {R"({"Title": [1,2,3,4,5,6,7,8,9,10,11]})", "record.Title[0]: expected a text"},
        {R"({"Remark": {"hex": "00"}})", "record.Remark.hex: expected 500 bytes in hex"},
        {R"({"Remark": {"text": "a", "colour": 1}})", "record.Remark: a text object holds only"},
        {R"({"Signature": "VYX Config File V2.50 and more than thirty"})",
         "record.Signature: the text takes 42 bytes in code page 949; the field holds 30"},
        {R"({"Signature": "\ud83d\ude00"})", "record.Signature: the text holds characters that code page 949"},
        {R"({"Colour": 1})", "record: no field \"Colour\""},
        {R"({"Index": {"Start": "x"}})", "record.Index.Start: expected a whole number"},
        {R"({"Index": {"Begin": 1}})", "record.Index: no field \"Begin\""},
        {R"({"Cycle": [{}, {}, {"Unused": "0102"}]})", "record.Cycle[2].Unused: expected 4 bytes in hex"},
    };
    for (const auto& c : cases) {
        DataInfoRecord rec;
        try {
            FromJson(Parse(c.json), rec, "record");
            ADD_FAILURE() << "taken: " << c.json;
        } catch (const JsonInputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The settings file puts Language among the print settings, so the settings
// list visits the Print group in two parts: both parts land in one object and
// are read back from it, and a key in it that neither part names is refused.
TEST(RecordJson, AGroupVisitedInTwoPartsIsOneObject) {
    static SettingsRecord s;
    s.Print.SignLetters = 7;
    s.Print.ApprovalCount = 3;
    s.Language = 0;
    const QJsonObject json = ToJson(s).toObject();
    EXPECT_EQ(json["Print"].toObject()["SignLetters"].toInt(), 7);
    EXPECT_EQ(json["Print"].toObject()["ApprovalCount"].toInt(), 3);
    EXPECT_EQ(json["Language"].toInt(), 0);

    static SettingsRecord read;
    FromJson(Parse(R"({"Print": {"SignLetters": 2, "ApprovalCount": 5}, "Language": 1})"), read, "record");
    EXPECT_EQ(read.Print.SignLetters, 2);
    EXPECT_EQ(read.Print.ApprovalCount, 5);
    EXPECT_EQ(read.Language, 1);

    const char* refused[] = {R"({"Print": {"SignLetters": 2, "Colour": 1}})", R"({"Print": {"Colour": 1}})"};
    for (const char* text : refused) {
        try {
            FromJson(Parse(text), read, "record");
            ADD_FAILURE() << "taken: " << text;
        } catch (const JsonInputError& e) {
            EXPECT_NE(std::string(e.what()).find("record.Print: no field \"Colour\""), std::string::npos) << e.what();
        }
    }
}
