#include <gtest/gtest.h>

#include <iterator>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/codepage.h"
#include "core/fixed_text.h"

using namespace qirel;

TEST(Codepage, HangulTakesTwoBytes) {
    EXPECT_EQ(Cp949Length("인장시험"), 8);
    EXPECT_EQ(Cp949Length("가나다ab"), 8);
    EXPECT_EQ(Cp949Length("ab"), 2);
    // A syllable outside EUC-KR's 2,350 but inside code page 949.
    EXPECT_EQ(ToCp949("똠"), std::string("\x8C\x63", 2));
    EXPECT_EQ(FromCp949(std::string("\x8C\x63", 2)), "똠");
}

TEST(Codepage, UnmappableBecomesQuestionMark) {
    EXPECT_EQ(ToCp949("a😀b"), "a?b");
    EXPECT_EQ(ToCp949("x\xFFy"), "x?y");  // broken UTF-8
    EXPECT_EQ(FromCp949(std::string("a\xFF", 2)), "a?");
}

// Found by fuzzing: glibc reports the bad last character of this text after
// taking all of it; the decoder must not look past the end for it (shows
// under AddressSanitizer: the bytes lie in a buffer of exactly their size).
TEST(Codepage, BadLastCharacterIsNotLookedForPastTheEnd) {
    const unsigned char bytes[] = {0xc0, 0xce, 0xa2, 0xa2, 0xa2, 0xa2, 0xa2, 0xa2, 0x37, 0xcc, 0xa2, 0xa2, 0xa2,
                                   0xa2, 0xa2, 0xa2, 0xa2, 0xa2, 0xa2, 0xa2, 0xa2, 0xa2, 0xa2, 0x2b, 0xa2, 0xe8};
    const std::vector<char> exact(std::begin(bytes), std::end(bytes));
    const std::string text = FromCp949(std::string_view(exact.data(), exact.size()));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '?');
    EXPECT_EQ(text.substr(0, 3), "인");
    for (std::size_t end : {std::size_t{2}, std::size_t{25}}) {
        const std::vector<char> part(exact.begin(), exact.begin() + static_cast<std::ptrdiff_t>(end));
        EXPECT_FALSE(FromCp949(std::string_view(part.data(), part.size())).empty()) << end;
    }
}

TEST(Codepage, RoundTripKeepsNul) {
    using namespace std::string_literals;
    std::string s = "압축\0강도"s;
    ASSERT_EQ(s.size(), 13u);
    EXPECT_EQ(FromCp949(ToCp949(s)), s);
}

TEST(FixedText, UnassignedDiffersFromBlanks) {
    FixedText<6> t;
    EXPECT_TRUE(t.isUnassigned());
    EXPECT_EQ(t.clean(), "");
    t.assign("");
    EXPECT_FALSE(t.isUnassigned());
    EXPECT_EQ(t.raw(), std::string(6, ' '));
}

TEST(FixedText, CutsAtWholeCharacters) {
    FixedText<5> t;
    t.assign("가나다");  // 6 bytes: keeps two syllables and a blank
    EXPECT_EQ(t.clean(), "가나");
    EXPECT_EQ(static_cast<unsigned char>(t.bytes[4]), ' ');
    t.assign("ab");
    EXPECT_EQ(t.raw(), "ab   ");
    EXPECT_EQ(t.text(), "ab   ");
}

TEST(FixedText, CleanReplacesNulAndTrims) {
    FixedText<8> t;
    t.bytes = {' ', 'a', 0, 'b', 0, 0, ' ', 0};
    EXPECT_EQ(t.clean(), "a b");
}

// Blanks go from both ends, and nothing else; the view stays in the text.
TEST(TrimBlanks, OnlyBlanksFromBothEnds) {
    const struct {
        std::string_view text, trimmed;
    } cases[] = {
        {"  a b  ", "a b"}, {"\ta\t", "\ta\t"}, {"   ", ""}, {"", ""}, {" 가나 ", "가나"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string_view view = TrimBlanksView(c.text);
        EXPECT_EQ(view, c.trimmed);
        EXPECT_EQ(TrimBlanks(c.text), c.trimmed);
        if (!view.empty()) {
            EXPECT_EQ(view.data(), c.text.data() + c.text.find(c.trimmed));
        }
    }
}

TEST(Bytes, LittleEndianFieldsPacked) {
    ByteWriter w;
    w.i16(-2);
    w.i32(0x01020304);
    w.f32(1.5f);
    w.f64(-0.25);
    const Bytes& b = w.bytes();
    ASSERT_EQ(b.size(), 18u);
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[1], 0xFF);
    EXPECT_EQ(b[2], 0x04);
    EXPECT_EQ(b[5], 0x01);
    EXPECT_EQ(b[9], 0x3F);   // 1.5f = 0x3FC00000
    EXPECT_EQ(b[17], 0xBF);  // -0.25 = 0xBFD0000000000000

    ByteReader r(b);
    std::int16_t a = 0;
    std::int32_t c = 0;
    float f = 0;
    double d = 0;
    EXPECT_TRUE(r.i16(a) && r.i32(c) && r.f32(f) && r.f64(d));
    EXPECT_EQ(a, -2);
    EXPECT_EQ(c, 0x01020304);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -0.25);
    EXPECT_FALSE(r.isShort());
}

TEST(Bytes, ShortInputKeepsDefaults) {
    Bytes b{0x01, 0x00, 0x02};
    ByteReader r(b);
    std::int16_t a = 7;
    std::int32_t c = 99;
    std::int16_t e = 5;
    EXPECT_TRUE(r.i16(a));
    EXPECT_FALSE(r.i32(c));
    EXPECT_FALSE(r.i16(e));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 99);
    EXPECT_EQ(e, 5);
    EXPECT_TRUE(r.isShort());
}

TEST(Codepage, WellFormedUtf8) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"Tension,Load", true},
        {"인장시험", true},
        {"mm²", true},
        {"😀", true},
        {"\xC0\xCE\xC0\xE5\xBD\xC3\xC7\xE8", false},  // "인장시험" in code page 949
        {"\xC7\xCF\xC1\xDF", false},                  // "하중" in code page 949
        {"\xC0\xAF", false},                          // an overlong "/"
        {"\xED\xA0\x80", false},                      // a surrogate
        {"\xF4\x90\x80\x80", false},                  // beyond U+10FFFF
        {"\xE4\xB8", false},                          // cut short
        {"a\x80", false},                             // a lone continuation byte
    };
    for (const auto& [bytes, valid] : cases) EXPECT_EQ(IsValidUtf8(bytes), valid) << bytes;
}
