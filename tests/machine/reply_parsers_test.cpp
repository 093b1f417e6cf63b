// The reply frames read into numbers: heads, value fields, decimals digits,
// and texts that are not what the indicator should send.
#include <gtest/gtest.h>

#include <string>

#include "machine/reply_parsers.h"

namespace qirel {
namespace {

TEST(ReplyParsers, PolledFrames) {
    struct Case {
        std::string frame;
        PolledHead head;
        double value;
        std::int16_t decimals;
    };
    const Case cases[] = {
        {"L0 +0012342", PolledHead::L0, 12.34, 2},
        {"S0 -0050003", PolledHead::S0, -5.0, 3},
        {"S1 +0010003", PolledHead::S1, 1.0, 3},
        {"L0X+0012342", PolledHead::L0, 12.34, 2},     // position 3 is not read
        {"L0 +1234567", PolledHead::L0, 0.0123456, 7},  // 10^7
        {"L0 +1234569", PolledHead::L0, 0.000123456, 9},
        {"L0 + 12 342", PolledHead::L0, 12.34, 2},      // blanks between digits
        {"L0    -12 2", PolledHead::L0, -0.12, 2},
        {"L0 ABCDEFG2", PolledHead::L0, 0.0, 2},        // letters read 0
        {"L0 12AB4562", PolledHead::L0, 0.12, 2},       // reading stops at a letter
        {"L0 1.5E0021", PolledHead::L0, 15.0, 1},       // point and exponent
        {"L0 +001234x", PolledHead::L0, 1234.0, 0},     // a decimals character that is no digit
        {"L0 +001234-", PolledHead::L0, 1234.0, 0},
        {"L1 +0012342", PolledHead::Unknown, 12.34, 2},
        {"l0 +0012342", PolledHead::Unknown, 12.34, 2},  // the head is compared exactly
        {"D0 +0012342", PolledHead::Unknown, 12.34, 2},
        {"L0 +12", PolledHead::L0, 12.0, 0},              // a short text: what is missing reads blank
        {"L", PolledHead::Unknown, 0.0, 0},
        {"", PolledHead::Unknown, 0.0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        const PolledReading r = Change232Buff_T0(k.frame);
        EXPECT_EQ(r.head, k.head);
        EXPECT_DOUBLE_EQ(r.reading.value, k.value);
        EXPECT_EQ(r.reading.decimals, k.decimals);
    }
}

TEST(ReplyParsers, StreamedFrames) {
    struct Case {
        std::string frame;
        std::array<double, 3> values;
        std::array<std::int16_t, 3> decimals;
    };
    const Case cases[] = {
        {"D0 +0012342 +0005003 -0001251", {12.34, 0.5, -12.5}, {2, 3, 1}},
        {"XYZ+0012342X+0005003X-0001251", {12.34, 0.5, -12.5}, {2, 3, 1}},  // unread places
        {"D0 +0012342 ABCDEFG3 -00012 1", {12.34, 0, -1.2}, {2, 3, 1}},
        {"D0 +0012342 +000500", {12.34, 500, 0}, {2, 0, 0}},  // short: the rest reads blank
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        const StreamedReading r = Change232Buff_T4(k.frame);
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_DOUBLE_EQ(r.readings[c].value, k.values[c]) << c;
            EXPECT_EQ(r.readings[c].decimals, k.decimals[c]) << c;
        }
    }
}

TEST(ReplyParsers, TheIndicatorModeChoosesTheParser) {
    const std::string polled = "L0 +0012342";
    EXPECT_EQ(Change232Buff_T5(polled, 0), ReplyReading(Change232Buff_T0(polled)));
    const std::string streamed = "D0 +0012342 +0005003 -0001251";
    EXPECT_EQ(Change232Buff_T5(streamed, 1), ReplyReading(Change232Buff_T4(streamed)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Change232Buff_T5(polled, 2)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Change232Buff_T5(polled, -1)));
}

}  // namespace
}  // namespace qirel
