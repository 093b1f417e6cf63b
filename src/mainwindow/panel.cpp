#include "mainwindow/panel.h"

#include <cmath>

#include "core/numfmt.h"
#include "core/result_items.h"
#include "core/settings_record.h"

namespace qirel {

// ---- Numbers ------------------------------------------------------------------

int PanelDecimals(int q) {
    if (q < 0 || q > 5) return -1;
    const int d = CurrentGraph().Decimals[static_cast<std::size_t>(q)];
    return d >= 0 && d <= 5 ? d : -1;
}

std::string FormatDecimals(double value, int decimals) {
    // A number of more digits than a double holds (only a foreign or damaged
    // file gives one) is written as a power of ten, as with no decimals set.
    if (decimals >= 0 && decimals <= 5 && std::fabs(value) < kLargestFixedBoxNumber)
        return FormatFixed(value, decimals);
    return FormatSignificant(value);
}

std::string FormatQuantity(double value, int q) {
    // An area shows the digits it needs.
    if (q == kQtyArea) return FormatSectionArea(value);
    return FormatDecimals(value, PanelDecimals(q));
}

double BoxNumber(std::string_view text) { return ParseLeadingNumber(text); }

std::optional<double> ReadBoxNumber(std::string_view text) {
    // A text without digits, or a number too large or too small for a
    // double, gives no value rather than 0.
    const LeadingNumber n = ScanLeadingNumber(text);
    if (!n.digits || n.outOfRange) return std::nullopt;
    return n.value;
}

// ---- Colours -------------------------------------------------------------------

std::optional<Rgb> BoxColorRgb(BoxColor c) {
    switch (c) {
        case BoxColor::Grey: return Rgb{224, 224, 224};
        case BoxColor::LightYellow: return Rgb{255, 255, 128};
        case BoxColor::Yellow: return Rgb{255, 255, 0};
        case BoxColor::Window: break;
    }
    return std::nullopt;
}

// ---- Arrow keys ----------------------------------------------------------------

BoxGrid GridOf(BoxGroup group) {
    switch (group) {
        case BoxGroup::DataBuff: return {10, 1, false, true, false};
        case BoxGroup::Value: return {6, 1, false, true, true};
        case BoxGroup::ValLot: return {60, 6, true, true, true};
        case BoxGroup::Filter: return {5, 1, false, true, false};
        case BoxGroup::Buff: return {6, 1, false, true, true};
        case BoxGroup::CntBuff: return {1, 1, false, false, true};
        case BoxGroup::Hold0: return {40, 4, true, true, true};
        case BoxGroup::AnaBuff: return {7, 1, false, true, true};
    }
    return {};
}

std::optional<int> ArrowTarget(const BoxGrid& grid, int from, ArrowKey key,
                               const std::function<bool(int)>& usable) {
    if (!grid.arrows || grid.count <= 0 || grid.columns <= 0 || from < 0 || from >= grid.count) return std::nullopt;
    if (!grid.leftRight && (key == ArrowKey::Left || key == ArrowKey::Right)) return std::nullopt;
    const int cols = grid.columns;
    const int rowStart = from - from % cols;
    auto step = [&](int k) {
        switch (key) {
            case ArrowKey::Up: return k - cols < 0 ? k - cols + grid.count : k - cols;
            case ArrowKey::Down: return (k + cols) % grid.count;
            case ArrowKey::Left: return k == rowStart ? rowStart + cols - 1 : k - 1;
            case ArrowKey::Right: return k == rowStart + cols - 1 ? rowStart : k + 1;
        }
        return k;
    };
    for (int k = step(from); k != from; k = step(k)) {
        if (usable(k)) return k;
    }
    return std::nullopt;
}

}  // namespace qirel
