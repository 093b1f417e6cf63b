/*
 * Converts between the line colour dialog's label order and the settings' curve colour order, and
 * turns width box text into a bounded width. LoadLineColorForm and StoreLineColorForm both index
 * through CurveEntryOfLabel, so a colour returns to the entry it was loaded from. Widths pass
 * through LineWidthOf only for boxes marked as edited.
 */
#include "graph/line_colors.h"

#include "core/numfmt.h"

namespace qirel {

int CurveEntryOfLabel(int label) {
    if (label < 0 || label >= kColorLabels) return -1;
    // Example: label 9 is slot 2, quantity 1 (9 = 4 × 2 + 1), so entry 1 × 10 + 2 = 12.
    return (label % kColorQuantities) * kColorSlots + label / kColorQuantities;
}

int LabelOfCurveEntry(int entry) {
    if (entry < 0 || entry >= kColorLabels) return -1;
    // The inverse: entry 12 is slot 2, quantity 1, so label 2 × 4 + 1 = 9.
    return (entry % kColorSlots) * kColorQuantities + entry / kColorSlots;
}

std::int16_t LineWidthOf(std::string_view text, int box) {
    const std::int16_t n = RoundHalfEven16(ParseLeadingNumber(text));
    // Any box other than 0 takes the printer maximum.
    const int top = box == 0 ? kLineWidthMax[0] : kLineWidthMax[1];
    // Text giving 0 or a negative number yields 1; "7" in the screen box yields 5.
    if (n < 1) return 1;
    if (n > top) return static_cast<std::int16_t>(top);
    return n;
}

std::string LineWidthText(std::string_view text, int box) {
    return FormatNumber(LineWidthOf(text, box), "#0");
}

LineColorForm LoadLineColorForm(const SettingsRecord& s) {
    LineColorForm f;
    for (int label = 0; label < kColorLabels; ++label)
        f.label[static_cast<std::size_t>(label)] =
            static_cast<std::uint32_t>(s.Colors.Curve[static_cast<std::size_t>(CurveEntryOfLabel(label))]);
    for (std::size_t i = 0; i < 2; ++i) f.yield[i] = static_cast<std::uint32_t>(s.Colors.YieldLine[i]);
    // Only the first entry of each width array is shown and stored.
    f.width = {FormatNumber(s.Colors.LineWidth[0], "#0"), FormatNumber(s.Colors.PrintWidth[0], "#0")};
    return f;
}

void StoreLineColorForm(const LineColorForm& f, SettingsRecord& s) {
    for (int label = 0; label < kColorLabels; ++label)
        s.Colors.Curve[static_cast<std::size_t>(CurveEntryOfLabel(label))] =
            static_cast<std::int32_t>(f.label[static_cast<std::size_t>(label)]);
    for (std::size_t i = 0; i < 2; ++i) s.Colors.YieldLine[i] = static_cast<std::int32_t>(f.yield[i]);
    // An untouched box keeps the stored width even when its shown text would parse differently.
    if (f.widthEdited[0]) s.Colors.LineWidth[0] = LineWidthOf(f.width[0], 0);
    if (f.widthEdited[1]) s.Colors.PrintWidth[0] = LineWidthOf(f.width[1], 1);
}

}  // namespace qirel
