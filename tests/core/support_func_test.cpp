/*
 * Tests the text, number, date, folder and stopwatch helpers. Strings are held as UTF-8, but
 * widths are measured in code page 949 bytes: two for a Hangul syllable, one for an ASCII
 * character. Most tests walk a table of cases, call one function per row and compare the result,
 * naming the row on failure. The stopwatch is the only shared state: InitStopwatch starts it, and
 * the test expects ReadStopwatch(0) to restart it, so those calls must run in the order shown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include "core/pc_time.h"
#include "core/support_func.h"
#include "support/temp_dir.h"

using namespace qirel;
using namespace std::string_literals;

// "가나다ab" is 11 bytes in UTF-8 but 3*2+2 = 8 in the code page. A character the code page lacks
// counts as the one "?" it becomes. The embedded NUL counts as a byte, so the whole string length
// is measured, not the text up to the first NUL.
TEST(ByteWidth, CountsCodePage949Bytes) {
    struct Case {
        std::string text;
        int bytes;
    } cases[] = {
        {"가나다ab", 8},  // three Hangul syllables and two ASCII letters
        {"", 0},
        {"abc", 3},
        {"똠", 2},        // outside EUC-KR, inside code page 949
        {"a😀b", 3},      // not in the code page: one "?"
        {"a\0b"s, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(GetByteLength(c.text), c.bytes) << c.text;
}

// Alignment 0 pads on the right, 1 on the left and 2 on both sides. Centring "가" in 7 bytes leaves
// 7-2 = 5 blanks, split 2 left and 3 right. Text at least as wide as the width, or a negative
// width, comes back unchanged.
TEST(ByteWidth, PadToBytes) {
    struct Case {
        std::int16_t align;
        std::int32_t width;
        std::string text, expected;
    } cases[] = {
        {2, 7, "ab", "  ab   "},  // centred: the odd blank goes to the right
        {0, 1, "abc", "abc"},     // wider than the width: unchanged
        {1, 1, "abc", "abc"},
        {2, 1, "abc", "abc"},
        {0, -5, "ab", "ab"},
        {0, 5, "가", "가   "},    // the syllable takes two of the five bytes
        {1, 5, "가", "   가"},
        {2, 6, "가나", " 가나 "},
        {2, 7, "가", "  가   "},
        {0, 4, "", "    "},
        {3, 7, "ab", ""},         // no such alignment
        {-1, 7, "ab", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PadToBytes(c.align, c.width, c.text), c.expected)
            << "align " << c.align << " width " << c.width << " '" << c.text << "'";
    }
}

// The cut keeps only whole characters that fit. "가나다ab" cut to 5 keeps "가나" (4 bytes), since the
// third syllable would need bytes 5 and 6. A limit of 0 or less gives an empty string.
TEST(ByteWidth, CutNeverSplitsAHangulCharacter) {
    struct Case {
        std::string text;
        std::int16_t limit;
        std::string expected;
    } cases[] = {
        {"가나", 3, "가"},          // one byte short rather than half a syllable
        {"가나다ab", 8, "가나다ab"},
        {"가나다ab", 7, "가나다a"},
        {"가나다ab", 5, "가나"},
        {"ab가", 3, "ab"},
        {"ab가", 4, "ab가"},
        {"가", 1, ""},
        {"가나", 0, ""},
        {"", 5, ""},
        {"abc", -1, ""},
        {"a😀b", 2, "a😀"},         // "?" takes one byte
        {"a\0b"s, 2, "a\0"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutToBytes(c.text, c.limit), c.expected) << "'" << c.text << "' to " << c.limit;
    }
    // A long pasted text is cut to a field width without trouble.
    std::string pasted;
    for (int i = 0; i < 50000; ++i) pasted += "가";
    EXPECT_EQ(CutToBytes(pasted, 29), pasted.substr(0, 14 * 3));
}

// Every occurrence is removed, matched case by case ("aAa" keeps both "a"). A multibyte character
// is removed whole. An empty character removes nothing.
TEST(Text, RemoveChar) {
    struct Case {
        std::string text, ch, expected;
    } cases[] = {
        {" 12.5 kg ", " ", "12.5kg"}, {"   ", " ", ""},   {"abc", "x", "abc"},
        {"가a가", "가", "a"},          {"aAa", "A", "aa"}, {"abc", "", "abc"},
        {"", " ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveChar(c.text, c.ch), c.expected) << c.text;
}

// Each NUL becomes exactly one space, so a fixed-width field keeps its byte count. Text with no
// NUL, multibyte or empty, is returned as it was.
TEST(Text, ReplaceNulWithSpaceKeepsTheLength) {
    EXPECT_EQ(ReplaceNulWithSpace("a\0\0b\0"s), "a  b ");
    EXPECT_EQ(ReplaceNulWithSpace("인장"), "인장");
    EXPECT_EQ(ReplaceNulWithSpace(""), "");
}

// Leading and trailing blanks and a NUL tail are ignored, and what is left must start with '/'.
// Each byte must belong to a printable code page character, so control bytes, DEL, newline and a
// lead byte without its second byte all fail.
TEST(Text, PrintableAbsolutePathOfAFolderField) {
    const struct {
        std::string bytes;  // code page 949, as the field holds them
        bool folder;
    } cases[] = {
        {"/home/lab/Data", true},
        {"  /home/lab/Data   ", true},                  // blank-padded
        {"/home/lab/Data\0\0\0\0"s, true},             // never-assigned tail
        {"/home/\xbd\xc3\xb7\xe1", true},               // "시료" in code page 949
        {"/a?b", true},                                 // a question mark is a character
        {"", false},
        {"\0\0\0\0"s, false},
        {"Data", false},
        {"C:\\Data", false},                            // written on another system
        {"/home/lab\x01/Data", false},                  // control byte
        {"/home/lab/\x7f", false},
        {"/home/lab/\x80", false},                      // no character of the code page
        {"/home/\xbd", false},                          // a double-byte character cut short
        {"/home/lab\n/Data", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPrintableAbsolutePath(c.bytes), c.folder) << c.bytes;
}

// The area under the segment from (x1,y1) to (x2,y2) is its width times its mean height:
// (3-1)*(2+4)/2 = 6. Swapping the ends negates the width, giving -6. Equal x values give 0.
TEST(Numbers, TrapezoidArea) {
    EXPECT_EQ(GetTrapezoidArea(0, 0, 2, 4), 4);
    EXPECT_EQ(GetTrapezoidArea(1, 2, 3, 4), 6);
    EXPECT_EQ(GetTrapezoidArea(3, 4, 1, 2), -6);  // walking backwards subtracts
    EXPECT_EQ(GetTrapezoidArea(1, 5, 1, 9), 0);
}

// -0.0 and 0.0 compare equal, so the first argument is returned and signbit shows which one came
// back. Mixed types compare by value, and strings compare by their characters.
TEST(Numbers, LargerAndSmallerReturnTheFirstOnATie) {
    EXPECT_EQ(GetLarger(3, 7), 7);
    EXPECT_EQ(GetSmaller(3, 7), 3);
    EXPECT_EQ(GetLarger(2.5, std::int16_t{2}), 2.5);
    EXPECT_TRUE(std::signbit(GetLarger(-0.0, 0.0)));
    EXPECT_TRUE(std::signbit(GetSmaller(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(GetLarger(0.0, -0.0)));
    EXPECT_EQ(GetLarger("abc"s, "abd"s), "abd");
}

// Reversed bounds are swapped. Only an empty range is widened: hi becomes lo plus the size of
// minSpan, so (5,5,-2) gives (5,7). The range -1 to 4 stays as it is although 5 is below the
// minimum of 10.
TEST(Numbers, OrderRange) {
    struct Case {
        double lo, hi, minSpan, lo2, hi2;
    } cases[] = {
        {5, 5, -2, 5, 7}, {7, 3, 1, 3, 7}, {3, 3, 0, 3, 3},
        {2, 2, 0.5, 2, 2.5}, {-1, 4, 10, -1, 4}, {-4, -4, 1, -4, -3},
    };
    for (auto c : cases) {
        double lo = c.lo, hi = c.hi;
        OrderRange(lo, hi, c.minSpan);
        EXPECT_EQ(lo, c.lo2) << c.lo << " " << c.hi;
        EXPECT_EQ(hi, c.hi2) << c.lo << " " << c.hi;
    }
}

// Arguments are x min, x max, y min, y max, then the ends, which are clipped in place. A segment
// with no point inside returns false and keeps its ends. The edge crossing is interpolated: from
// (-10,10) to (10,30), x = 0 is halfway, so y = 20. Touching a corner shrinks the segment to that
// point.
TEST(ClipSegment, Cases) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        bool drawn;
        double ex1, ey1, ex2, ey2;
    } cases[] = {
        {"wholly left", -20, 10, -5, 50, false, -20, 10, -5, 50},
        {"wholly below", 10, 120, 90, 150, false, 10, 120, 90, 150},
        {"crossing the left edge", -10, 10, 10, 30, true, 0, 20, 10, 30},
        {"the same, ends reversed", 10, 30, -10, 10, true, 10, 30, 0, 20},
        {"inside", 10, 10, 90, 90, true, 10, 10, 90, 90},
        {"across left and right", -50, 50, 150, 50, true, 0, 50, 100, 50},
        {"across top and bottom", 50, -50, 50, 150, true, 50, 0, 50, 100},
        {"diagonal through two corners", -10, -10, 110, 110, true, 0, 0, 100, 100},
        {"crossing the right then the bottom", 90, 50, 130, 130, true, 90, 50, 100, 70},
        {"passing outside a corner", -10, 5, 5, -10, false, -10, 5, 5, -10},
        {"passing outside the far corner", 95, 110, 110, 95, false, 95, 110, 110, 95},
        {"touching a corner", -10, 10, 10, -10, true, 0, 0, 0, 0},
        {"lying on an edge", 0, -10, 0, 110, true, 0, 0, 0, 100},
        {"a point inside", 50, 50, 50, 50, true, 50, 50, 50, 50},
        {"far-away ends", -1e300, 50, 1e300, 50, true, 0, 50, 100, 50},
    };
    for (const auto& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(ClipSegment(0, 100, 0, 100, x1, y1, x2, y2), c.drawn) << c.what;
        EXPECT_DOUBLE_EQ(x1, c.ex1) << c.what;
        EXPECT_DOUBLE_EQ(y1, c.ey1) << c.what;
        EXPECT_DOUBLE_EQ(x2, c.ex2) << c.what;
        EXPECT_DOUBLE_EQ(y2, c.ey2) << c.what;
    }
}

// An end cut at an edge gets the edge value exactly: x1 is 0 and y2 is 50, with no rounding error.
// The other coordinate follows the line; at x = 0 the fraction of the way along is 3.3/11.
TEST(ClipSegment, CutEndLiesExactlyOnTheEdge) {
    double x1 = -3.3, y1 = 1.1, x2 = 7.7, y2 = 123.456;
    ASSERT_TRUE(ClipSegment(0, 10, 0, 50, x1, y1, x2, y2));
    EXPECT_EQ(x1, 0.0);
    EXPECT_NEAR(y1, 1.1 + 3.3 / 11.0 * (123.456 - 1.1), 1e-9);
    EXPECT_EQ(y2, 50.0);
    EXPECT_NEAR(x2, -3.3 + (50 - 1.1) / (123.456 - 1.1) * 11.0, 1e-9);
}

// A NaN, an infinity, or ends whose difference overflows (max minus -max) draw nothing. x2 is
// checked unchanged, so ends are not rewritten when false is returned.
TEST(ClipSegment, NotANumberOrOverflowDrawsNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double big = std::numeric_limits<double>::max();
    struct Case {
        double x1, y1, x2, y2;
    } cases[] = {{nan, 5, 50, 50}, {5, 5, inf, 50}, {-big, 50, big, 50}};
    for (auto c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_FALSE(ClipSegment(0, 100, 0, 100, x1, y1, x2, y2));
        EXPECT_EQ(x2, c.x2);
    }
}

// The name is matched against a fixed table, ignoring case but otherwise exactly. A leading blank,
// a different separator or an unknown field order gives an empty string rather than a guess.
TEST(DateFormat, TwentySevenNamesOnOneFixedTime) {
    const DateTime when{2019, 7, 4, 13, 5, 9};
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"yyyy-mm-dd", "2019-07-04"},
        {"yyyy/mm/dd", "2019/07/04"},
        {"yyyy-mm-dd hh:mm:ss", "2019-07-04 13:05:09"},
        {"yyyy/mm/dd hh:mm:ss", "2019/07/04 13:05:09"},
        {"yyyymmdd_hhmmss", "20190704_130509"},
        {"yyyy-mm-dd hh:mm", "2019-07-04 13:05"},
        {"yyyy/mm/dd hh:mm", "2019/07/04 13:05"},
        {"yy-mm-dd", "19-07-04"},
        {"yy/mm/dd", "19/07/04"},
        {"yy-mm-dd hh:mm:ss", "19-07-04 13:05:09"},
        {"yy/mm/dd hh:mm:ss", "19/07/04 13:05:09"},
        {"yy-mm-dd hh:mm", "19-07-04 13:05"},
        {"yy/mm/dd hh:mm", "19/07/04 13:05"},
        {"mm-dd-yyyy", "07-04-2019"},
        {"mm/dd/yyyy", "07/04/2019"},
        {"mm-dd-yyyy hh:mm:ss", "07-04-2019 13:05:09"},
        {"mm/dd/yyyy hh:mm:ss", "07/04/2019 13:05:09"},
        {"mm-dd-yyyy hh:mm", "07-04-2019 13:05"},
        {"mm/dd/yyyy hh:mm", "07/04/2019 13:05"},
        {"mm-dd-yy", "07-04-19"},
        {"mm/dd/yy", "07/04/19"},
        {"mm-dd-yy hh:mm:ss", "07-04-19 13:05:09"},
        {"mm/dd/yy hh:mm:ss", "07/04/19 13:05:09"},
        {"mm-dd-yy hh:mm", "07-04-19 13:05"},
        {"mm/dd/yy hh:mm", "07/04/19 13:05"},
        {"hh:mm:ss", "13:05:09"},
        {"hh:mm", "13:05"},
        // The name is compared without regard to case.
        {"YYYY-MM-DD", "2019-07-04"},
        {"Yyyy-Mm-Dd HH:MM:SS", "2019-07-04 13:05:09"},
        // Names outside the table.
        {"yyyy.mm.dd", ""},
        {"", ""},
        {" yyyy-mm-dd", ""},
        {"hh", ""},
        {"dd-mm-yyyy", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateByName(c.name, when), c.expected) << c.name;
}

// Month, day and time fields are zero-padded to two digits. yyyy prints every digit of the year,
// even five, and yy prints its last two: 12345 gives 45.
TEST(DateFormat, FieldsArePaddedAndTheYearKeepsItsDigits) {
    const DateTime midnight{2000, 1, 2, 0, 0, 0};
    EXPECT_EQ(FormatDateByName("yyyy-mm-dd hh:mm:ss", midnight), "2000-01-02 00:00:00");
    EXPECT_EQ(FormatDateByName("yy/mm/dd", midnight), "00/01/02");
    const DateTime late{12345, 12, 31, 23, 59, 59};
    EXPECT_EQ(FormatDateByName("yyyy-mm-dd hh:mm:ss", late), "12345-12-31 23:59:59");
    EXPECT_EQ(FormatDateByName("mm/dd/yy", late), "12/31/45");
}

// The date is read before and after the stamp, so a stamp taken across midnight still matches one
// of them. Only the shape of the time part is checked, because the seconds keep moving.
TEST(DateFormat, FormatNowStampsThePresent) {
    const std::string before = FormatDateByName("yyyy-mm-dd", LocalNow());
    const std::string stamp = FormatNow("yyyy-mm-dd hh:mm:ss");
    ASSERT_EQ(stamp.size(), 19u);
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[10], ' ');
    EXPECT_EQ(stamp[13], ':');
    const std::string after = FormatDateByName("yyyy-mm-dd", LocalNow());
    EXPECT_TRUE(stamp.starts_with(before) || stamp.starts_with(after));
    EXPECT_EQ(FormatNow("no such name"), "");
}

// Every missing level is made in one call. A path that already exists, or one ending in a
// separator, still succeeds.
TEST(Folders, MakesEveryMissingLevel) {
    TempDir tmp;
    const auto deep = tmp.path() / "Data" / "Tension" / "Lot 1";
    EXPECT_TRUE(MakeFolderPath(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(MakeFolderPath(deep));  // already there
    EXPECT_TRUE(MakeFolderPath(tmp.path() / "Message/"));  // a closing separator
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "Message"));
}

// A regular file where a folder should be fails the call and is left as it was. An empty path
// fails too.
TEST(Folders, AFileInTheWayLeavesTheDeeperLevelsUnmade) {
    TempDir tmp;
    std::ofstream(tmp.path() / "blocker") << "x";
    EXPECT_FALSE(MakeFolderPath(tmp.path() / "blocker" / "a" / "b"));
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.path() / "blocker"));
    EXPECT_FALSE(MakeFolderPath(""));
}

// Mode 0 restarts the watch and returns 0. Any other mode returns the seconds since the last
// restart. The last read is below the earlier one only because the call before it restarted the
// watch.
TEST(Stopwatch, SecondsSinceTheRestart) {
    InitStopwatch();
    EXPECT_EQ(ReadStopwatch(0), 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double a = ReadStopwatch(1);
    const double b = ReadStopwatch(-7);  // any mode but 0 reads
    EXPECT_GE(a, 0.019);
    EXPECT_LT(a, 10.0);
    EXPECT_GE(b, a);
    EXPECT_EQ(ReadStopwatch(0), 0.0);
    EXPECT_LT(ReadStopwatch(1), a);
}

// Each half is taken as unsigned: high*2^32 + low, so low -1 gives 4294967295 and (1,2) gives
// 2*4294967296+1. All ones, 2^64-1, rounds to 2^64 as a double, and so does the expected literal.
TEST(Stopwatch, CounterHalvesAreUnsigned) {
    struct Case {
        std::int32_t low, high;
        double expected;
    } cases[] = {
        {-1, 0, 4294967295.0},
        {0, 1, 4294967296.0},
        {5, 0, 5.0},
        {std::numeric_limits<std::int32_t>::min(), 0, 2147483648.0},
        {1, 2, 8589934593.0},
        {-1, -1, 18446744073709551615.0},
    };
    for (auto c : cases) EXPECT_EQ(ConvertCounterToDouble(c.low, c.high), c.expected) << c.low << " " << c.high;
}
