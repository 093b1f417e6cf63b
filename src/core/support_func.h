// Small shared helpers: byte widths of texts in code page 949, the date and
// time as text in named formats, larger/smaller and axis-range ordering, the
// trapezoid area, segment clipping and folder creation. No state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

namespace qirel {

// Runs one step of a longer job; a failure it throws is passed over and the
// job goes on with its next step.
template <class F>
void SkipFailure(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

// ---- Texts measured in code page 949 bytes ---------------------------------
// Texts are UTF-8 in memory; a Hangul syllable takes two bytes in code page
// 949, an ASCII character one, a character the code page lacks one ("?").

// Number of bytes of the text in code page 949.
std::int32_t GetByteLength(std::string_view text);

// Pads with blanks to `width` bytes: align 0 left-aligned (blanks after),
// 1 right-aligned (blanks before), 2 centred (an odd blank goes to the right);
// any other align gives "". A text already wider is returned unchanged.
std::string PadToBytes(std::int16_t align, std::int32_t width, std::string_view text);

// Removes whole characters from the end until the text fits `limit` bytes, so
// a double-byte character is never split (the result may be one byte short).
std::string CutToBytes(std::string_view text, std::int16_t limit);

// The text without any occurrence of `ch` (one character, compared exactly).
// An empty `ch` leaves the text as it is.
std::string RemoveChar(std::string_view text, std::string_view ch);

// Every NUL character becomes a blank; the length does not change. Fixed
// texts read from records are cleaned this way (and then trimmed) for showing
// or comparing, while the record keeps its zero bytes.
std::string ReplaceNulWithSpace(std::string_view text);

// The last `n` bytes of a text with A..Z lowered (the whole text when shorter).
std::string LowerTail(std::string_view text, std::size_t n);

// ---- Numbers -----------------------------------------------------------------

// (x2 − x1) × (y2 − y1) / 2 + y1 × (x2 − x1): the area under a straight piece.
double GetTrapezoidArea(double x1, double y1, double x2, double y2);

// a when a ≥ b, else b (a tie returns the first argument).
template <typename A, typename B>
std::common_type_t<A, B> GetLarger(const A& a, const B& b) {
    using T = std::common_type_t<A, B>;
    return static_cast<T>(a) >= static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
}

// a when a ≤ b, else b (a tie returns the first argument).
template <typename A, typename B>
std::common_type_t<A, B> GetSmaller(const A& a, const B& b) {
    using T = std::common_type_t<A, B>;
    return static_cast<T>(a) <= static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
}

// Orders an axis range: lo and hi are swapped when lo > hi; then, when they
// are equal, hi = lo + |minSpan|.
void OrderRange(double& lo, double& hi, double minSpan);

// Clips the segment (x1, y1)–(x2, y2) in place to the rectangle
// [xMin, xMax] × [yMin, yMax], keeping the order of its end points. Returns
// true when a part of the segment lies in the rectangle (the changed end
// points are then what to draw) and false when nothing is left to draw; then
// the end points are left as they were. Non-finite coordinates give false. No
// allocation.
bool ClipSegment(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin, std::int32_t yMax, double& x1, double& y1,
                 double& x2, double& y2);

// ---- Date and time -------------------------------------------------------------

// A local date and time, broken down (month 1–12, hour 0–23).
struct DateTime {
    int Year = 0;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The present local date and time.
DateTime LocalNow();

// The date and time as text in one of 27 named formats ("yyyy-mm-dd",
// "yyyy-mm-dd hh:mm:ss", "yyyymmdd_hhmmss", "mm/dd/yy hh:mm", "hh:mm", ...).
// The name is compared without regard to case; an unknown name gives "".
std::string FormatDateByName(std::string_view name, const DateTime& when);

// FormatDateByName(name, LocalNow()).
std::string FormatNow(std::string_view name);

// ---- Folders -------------------------------------------------------------------

// Makes every missing folder along `path`, from the outermost inwards (the
// root itself is not examined). A folder that cannot be made ends the work:
// the deeper ones cannot be made either. True when the whole path is a folder
// afterwards. Never throws.
bool MakeFolderPath(const std::filesystem::path& path);

// Whether the bytes of a folder field (code page 949; zero bytes read as
// blanks, blanks around it trimmed) name a folder: an absolute path made only
// of printable characters of the code page. An empty field is none, and so
// is a damaged one (control bytes, byte sequences that are no character).
bool IsPrintableAbsolutePath(std::string_view cp949);

}  // namespace qirel
