// Specimen geometry of the panel: the single-sample sizes of the current test
// information, the lot table of the settings (ten rows, one shape for all),
// the geometry mode and the current lot row, and the cross-section area of
// each shape.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "mainwindow/panel.h"

namespace qirel {

// Shapes of a specimen (the same codes in both tables).
enum SpecimenShape : std::int16_t { kShapeRectangle = 0, kShapeRod = 1, kShapeTube = 2, kShapeOther = 3 };

// Size columns, in the order of the single-sample boxes and of a lot row.
enum SizeColumn : int { kSizeWidth = 0, kSizeThickness, kSizeDiameter, kSizeWall, kSizeArea, kSizeGauge };
inline constexpr int kSizeColumns = 6;
inline constexpr int kLotRows = 10;  // rows with boxes (the record has twenty)

inline constexpr double kPi = 3.14159265358979;

// π (d/2)².
double RodArea(double diameter);
// π (d/2)² − π (d/2 − wall)², the second term counting 0 when it equals the
// first (a wall of 0, or a wall equal to the diameter): the full circle.
double TubeArea(double diameter, double wall);
// The area of a shape from its sizes in the square of the length unit; no
// value for shape 3 and for any code outside 0..3.
std::optional<double> ShapeArea(int shape, double width, double thickness, double diameter, double wall);
// From the square of the display length unit into the display area unit (a
// length unit without a square in the area table leaves the value).
double AreaInDisplayUnit(double areaInLengthSquared);

// The six texts of a size table row (single boxes, or one lot row).
using SizeTexts = std::array<std::string, kSizeColumns>;

// The six boxes of a size table row: what they show now, and whether the
// operator edited each since the program last set it. A box he did not edit
// stands for its stored value, unrounded; one he edited for the number typed.
// The area rule reads the sizes so.
struct SizeBoxes {
    SizeTexts text;
    std::array<bool, kSizeColumns> edited{};
    bool Edited(int column) const { return edited[static_cast<std::size_t>(column)]; }
};

// The state of size column c for a shape: the sizes the shape uses enabled
// with the window colour, the others disabled and grey; the area read-only
// and light yellow except for shape 3 (typed); the gauge length always
// enabled with the window colour.
BoxState SizeBoxState(int shape, int column);
// A lot box: as SizeBoxState by the lot shape, and yellow where the current
// row's box would have the window colour (`currentRow` outside 0..9: no row).
BoxState LotBoxState(int lotShape, int currentRow, int row, int column);

// ---- Single-sample table (tDataInfo(), "Datainfo.cfg") -------------------------

// The texts of the six boxes from tDataInfo().
SizeTexts SizeBoxTexts();

// The choice of shape i (0..3): tDataInfo().Shape = i; with samples loaded and
// a shape other than the first loaded sample's, the shape and area change
// flags are set. For shapes 0..2 the area of the boxes' sizes in the area
// format, for the area box to show (the record's area is not changed; no
// value for an area beyond the range of numbers). No file is written.
std::optional<std::string> SelectSampleShape(int shape, const SizeBoxes& boxes);

struct SizeCommit {
    std::string shown;                     // the committed box's text
    std::optional<std::string> areaShown;  // the area box's new text (sizes 0..3)
    bool refused = false;                  // the number typed cannot be kept
    bool areaRefused = false;              // ... because the area of the sizes cannot
};
// Commit of box i (0..5), `boxes` holding the six boxes as they stand. A box
// the operator did not edit stores nothing: its value keeps its precision
// and the box keeps its text. An edited box: the number is stored unrounded,
// the box shows it in its format, a size also gives the area (from the sizes
// of the boxes) stored and shown; the change flags of the box (and the area)
// are set when its value changed. A number beyond the range of numbers, or a
// size whose area is, is refused: the box gets the stored value's text back,
// nothing is stored or written, and `refused` says so. Otherwise
// "Datainfo.cfg" is written on every commit.
SizeCommit CommitSizeBox(int i, const SizeBoxes& boxes, const std::filesystem::path& folder);

// ---- Lot table (tSettings().LotGeometry, "SetCh.cfg") ------------------------

// The texts of the six boxes of lot row r from the settings.
SizeTexts LotRowTexts(int row);
// Whether lot row r is shown for the lot size.
bool LotRowShown(int row);

// The lot shape i: stored; for shapes 0..2 every one of the ten rows' area
// is computed from the sizes of its boxes, stored (as a single) and returned
// in the area format for its area box; for shape 3 (or a code outside 0..3),
// and for a row whose area a single cannot hold, the stored area stays and
// nothing is returned. No file is written.
std::array<std::optional<std::string>, kLotRows> SelectLotShape(int shape,
                                                              const std::array<SizeBoxes, kLotRows>& rows);

// Commit of lot box k (0..59) with the six boxes of its row as they stand: as
// CommitSizeBox, the values stored as singles (a value or area a single
// cannot hold is refused) and "SetCh.cfg" written on every commit but a
// refused one. No change flags.
SizeCommit CommitLotBox(int k, const SizeBoxes& row, const std::filesystem::path& folder);

// Geometry mode i (0 single table, 1 lot table) and current lot row i:
// stored, "SetCh.cfg" written. An index outside the group changes nothing.
void SelectGeometryMode(int mode, const std::filesystem::path& folder);
void SelectLotRow(int row, const std::filesystem::path& folder);

// The end of a test in lot mode: the lot shape and the current row's six
// values become the geometry of tDataInfo(), and the next row becomes current
// (the tenth stays current once reached). Returns the new current row.
int TakeLotRowIntoInfo();

}  // namespace qirel
