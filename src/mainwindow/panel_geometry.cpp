#include "mainwindow/panel_geometry.h"

#include <algorithm>

#include "core/data_info.h"
#include "core/loaded_samples.h"
#include "core/settings_record.h"
#include "core/units.h"
#include "core/write_failure.h"

namespace qirel {

namespace {

bool IsShape(int shape) { return shape >= kShapeRectangle && shape <= kShapeOther; }

double Number(const SizeTexts& t, int c) { return BoxNumber(t[static_cast<std::size_t>(c)]); }

// The area a committed size gives: width × thickness for the width and
// thickness boxes; the rod area for the diameter and wall boxes when the
// table's shape is the rod, else the tube area.
double AreaForSize(int column, int shape, const SizeTexts& t) {
    if (column == kSizeWidth || column == kSizeThickness) return Number(t, kSizeWidth) * Number(t, kSizeThickness);
    if (shape == kShapeRod) return RodArea(Number(t, kSizeDiameter));
    return TubeArea(Number(t, kSizeDiameter), Number(t, kSizeWall));
}

std::string SizeFormat(double v, int column) { return FormatQuantity(v, column == kSizeArea ? kQtyArea : kQtyDisp); }

}  // namespace

double RodArea(double diameter) { return kPi * (diameter / 2) * (diameter / 2); }

double TubeArea(double diameter, double wall) {
    const double outer = RodArea(diameter);
    double inner = kPi * (diameter / 2 - wall) * (diameter / 2 - wall);
    if (inner == outer) inner = 0;
    return outer - inner;
}

std::optional<double> ShapeArea(int shape, double width, double thickness, double diameter, double wall) {
    switch (shape) {
        case kShapeRectangle: return width * thickness;
        case kShapeRod: return RodArea(diameter);
        case kShapeTube: return TubeArea(diameter, wall);
        default: return std::nullopt;
    }
}

double AreaInDisplayUnit(double areaInLengthSquared) {
    return ChangeAreaUnit(areaInLengthSquared, tSettings().Units.Length, tSettings().Units.Area);
}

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

std::optional<std::string> SelectSampleShape(int shape, const SizeTexts& boxes) {
    if (!IsShape(shape)) return std::nullopt;
    tDataInfo().Shape = static_cast<std::int16_t>(shape);
    if (nSampleCount() != 0 && shape != aSampleInfo(0).Shape) {
        aInfoChanged()[kInfoShape] = true;
        aInfoChanged()[kInfoArea] = true;
    }
    const auto area = ShapeArea(shape, Number(boxes, kSizeWidth), Number(boxes, kSizeThickness),
                                Number(boxes, kSizeDiameter), Number(boxes, kSizeWall));
    if (!area) return std::nullopt;
    return FormatQuantity(AreaInDisplayUnit(*area), kQtyArea);
}

SizeCommit CommitSizeBox(int i, const SizeTexts& boxes, std::string_view oldText, const std::filesystem::path& folder) {
    if (i < 0 || i >= kSizeColumns) return {};
    SizeTexts t = boxes;
    const double v = Number(t, i);
    SizeCommit out;
    out.shown = SizeFormat(v, i);
    t[static_cast<std::size_t>(i)] = out.shown;
    double area = 0;
    if (i <= kSizeWall) {
        area = AreaInDisplayUnit(AreaForSize(i, tDataInfo().Shape, t));
        out.areaShown = FormatQuantity(area, kQtyArea);
    }
    DataInfoRecord& d = tDataInfo();
    switch (i) {
        case kSizeWidth: d.Width = v; break;
        case kSizeThickness: d.Thickness = v; break;
        case kSizeDiameter: d.Diameter = v; break;
        case kSizeWall: d.Wall = v; break;
        case kSizeArea: d.Area = v; break;
        case kSizeGauge: d.GaugeLength = v; break;
    }
    if (i <= kSizeWall) d.Area = area;
    if (out.shown != oldText) {
        static constexpr int kFlag[kSizeColumns] = {kInfoWidth, kInfoThickness, kInfoDiameter,
                                                    kInfoWall,  kInfoArea,      kInfoGaugeLength};
        aInfoChanged()[static_cast<std::size_t>(kFlag[i])] = true;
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
    const float v[kSizeColumns] = {r.Width, r.Thickness, r.Diameter, r.Wall, r.Area, r.GaugeLength};
    for (int c = 0; c < kSizeColumns; ++c) t[static_cast<std::size_t>(c)] = SizeFormat(v[c], c);
    return t;
}

bool LotRowShown(int row) { return row >= 0 && row < kLotRows && row <= tSettings().AutoName.MaxIndex; }

std::array<std::optional<std::string>, kLotRows> SelectLotShape(int shape,
                                                              const std::array<SizeTexts, kLotRows>& rows) {
    std::array<std::optional<std::string>, kLotRows> shown{};
    if (!IsShape(shape)) return shown;
    tSettings().LotGeometry.Shape = static_cast<std::int16_t>(shape);
    for (int r = 0; r < kLotRows; ++r) {
        const SizeTexts& t = rows[static_cast<std::size_t>(r)];
        const auto area = ShapeArea(shape, Number(t, kSizeWidth), Number(t, kSizeThickness),
                                    Number(t, kSizeDiameter), Number(t, kSizeWall));
        if (!area) continue;
        const float stored = static_cast<float>(AreaInDisplayUnit(*area));
        tSettings().LotGeometry.Row[static_cast<std::size_t>(r)].Area = stored;
        shown[static_cast<std::size_t>(r)] = FormatQuantity(stored, kQtyArea);
    }
    return shown;
}

SizeCommit CommitLotBox(int k, const SizeTexts& row, const std::filesystem::path& folder) {
    if (k < 0 || k >= kLotRows * kSizeColumns) return {};
    const int r = k / kSizeColumns;
    const int c = k % kSizeColumns;
    SizeTexts t = row;
    const double v = Number(t, c);
    SizeCommit out;
    out.shown = SizeFormat(v, c);
    t[static_cast<std::size_t>(c)] = out.shown;
    LotGeometryRow& g = tSettings().LotGeometry.Row[static_cast<std::size_t>(r)];
    const auto value = static_cast<float>(v);
    switch (c) {
        case kSizeWidth: g.Width = value; break;
        case kSizeThickness: g.Thickness = value; break;
        case kSizeDiameter: g.Diameter = value; break;
        case kSizeWall: g.Wall = value; break;
        case kSizeArea: g.Area = value; break;
        case kSizeGauge: g.GaugeLength = value; break;
    }
    if (c <= kSizeWall) {
        const double area = AreaInDisplayUnit(AreaForSize(c, tSettings().LotGeometry.Shape, t));
        g.Area = static_cast<float>(area);
        out.areaShown = FormatQuantity(area, kQtyArea);
    }
    SaveSettingsReported(folder);
    return out;
}

void SelectGeometryMode(int mode, const std::filesystem::path& folder) {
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
    const int current = std::clamp<int>(lot.Current, 0, kLotRows - 1);
    const LotGeometryRow& g = lot.Row[static_cast<std::size_t>(current)];
    DataInfoRecord& d = tDataInfo();
    d.Shape = lot.Shape;
    d.Width = g.Width;
    d.Thickness = g.Thickness;
    d.Diameter = g.Diameter;
    d.Wall = g.Wall;
    d.Area = g.Area;
    d.GaugeLength = g.GaugeLength;
    lot.Current = static_cast<std::int16_t>(std::min(current + 1, kLotRows - 1));
    return lot.Current;
}

}  // namespace qirel
