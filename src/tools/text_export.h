// The text export of converted rows, and the texts the text grid shows:
// a fixed-width text (".txt") or a comma-separated text (".csv"), both with
// three header lines (the sample's test kind, the column titles, the units)
// and one line per row, in code page 949 with CR LF line ends. The
// comma-separated form is what the program opens again as a text sample.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result_record.h"
#include "tools/progress.h"
#include "tools/text_conversion.h"

namespace qirel {

// The export's file kind (tSettings().TextExport.FileKind): 0 fixed-width,
// any other value comma-separated.
inline bool IsFixedWidthKind(int fileKind) { return fileKind == 0; }
// The extension of a file kind: ".txt" for 0, ".csv" otherwise.
std::string_view TextExportExtension(int fileKind);

// Bytes of a field of the fixed-width form (code page 949; a Hangul
// syllable takes two).
inline constexpr int kTextFieldBytes = 12;

// The title of a text column in a language (0 Korean, any other English):
// "순번"/"Number", "시간"/"Time", "변위"/"Disp", "하중"/"Load", "신율"/"Elong",
// "강도"/"Strength"; "" outside 0..5.
std::string_view TextColumnTitle(int column, int language);

// What the header lines and the cells of an export, or of the text grid, are
// made of. Texts are UTF-8.
struct TextExportLayout {
    std::string kindName;                 // line 1: the sample's test kind
    std::vector<int> columns;             // the ticked TextColumn values, in column order
    std::vector<std::string> titles;      // their titles
    std::vector<std::string> units;       // their unit texts ("" for the number column)
    std::array<int, kTextColumnCount> decimals{};  // decimals of each column's values (by TextColumn)
};

// The layout the settings give for a sample of test kind `sampleKind`: the
// columns ticked in tSettings().TextExport, the titles and the test kind's name
// in tSettings().Language, the display units, the decimals of the current test
// kind's graph setup, and the strength unit per length when `sampleKind` is
// tear or peel.
TextExportLayout CurrentTextExportLayout(int sampleKind);

// The text of a cell: the row's number (rowIndex + 1) in the number column,
// else the point's value of the column with its decimals.
void AppendTextCell(std::string& out, const TextExportLayout& layout, int column, std::int64_t rowIndex,
                    const CurvePoint& p);
std::string TextCellText(const TextExportLayout& layout, int column, std::int64_t rowIndex, const CurvePoint& p);

// The whole file as the export writes it.
std::string EncodeTextExport(const TextExportLayout& layout, int fileKind, std::span<const CurvePoint> rows);

// Writes the export to `path` through a temporary file beside it, renamed
// over `path` once every line is written: true when the file is in place;
// false when it could not be written, `path` then being as it was and no
// partial file left. `progress` (may be null) follows the rows.
bool WriteTextExportFile(const std::string& path, const TextExportLayout& layout, int fileKind,
                         std::span<const CurvePoint> rows, ProgressThrottle* progress);

}  // namespace qirel
