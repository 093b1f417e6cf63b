/*
 * Cuts fixed-position fields out of a reply frame and reads each value as its leading number,
 * divided by ten to the power of its decimals digit. Change232Buff_T5 chooses the polled or the
 * streamed layout by the comm type.
 */
#include "machine/reply_parsers.h"

#include "core/numfmt.h"

namespace qirel {

namespace {

// 10^d for the decimals 0..9, exact in double precision.
constexpr std::array<double, 10> kPowersOfTen = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Characters `from`..`from + width - 1` (positions from 1) of the frame, as
// far as the frame reaches.
std::string_view Field(std::string_view frame, std::size_t from, std::size_t width) {
    const std::size_t start = from - 1;
    // A field that starts past the end of the frame is empty, and it reads as 0.
    if (start >= frame.size()) return {};
    return frame.substr(start, width);
}

char CharAt(std::string_view frame, std::size_t position) {
    // A position past the end gives a blank, which FieldDecimals reads as 0 places.
    return position - 1 < frame.size() ? frame[position - 1] : ' ';
}

FrameValue ReadValue(std::string_view frame, std::size_t valueAt, std::size_t decimalsAt) {
    FrameValue v;
    v.decimals = FieldDecimals(CharAt(frame, decimalsAt));
    // Example: the field "  12345" with the decimals character '2' gives 12345 / 100 = 123.45.
    // FieldDecimals keeps the index within 0..9.
    v.value = FieldNumber(Field(frame, valueAt, 7)) / kPowersOfTen[static_cast<std::size_t>(v.decimals)];
    return v;
}

}  // namespace

double FieldNumber(std::string_view field) { return ParseLeadingNumber(field); }

std::int16_t FieldDecimals(char c) { return c >= '0' && c <= '9' ? static_cast<std::int16_t>(c - '0') : 0; }

PolledReading Change232Buff_T0(std::string_view frame) {
    PolledReading r;
    r.reading = ReadValue(frame, 4, 11);
    // A frame shorter than two characters yields a shorter head, which matches none of the three
    // and stays Unknown.
    const std::string_view head = frame.substr(0, 2);
    if (head == "L0") r.head = PolledHead::L0;
    else if (head == "S0") r.head = PolledHead::S0;
    else if (head == "S1") r.head = PolledHead::S1;
    return r;
}

StreamedReading Change232Buff_T4(std::string_view frame) {
    StreamedReading r;
    r.readings[0] = ReadValue(frame, 4, 11);
    r.readings[1] = ReadValue(frame, 13, 20);
    r.readings[2] = ReadValue(frame, 22, 29);
    return r;
}

ReplyReading Change232Buff_T5(std::string_view frame, std::int16_t commType) {
    // A comm type other than 0 or 1 gives std::monostate, meaning no reading.
    if (commType == 0) return Change232Buff_T0(frame);
    if (commType == 1) return Change232Buff_T4(frame);
    return std::monostate{};
}

}  // namespace qirel
