/*
 * Tests the caption tables of the main window and the texts built from them. Each table entry must
 * name a distinct control target, and the texts written for each language must match known
 * strings. The lot geometry page must copy the single geometry page. It also checks the load-range
 * and crosshead captions built from range and capacity, and the stripping of access-key
 * ampersands.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "mainwindow/captions.h"

using namespace qirel;

namespace {

// Builds a key of the form control(index)/role, with the role as its integer, so a target with
// index -1 and role 0 reads "mnuFile(-1)/0".
std::string Key(const TextTarget& t) {
    return std::string(t.control) + "(" + std::to_string(t.index) + ")/" +
           std::to_string(static_cast<int>(t.role));
}

// A later entry with the same key overwrites an earlier one.
std::map<std::string, std::string> AsMap(const std::vector<PlacedText>& v) {
    std::map<std::string, std::string> m;
    // Lookups through operator[] in the tests insert an empty string for a missing key, so a
    // missing text compares equal to "".
    for (const auto& p : v) m[Key(p.target)] = p.text;
    return m;
}

}  // namespace

TEST(Captions, EveryTargetOnceAndBothLanguagesFilled) {
    std::set<std::string> seen;
    for (const CaptionEntry& e : MainCaptionTable()) {
        // A false second from insert means the key was already seen, so a target listed twice
        // fails here.
        EXPECT_TRUE(seen.insert(Key(e.target)).second) << "twice: " << Key(e.target);
        const bool emptyByRule = e.target.control == "fraSampleInfo" || e.target.control == "fraSampleSize";
        // Only index 1 of these two frames may leave its texts empty; every other entry needs both
        // languages.
        if (!(emptyByRule && e.target.index == 1)) {
            EXPECT_FALSE(e.korean.empty()) << Key(e.target);
            EXPECT_FALSE(e.english.empty()) << Key(e.target);
        }
    }
    // A target in the fixed texts must not also appear in the caption table.
    for (const FixedEntry& f : MainFixedTexts()) EXPECT_FALSE(seen.count(Key(f.target))) << Key(f.target);
}

TEST(Captions, LanguagesAndBuiltTexts) {
    auto ko = AsMap(LanguageTexts(kLanguageKorean));
    auto en = AsMap(LanguageTexts(kLanguageEnglish));
    auto built = AsMap(BuiltTexts());
    EXPECT_EQ(ko["mnuFile(-1)/0"], "파일(&F)");
    // In menu captions the doubled ampersand shows a literal "&".
    EXPECT_EQ(en["mnuSpec(-1)/0"], "Spec. && Display Setup");
    EXPECT_EQ(en["cmdQ(-1)/1"], "Spec. & Display Setup");  // tooltips keep a single "&"
    EXPECT_EQ(en["mnuYield(-1)/0"], "Yeild Point Setup");
    EXPECT_EQ(en["fraManual(0)/0"], "Zig Position (mm/min)");
    EXPECT_EQ(ko["cmdReturn(-1)/1"], "시험조료후 크로스헤드 복귀");
    EXPECT_EQ(ko["cmdLoadTare(-1)/0"], "하중\nTare");
    EXPECT_EQ(en["sstInfo(6)/2"], "Channel && Filtering");
    EXPECT_EQ(en["tlb(14)/1"], "Curve Tracer");
    // Built texts: Korean except the listed designer texts.
    EXPECT_EQ(built["mnuFile(-1)/0"], "파일(&F)");
    EXPECT_EQ(built["mnuCalibration(-1)/0"], "CALIBRATION(&C)");
    EXPECT_EQ(built["tlb(7)/1"], "항복점,최대점,파단점 위치표시");
    EXPECT_EQ(built["optSample(3)/0"], "Others");
    EXPECT_EQ(built["cmdLoadTare(-1)/0"], "하중 Tare");
    EXPECT_EQ(built["fraSampleInfo(1)/0"], "시료모양");
    EXPECT_EQ(built["lblTempLot(5)/0"], "표점거리");
    EXPECT_EQ(built["sstInfo(6)/2"], "채널 && 필터링");
    // Any other language writes nothing.
    EXPECT_TRUE(LanguageTexts(2).empty());
    EXPECT_TRUE(LanguageTexts(-1).empty());
}

TEST(Captions, LotGeometryPageFollowsTheSingleGeometryPage) {
    for (int language : {kLanguageKorean, kLanguageEnglish}) {
        auto m = AsMap(LanguageTexts(language));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m["optSampleLot(" + std::to_string(i) + ")/0"], m["optSample(" + std::to_string(i) + ")/0"]);
        for (int i = 0; i < 6; ++i) {
            std::string single = m["lblTemp(" + std::to_string(i) + ")/0"];
            // ASSERT stops the test before pop_back or back could act on an empty string, and it
            // demands that each single-page label ends in ':'.
            ASSERT_EQ(single.back(), ':');
            single.pop_back();
            EXPECT_EQ(m["lblTempLot(" + std::to_string(i) + ")/0"], single);
        }
        // Because AsMap yields "" for a missing key, these pass whether the entry is absent or
        // holds an empty text.
        EXPECT_EQ(m["fraSampleInfo(1)/0"], "");
        EXPECT_EQ(m["fraSampleSize(1)/0"], "");
    }
}

// A zero capacity gives the class of range+1 (range 3 gives "4단" or "Class 4"). A nonzero capacity
// gives the capacity with two decimals and the unit in any language (12.345 kN gives "12.35 kN").
// Language 2 with zero capacity, range 4 and range -1 give no caption.
TEST(LoadRangeCaption, ClassesAndCapacities) {
    struct Case {
        int language, range;
        double capacity;
        const char* unit;
        const char* want;  // nullptr: unchanged
    } cases[] = {
        {0, 0, 0, "kgf", "1단"},           {0, 3, 0, "kgf", "4단"},
        {1, 0, 0, "kgf", "Class 1"},       {1, 3, 0, "kgf", "Class 4"},
        {1, 3, 2000, "N", "2000.00 N"},    {0, 3, 2000, "N", "2000.00 N"},
        {0, 1, 500, "kgf", "500.00 kgf"},  {2, 1, 0, "kgf", nullptr},
        {2, 1, 12.345, "kN", "12.35 kN"},  {1, 4, 0, "kgf", nullptr},
        {1, -1, 100, "kgf", nullptr},
    };
    for (const auto& c : cases) {
        auto got = LoadRangeCaption(c.language, c.range, c.capacity, c.unit);
        if (c.want) {
            ASSERT_TRUE(got.has_value()) << c.range;
            EXPECT_EQ(*got, c.want);
        } else {
            EXPECT_FALSE(got.has_value()) << c.language << " " << c.range;
        }
    }
}

// Direction 1 reads Up and both 0 and -1 read Down. The range shows as range+1, unless a nonzero
// capacity replaces it with "500.00 kgf". Languages other than 0 use the English words.
TEST(CrossheadRangeText, DirectionAndRange) {
    struct Case {
        int language, dir, range;
        double capacity;
        const char* want;
    } cases[] = {
        {0, 1, 0, 0, "상승 (1단)"},
        {1, 1, 0, 0, "Up (Range1)"},
        {1, -1, 2, 0, "Down (Range3)"},
        {1, 0, 2, 0, "Down (Range3)"},
        {0, -1, 1, 500, "하강 (500.00 kgf)"},
        {1, 1, 3, 2000, "Up (2000.00 kgf)"},
        {2, 1, 0, 0, "Up (Range1)"},  // any other language: English words
    };
    for (const auto& c : cases) EXPECT_EQ(CrossheadRangeText(c.language, c.dir, c.range, c.capacity, "kgf"), c.want);
}

// A single "&" is dropped and "&&" becomes one "&". In "a&&&b" the pair yields "&" and the third
// is dropped, and a trailing "&" vanishes. Non-ASCII bytes pass through unchanged.
TEST(StripAccessKeys, SingleDroppedDoubleKept) {
    EXPECT_EQ(StripAccessKeys("File(&F)"), "File(F)");
    EXPECT_EQ(StripAccessKeys("Max && Min && Ave"), "Max & Min & Ave");
    EXPECT_EQ(StripAccessKeys("a&&&b"), "a&b");
    EXPECT_EQ(StripAccessKeys("trailing&"), "trailing");
    EXPECT_EQ(StripAccessKeys("하중:"), "하중:");
}
