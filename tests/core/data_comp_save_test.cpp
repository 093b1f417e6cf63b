// Writing edited test information back into the loaded files.
#include <gtest/gtest.h>

#include "core/data_file.h"
#include "sample_test_support.h"
#include "support/scripted_prompts.h"

using namespace qirel;
using namespace qirel::sampletest;

namespace {

// A rod of diameter 10 has radius 5, so the expected areas below are written as kPi * 25.
constexpr double kPi = 3.14159265358979;

// One sample file's header: shape code, length and area unit codes (0 for mm and mm2, 1 for cm and
// cm2, as the cases below use them), the sizes, and the area the save is expected to write back.
struct Specimen {
    const char* name;
    std::int16_t shape;
    std::int16_t lengthUnit, areaUnit;  // the file's units
    double width, thickness, diameter, wall, area;
    double expectedArea;  // in the file's area unit after the rewrite
};

// Starts from InfoKgfMm so the files differ only in shape, units and sizes; the "Title1" set here
// is what the edit later replaces.
DataInfoRecord FileHeader(const Specimen& s) {
    DataInfoRecord info = InfoKgfMm();
    info.Shape = s.shape;
    info.LengthUnit = s.lengthUnit;
    info.AreaUnit = s.areaUnit;
    info.Width = s.width;
    info.Thickness = s.thickness;
    info.Diameter = s.diameter;
    info.Wall = s.wall;
    info.Area = s.area;
    info.Title[1].assign("Title1");
    return info;
}

class DataCompSaveTest : public SampleTest {
protected:
    void SetUp() override {
        SampleTest::SetUp();
        DisplayKgfMm();
    }
    // Writes a sample file for the specimen and loads it into a new slot.
    int AddSample(const Specimen& s) {
        const std::string path = file(std::string(s.name) + ".dat");
        EXPECT_TRUE(WriteDataFile(path, FileHeader(s), ResultRecord{}, Curve({1, 2, 3})));
        const int slot = LoadedSamples().Add(path);
        EXPECT_TRUE(ReadIntoSlot(path, slot));
        return slot;
    }
    // Parses the header exactly as it lies on disk, in the file's own units rather than the
    // display units of the loaded record.
    static DataInfoRecord HeaderOf(const std::string& path) {
        DataInfoRecord h;
        auto b = ReadWholeFile(path);
        EXPECT_TRUE(b && h.fromBytes(*b));
        return h;
    }
};

// The operator's one answer to the save question.
ScriptedPrompts Answering(bool yes) {
    ScriptedPrompts p;
    p.answers = {yes};
    return p;
}

}  // namespace

TEST_F(DataCompSaveTest, TitleEditRewritesEveryHeaderAndRecomputesTheArea) {
    // Expected areas by shape: 0 multiplies width by thickness (1 cm x 0.2 cm = 0.2 cm2), 1 uses
    // the diameter (pi x 5 x 5), 2 takes away a bore of diameter 10 - 2 x wall (pi x 25 - pi x 16
    // for wall 1), 3 keeps the stored 42; area unit 1 turns mm2 into cm2 by 0.01.
    const Specimen specimens[] = {
        {"rect_cm", 0, 1, 1, 1, 0.2, 0, 0, 0, 0.2},
        {"rod", 1, 0, 0, 0, 0, 10, 0, 0, kPi * 25},
        {"tube_no_wall", 2, 0, 0, 0, 0, 10, 0, 0, kPi * 25},  // the full rod, not 0
        {"tube", 2, 0, 0, 0, 0, 10, 1, 0, kPi * 25 - kPi * 16},
        {"rod_mm_in_cm2", 1, 0, 1, 0, 0, 10, 0, 0, kPi * 25 * 0.01},
        {"other", 3, 0, 0, 0, 0, 0, 0, 42, 42},
    };
    // Bytes from offset 5000 on, the results and points after the header, are kept so the later
    // check can show the save touches the header only.
    std::vector<Bytes> tails;
    for (const auto& s : specimens) {
        const int slot = AddSample(s);
        auto b = ReadWholeFile(aSampleFile(slot));
        tails.emplace_back(b->begin() + 5000, b->end());
    }
    // Only flag 1 of aInfoChanged is set, so only Title[1] is expected to spread to every file,
    // with each area still recomputed.
    tDataInfo() = InfoKgfMm();
    tDataInfo().Title[1].assign("Operator");
    aInfoChanged()[1] = true;

    ScriptedPrompts prompts = Answering(ScriptedPrompts::Yes);
    const CompSaveResult r = DataCompSave(prompts);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Do you want to SAVE this data?");
    EXPECT_EQ(prompts.asked[0].title, "FILE SAVE");
    EXPECT_TRUE(r.answeredYes);
    EXPECT_TRUE(r.notWritten.empty());
    for (std::size_t i = 0; i < std::size(specimens); ++i) {
        SCOPED_TRACE(specimens[i].name);
        const DataInfoRecord h = HeaderOf(aSampleFile(i));
        EXPECT_EQ(h.Title[1].clean(), "Operator");
        EXPECT_NEAR(h.Area, specimens[i].expectedArea, 1e-12);
        // Results and points are untouched.
        auto b = ReadWholeFile(aSampleFile(i));
        EXPECT_EQ(Bytes(b->begin() + 5000, b->end()), tails[i]);
        EXPECT_EQ(aSampleInfo(i).Title[1].clean(), "Operator");
    }
    // A save answered yes clears the changed flags.
    EXPECT_FALSE(IsInfoChanged());
}

