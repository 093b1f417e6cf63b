/*
 * Keeps the panel's sample sizes in two tables, the single-sample sizes in the test information
 * and a lot table of float rows in the settings, and derives each row's cross-section area from
 * the table's shape. A commit reads its row through SizesOf, which takes stored values for
 * unedited boxes and typed numbers for edited ones, so the area is computed at full precision.
 * Committing width, thickness, diameter or wall recomputes the area in the display area unit, and
 * a refused entry shows the stored value again. The single table flags changed fields and writes
 * the data-info file, while the lot table writes the settings file. TakeLotRowIntoInfo copies the
 * current lot row into the test information and moves on to the next row.
 */
#include "mainwindow/panel_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/numfmt.h"
#include "core/settings_record.h"
#include "core/units.h"
#include "core/write_failure.h"

namespace qirel {

namespace {

// This range check relies on the shape constants between rectangle and other being consecutive.
bool IsShape(int shape) { return shape >= kShapeRectangle && shape <= kShapeOther; }

using Sizes = std::array<double, kSizeColumns>;

// The sizes of a table row: the stored value of a box the operator did not
// edit (not its rounded text), the number typed into one he did (unless it
// is beyond the range of numbers: that box is refused at its own commit).
Sizes SizesOf(const SizeBoxes& boxes, const Sizes& stored) {
    // An edited box whose number cannot be kept also falls back to the stored value.
    Sizes v = stored;
    for (int c = 0; c < kSizeColumns; ++c) {
        if (!boxes.Edited(c)) continue;
        if (const auto typed = KeptLeadingNumber(boxes.text[static_cast<std::size_t>(c)]))
            v[static_cast<std::size_t>(c)] = *typed;
    }
    return v;
}

// Whether the number typed into an edited box can be kept.
bool Keepable(const SizeBoxes& boxes, int column) {
    return KeptLeadingNumber(boxes.text[static_cast<std::size_t>(column)]).has_value();
}

// Both overloads list the sizes in the column order that the kSize indexes address: width,
// thickness, diameter, wall, area, gauge length.
Sizes StoredSizes(const DataInfoRecord& d) { return {d.Width, d.Thickness, d.Diameter, d.Wall, d.Area, d.GaugeLength}; }
Sizes StoredSizes(const LotGeometryRow& r) { return {r.Width, r.Thickness, r.Diameter, r.Wall, r.Area, r.GaugeLength}; }

// The area a committed size gives: width × thickness for the width and
// thickness boxes; the rod area for the diameter and wall boxes when the
// table's shape is the rod, else the tube area.
double AreaForSize(int column, int shape, const Sizes& v) {
    // For example, width 10 and thickness 2 give 20 in the length unit squared, before conversion
    // to the display unit.
    if (column == kSizeWidth || column == kSizeThickness) return v[kSizeWidth] * v[kSizeThickness];
    if (shape == kShapeRod) return RodArea(v[kSizeDiameter]);
    // A diameter or wall box under any shape other than the rod, the other shape included, takes
    // the tube formula.
    return TubeArea(v[kSizeDiameter], v[kSizeWall]);
}

std::optional<double> ShapeAreaOf(int shape, const Sizes& v) {
    return ShapeArea(shape, v[kSizeWidth], v[kSizeThickness], v[kSizeDiameter], v[kSizeWall]);
}

// Whether a lot table's single holds the value as a number.
bool FitsSingle(double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }

// The area column uses the area format, and every other column the displacement format.
std::string SizeFormat(double v, int column) { return FormatQuantity(v, column == kSizeArea ? kQtyArea : kQtyDisp); }

// A size refused: its box shows the stored value again.
SizeCommit Refusal(double stored, int column, bool area = false) {
    // areaRefused tells the caller that the computed area, not the typed size, could not be kept.
    SizeCommit out;
    out.shown = SizeFormat(stored, column);
    out.refused = true;
    out.areaRefused = area;
    return out;
}

}  // namespace

// For example, diameter 10 gives pi × 25, about 78.54.
double RodArea(double diameter) { return kPi * (diameter / 2) * (diameter / 2); }

double TubeArea(double diameter, double wall) {
    const double outer = RodArea(diameter);
    // The hole's radius is half the diameter minus the wall. Diameter 10 with wall 1 gives pi ×
    // (25 − 16), about 28.27.
    double inner = kPi * (diameter / 2 - wall) * (diameter / 2 - wall);
    // When the wall is 0, or equal to the diameter, the two products match and the hole becomes 0,
    // so the result is the solid rod area: diameter 10 with wall 0 gives about 78.54.
    if (inner == outer) inner = 0;
    return outer - inner;
}

// The other shape yields no value, so callers leave the typed area alone.
std::optional<double> ShapeArea(int shape, double width, double thickness, double diameter, double wall) {
    switch (shape) {
        case kShapeRectangle: return width * thickness;
        case kShapeRod: return RodArea(diameter);
        case kShapeTube: return TubeArea(diameter, wall);
        default: return std::nullopt;
    }
}

// Sizes are in the length unit, so their product is in that unit squared, and this converts it to
// the chosen area unit.
double AreaInDisplayUnit(double areaInLengthSquared) {
    return ChangeAreaUnit(areaInLengthSquared, tSettings().Units.Length, tSettings().Units.Area);
}

// Sizes the shape does not use are disabled and grey. The area is computed, so it stays enabled
// but read-only in light yellow, except under the other shape, where it is typed. Gauge length
// falls to the default and is always in use.
BoxState SizeBoxState(int shape, int column) {
    switch (column) {
        case kSizeWidth:
        case kSizeThickness:
            return shape == kShapeRectangle ? BoxState{} : BoxState{false, false, BoxColor::Grey};
        case kSizeDiameter:
            return shape == kShapeRod || shape == kShapeTube ? BoxState{} : BoxState{false, false, BoxColor::Grey};
        case kSizeWall:
            return shape == kShapeTube ? BoxState{} : BoxState{false, false, BoxColor::Grey};
        case kSizeArea:
            return shape == kShapeOther ? BoxState{} : BoxState{true, true, BoxColor::LightYellow};
        default:
            return BoxState{};
    }
}

BoxState LotBoxState(int lotShape, int currentRow, int row, int column) {
    BoxState s = SizeBoxState(lotShape, column);
    // Only boxes that are in use turn yellow in the current row, so grey and light-yellow boxes
    // keep their colours there.
    if (row == currentRow && s.color == BoxColor::Window) s.color = BoxColor::Yellow;
    return s;
}

// ---- Single-sample table ---------------------------------------------------------

SizeTexts SizeBoxTexts() {
    const DataInfoRecord& d = tDataInfo();
    const double v[kSizeColumns] = {d.Width, d.Thickness, d.Diameter, d.Wall, d.Area, d.GaugeLength};
    SizeTexts t;
    for (int c = 0; c < kSizeColumns; ++c) t[static_cast<std::size_t>(c)] = SizeFormat(v[c], c);
    return t;
}

std::optional<std::string> SelectSampleShape(int shape, const SizeBoxes& boxes) {
    if (!IsShape(shape)) return std::nullopt;
    // The shape is stored before the area is known, so a shape with no computable area, such as
    // the other shape, is still selected.
    tDataInfo().Shape = static_cast<std::int16_t>(shape);
    // Shape and area are flagged as edited only when samples are loaded and the first sample has a
    // different shape.
    if (nSampleCount() != 0 && shape != aSampleInfo(0).Shape) {
        aInfoChanged()[kInfoShape] = true;
        aInfoChanged()[kInfoArea] = true;
    }
    const auto area = ShapeAreaOf(shape, SizesOf(boxes, StoredSizes(tDataInfo())));
    if (!area) return std::nullopt;
    const double shown = AreaInDisplayUnit(*area);
    // A non-finite area in the display unit gives no text, so the area box is not refreshed.
    if (!std::isfinite(shown)) return std::nullopt;
    return FormatQuantity(shown, kQtyArea);
}

SizeCommit CommitSizeBox(int i, const SizeBoxes& boxes, const std::filesystem::path& folder) {
    if (i < 0 || i >= kSizeColumns) return {};
    const auto column = static_cast<std::size_t>(i);
    SizeCommit out;
    out.shown = boxes.text[column];
    // An unedited box stores nothing, but the data-info file is still rewritten.
    if (!boxes.Edited(i)) {
        SaveDataInfoReported(folder);
        return out;
    }
    DataInfoRecord& d = tDataInfo();
    const Sizes stored = StoredSizes(d);
    const Sizes v = SizesOf(boxes, stored);
    const auto refuse = [&] { return Refusal(stored[column], i); };
    // The committed box itself must hold a keepable number, while other edited boxes that fail
    // only fall back to their stored values in v.
    if (!Keepable(boxes, i)) return refuse();
    double area = 0;
    // Width, thickness, diameter and wall come before the area in column order, so i <= kSizeWall
    // picks the boxes that drive the area.
    if (i <= kSizeWall) {
        area = AreaInDisplayUnit(AreaForSize(i, d.Shape, v));
        if (!std::isfinite(area)) return Refusal(stored[column], i, true);
        out.areaShown = FormatQuantity(area, kQtyArea);
    }
    out.shown = SizeFormat(v[column], i);
    // The commit also counts as a change when this size is unchanged but the area differs, for
    // example when another box of the row holds an edited value.
    const bool changed = v[column] != stored[column] || (i <= kSizeWall && area != d.Area);
    switch (i) {
        case kSizeWidth: d.Width = v[column]; break;
        case kSizeThickness: d.Thickness = v[column]; break;
        case kSizeDiameter: d.Diameter = v[column]; break;
        case kSizeWall: d.Wall = v[column]; break;
        case kSizeArea: d.Area = v[column]; break;
        case kSizeGauge: d.GaugeLength = v[column]; break;
    }
    // A computed area overwrites any area that was typed earlier.
    if (i <= kSizeWall) d.Area = area;
    if (changed) {
        static constexpr int kFlag[kSizeColumns] = {kInfoWidth, kInfoThickness, kInfoDiameter,
                                                    kInfoWall,  kInfoArea,      kInfoGaugeLength};
        aInfoChanged()[static_cast<std::size_t>(kFlag[i])] = true;
        // A size that moves the area also flags the area.
        if (i <= kSizeWall) aInfoChanged()[kInfoArea] = true;
    }
    SaveDataInfoReported(folder);
    return out;
}

// ---- Lot table -------------------------------------------------------------------

SizeTexts LotRowTexts(int row) {
    SizeTexts t;
    if (row < 0 || row >= kLotRows) return t;
    const LotGeometryRow& r = tSettings().LotGeometry.Row[static_cast<std::size_t>(row)];
    // Lot rows are stored as floats and are widened only for formatting.
    const float v[kSizeColumns] = {r.Width, r.Thickness, r.Diameter, r.Wall, r.Area, r.GaugeLength};
    for (int c = 0; c < kSizeColumns; ++c) t[static_cast<std::size_t>(c)] = SizeFormat(v[c], c);
    return t;
}

// Rows past the auto-naming MaxIndex are hidden, so at most MaxIndex + 1 rows show, and none when
// MaxIndex is negative.
bool LotRowShown(int row) { return row >= 0 && row < kLotRows && row <= tSettings().AutoName.MaxIndex; }

std::array<std::optional<std::string>, kLotRows> SelectLotShape(int shape,
                                                              const std::array<SizeBoxes, kLotRows>& rows) {
    std::array<std::optional<std::string>, kLotRows> shown{};
    if (!IsShape(shape)) return shown;
    // The shape is stored even when no row's area can be computed.
    tSettings().LotGeometry.Shape = static_cast<std::int16_t>(shape);
    for (int r = 0; r < kLotRows; ++r) {
        LotGeometryRow& g = tSettings().LotGeometry.Row[static_cast<std::size_t>(r)];
        const auto area = ShapeAreaOf(shape, SizesOf(rows[static_cast<std::size_t>(r)], StoredSizes(g)));
        if (!area) continue;
        const double inUnit = AreaInDisplayUnit(*area);
        // A row whose area would overflow a float keeps its old area and gets no new text, while
        // the other rows still update.
        if (!FitsSingle(inUnit)) continue;
        g.Area = static_cast<float>(inUnit);
        // The text is formatted from the stored float, so it matches what the settings file will
        // hold.
        shown[static_cast<std::size_t>(r)] = FormatQuantity(g.Area, kQtyArea);
    }
    return shown;
}

SizeCommit CommitLotBox(int k, const SizeBoxes& row, const std::filesystem::path& folder) {
    if (k < 0 || k >= kLotRows * kSizeColumns) return {};
    // k counts the boxes row by row, so with six columns k = 14 is row 2, column 2 (diameter).
    const int r = k / kSizeColumns;
    const int c = k % kSizeColumns;
    const auto column = static_cast<std::size_t>(c);
    SizeCommit out;
    out.shown = row.text[column];
    if (!row.Edited(c)) {
        SaveSettingsReported(folder);
        return out;
    }
    LotGeometryRow& g = tSettings().LotGeometry.Row[static_cast<std::size_t>(r)];
    const Sizes stored = StoredSizes(g);
    const Sizes v = SizesOf(row, stored);
    const auto refuse = [&] { return Refusal(stored[column], c); };
    // The row stores singles, so a value beyond float range is refused here.
    if (!Keepable(row, c) || !FitsSingle(v[column])) return refuse();
    double area = 0;
    if (c <= kSizeWall) {
        area = AreaInDisplayUnit(AreaForSize(c, tSettings().LotGeometry.Shape, v));
        if (!FitsSingle(area)) return Refusal(stored[column], c, true);
        out.areaShown = FormatQuantity(area, kQtyArea);
    }
    out.shown = SizeFormat(v[column], c);
    // The value is narrowed to float only after the checks, so it may lose precision but cannot
    // overflow.
    const auto value = static_cast<float>(v[column]);
    switch (c) {
        case kSizeWidth: g.Width = value; break;
        case kSizeThickness: g.Thickness = value; break;
        case kSizeDiameter: g.Diameter = value; break;
        case kSizeWall: g.Wall = value; break;
        case kSizeArea: g.Area = value; break;
        case kSizeGauge: g.GaugeLength = value; break;
    }
    if (c <= kSizeWall) g.Area = static_cast<float>(area);
    // The settings file is written for every accepted edit, whether or not the value changed.
    SaveSettingsReported(folder);
    return out;
}

void SelectGeometryMode(int mode, const std::filesystem::path& folder) {
    // Only modes 0 and 1 exist; any other mode leaves the setting and the file untouched.
    if (mode < 0 || mode > 1) return;
    tSettings().LotGeometry.Mode = static_cast<std::int16_t>(mode);
    SaveSettingsReported(folder);
}

void SelectLotRow(int row, const std::filesystem::path& folder) {
    if (row < 0 || row >= kLotRows) return;
    tSettings().LotGeometry.Current = static_cast<std::int16_t>(row);
    SaveSettingsReported(folder);
}

int TakeLotRowIntoInfo() {
    auto& lot = tSettings().LotGeometry;
    // A stored Current outside the table is clamped, so a damaged settings file still yields a
    // valid row.
    const int current = std::clamp<int>(lot.Current, 0, kLotRows - 1);
    const LotGeometryRow& g = lot.Row[static_cast<std::size_t>(current)];
    DataInfoRecord& d = tDataInfo();
    d.Shape = lot.Shape;
    d.Width = g.Width;
    d.Thickness = g.Thickness;
    d.Diameter = g.Diameter;
    d.Wall = g.Wall;
    // The area is copied as stored, not recomputed from the sizes.
    d.Area = g.Area;
    d.GaugeLength = g.GaugeLength;
    // Moves on to the next row for the next sample. Once the last row is reached, it stays current
    // and is taken again each time.
    lot.Current = static_cast<std::int16_t>(std::min(current + 1, kLotRows - 1));
    // Returns the new current row, not the row that was just copied.
    return lot.Current;
}

}  // namespace qirel
