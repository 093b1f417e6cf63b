// The indicator's reply frames read into numbers. Pure functions: the text of
// one frame (as the frame assembly hands it over: start character first, end
// byte left out) in, the values it carries out.
//
// Polled frame, 11 characters (positions from 1): 1-2 the head "L0" (load),
// "S0" or "S1" (displacement or extension by the range record's ExtSelect),
// compared exactly; 3 not read; 4-10 the value; 11 the decimals digit.
// Streamed frame, 29 characters: 1-3 not read; 4-10 load, 11 its decimals;
// 12 not read; 13-19 displacement, 20 its decimals; 21 not read; 22-28
// extension, 29 its decimals.
//
// A value field is read as the leading number of its characters (blanks
// skipped wherever they stand, a field without a number reads 0); a decimals
// character '0' to '9' gives 0 to 9 places, any other character 0. The value
// is that number divided by 10 to the power of its decimals, in the
// indicator's units. Positions beyond the end of a shorter text read as blanks.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

namespace qirel {

// One value of a frame and the decimals it was sent with.
struct FrameValue {
    double value = 0.0;
    std::int16_t decimals = 0;
    friend bool operator==(const FrameValue&, const FrameValue&) = default;
};

enum class PolledHead : std::int8_t { L0, S0, S1, Unknown };

struct PolledReading {
    PolledHead head = PolledHead::Unknown;
    FrameValue reading;
    friend bool operator==(const PolledReading&, const PolledReading&) = default;
};

// Load, displacement and extension, in this order.
struct StreamedReading {
    std::array<FrameValue, 3> readings{};
    friend bool operator==(const StreamedReading&, const StreamedReading&) = default;
};

// What a frame carries under the indicator's mode: nothing for a mode other
// than polled (0) or streaming (1).
using ReplyReading = std::variant<std::monostate, PolledReading, StreamedReading>;

// A polled frame.
PolledReading Change232Buff_T0(std::string_view frame);
// A streamed frame; its first characters are not checked.
StreamedReading Change232Buff_T4(std::string_view frame);
// A frame by the indicator's IndicatorCommType: 0 polled, 1 streamed.
ReplyReading Change232Buff_T5(std::string_view frame, std::int16_t commType);

// The leading-number reading of one value field, and of a decimals character.
double FieldNumber(std::string_view field);
std::int16_t FieldDecimals(char c);

}  // namespace qirel