TEST_F(DataCompSaveTest, EditedSizesGoIntoEachFileInItsOwnUnits) {
    const int cm = AddSample({"rect_cm", 0, 1, 1, 1, 0.2, 0, 0, 0.2, 0});
    const int mm = AddSample({"rect_mm", 0, 0, 0, 10, 2, 0, 0, 20, 0});
    tDataInfo() = InfoKgfMm();
    tDataInfo().Width = 20;  // display mm
    aInfoChanged()[kInfoWidth] = true;
    ScriptedPrompts yes = Answering(ScriptedPrompts::Yes);
    ASSERT_TRUE(DataCompSave(yes).answeredYes);

    // The cm file's width comes out as 20 mm / 10 = 2 cm and its area 2 x 0.2 = 0.4 cm2; the mm
    // file keeps 20 and gets 20 x 2 = 40 mm2.
    const DataInfoRecord hcm = HeaderOf(aSampleFile(cm));
    EXPECT_DOUBLE_EQ(hcm.Width, 2);  // cm
    EXPECT_DOUBLE_EQ(hcm.Thickness, 0.2);
    EXPECT_DOUBLE_EQ(hcm.Area, 0.4);  // cm2
    const DataInfoRecord hmm = HeaderOf(aSampleFile(mm));
    EXPECT_DOUBLE_EQ(hmm.Width, 20);
    EXPECT_DOUBLE_EQ(hmm.Area, 40);
    // The loaded records stay in display units.
    EXPECT_DOUBLE_EQ(aSampleInfo(cm).Width, 20);
    EXPECT_DOUBLE_EQ(aSampleInfo(cm).Area, 40);
    EXPECT_EQ(aSampleInfo(cm).CutEnd, 2);  // the rest of the loaded record is kept
}

TEST_F(DataCompSaveTest, NoWritesNothingAndKeepsTheFlags) {
    const int slot = AddSample({"rect", 0, 0, 0, 10, 2, 0, 0, 20, 0});
    const auto before = ReadWholeFile(aSampleFile(slot));
    tDataInfo().Width = 99;
    aInfoChanged()[kInfoWidth] = true;
    ScriptedPrompts no = Answering(ScriptedPrompts::No);
    const CompSaveResult r = DataCompSave(no);
    EXPECT_FALSE(r.answeredYes);
    // Answering no leaves the file's bytes, the changed flag and the loaded width of 10 from the
    // file as they were.
    EXPECT_EQ(ReadWholeFile(aSampleFile(slot)), before);
    EXPECT_TRUE(IsInfoChanged());
    EXPECT_DOUBLE_EQ(aSampleInfo(slot).Width, 10);
}

// Three slots: a binary file removed after loading, a CSV text sample, and an intact binary file.
TEST_F(DataCompSaveTest, MissingFilesAreNotCreatedAndTextSamplesNotAltered) {
    const int gone = AddSample({"gone", 0, 0, 0, 10, 2, 0, 0, 20, 0});
    std::filesystem::remove(aSampleFile(gone));
    const std::string csv = file("sample.csv");
    const std::string csvText = "Tension\r\nLoad,Disp,Time\r\nkgf,mm,sec\r\n1,2,3\r\n";
    WriteBytes(csv, csvText);
    const int text = LoadedSamples().Add(csv);
    ASSERT_TRUE(ReadIntoSlot(csv, text));
    const int kept = AddSample({"kept", 0, 0, 0, 10, 2, 0, 0, 20, 0});

    tDataInfo() = InfoKgfMm();
    tDataInfo().Remark.assign("edited");
    aInfoChanged()[kInfoRemark] = true;
    ScriptedPrompts yes = Answering(ScriptedPrompts::Yes);
    const CompSaveResult r = DataCompSave(yes);
    ASSERT_EQ(r.notWritten.size(), 1u);
    // The missing file is the only write listed as failed, with the system's error text, and it is
    // not created again; the CSV keeps its exact bytes.
    EXPECT_EQ(r.notWritten[0], (FailedWrite{aSampleFile(gone), "No such file or directory"}));
    EXPECT_FALSE(std::filesystem::exists(aSampleFile(gone)));
    EXPECT_EQ(ReadText(csv), csvText);
    EXPECT_EQ(aSampleInfo(text).Remark.clean(), "edited");  // edited in memory only
    EXPECT_EQ(HeaderOf(aSampleFile(kept)).Remark.clean(), "edited");
    // The flags clear even though one of the writes failed.
    EXPECT_FALSE(IsInfoChanged());
}

TEST_F(DataCompSaveTest, QuestionFollowsTheLanguage) {
    // Language 0 selects the Hangul question and title, 1 the English title the prompts above
    // expect.
    tSettings().Language = 0;
    EXPECT_EQ(DataCompSaveQuestion().text, "수정된 데이터를 저장하겠습니까?");
    EXPECT_EQ(DataCompSaveQuestion().title, "파일저장 확인창");
    tSettings().Language = 1;
    EXPECT_EQ(DataCompSaveQuestion().title, "FILE SAVE");
}
