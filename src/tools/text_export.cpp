#include "tools/text_export.h"

#include <charconv>
#include <filesystem>

#include "core/codepage.h"
#include "core/fileio.h"
#include "core/numfmt.h"
#include "core/support_func.h"
#include "core/test_kinds.h"
#include "core/units.h"

namespace qirel {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The header lines 2 and 3: the fields padded or joined, in code page 949.
std::string HeaderLine(const std::vector<std::string>& fields, bool fixedWidth) {
    std::string line;
    for (std::size_t j = 0; j < fields.size(); ++j) {
        if (fixedWidth) {
            line += PadToBytes(1, kTextFieldBytes, fields[j]);
        } else {
            if (j > 0) line += ',';
            line += fields[j];
        }
    }
    return ToCp949(line);
}

// Emits the file a piece at a time: `flush(buffer)` takes what has gathered
// whenever it passes `chunk` bytes, and once more at the end; false from it
// ends the emission.
template <typename Flush>
bool EmitTextExport(const TextExportLayout& layout, int fileKind, std::span<const CurvePoint> rows,
                    ProgressThrottle* progress, std::size_t chunk, Flush flush) {
    const bool fixedWidth = IsFixedWidthKind(fileKind);
    std::string out;
    out.reserve(chunk + 4096);
    out += ToCp949(layout.kindName);
    out += kCrLf;
    out += HeaderLine(layout.titles, fixedWidth);
    out += kCrLf;
    out += HeaderLine(layout.units, fixedWidth);
    out += kCrLf;

    // The cells are numbers: one byte per character.
    std::string cell;
    const auto total = static_cast<std::int64_t>(rows.size());
    for (std::int64_t i = 0; i < total; ++i) {
        const CurvePoint& p = rows[static_cast<std::size_t>(i)];
        for (std::size_t j = 0; j < layout.columns.size(); ++j) {
            if (fixedWidth) {
                cell.clear();
                AppendTextCell(cell, layout, layout.columns[j], i, p);
                if (cell.size() < static_cast<std::size_t>(kTextFieldBytes))
                    out.append(static_cast<std::size_t>(kTextFieldBytes) - cell.size(), ' ');
                out += cell;
            } else {
                if (j > 0) out += ',';
                AppendTextCell(out, layout, layout.columns[j], i, p);
            }
        }
        out += kCrLf;
        if (out.size() >= chunk) {
            if (!flush(out)) return false;
            out.clear();
        }
        if (progress) progress->At(i, total);
    }
    return flush(out);
}

}  // namespace

std::string_view TextExportExtension(int fileKind) { return IsFixedWidthKind(fileKind) ? ".txt" : ".csv"; }

std::string_view TextColumnTitle(int column, int language) {
    static constexpr std::string_view kKorean[kTextColumnCount] = {"순번", "시간", "변위", "하중", "신율", "강도"};
    static constexpr std::string_view kEnglish[kTextColumnCount] = {"Number", "Time", "Disp",
                                                                    "Load",   "Elong", "Strength"};
    if (column < 0 || column >= kTextColumnCount) return {};
    return language == 0 ? kKorean[column] : kEnglish[column];
}

TextExportLayout CurrentTextExportLayout(int sampleKind) {
    const TextExportOptions& o = tSettings.TextExport;
    const int language = tSettings.Language;
    const GraphSetup& graph = CurrentGraph();
    TextExportLayout l;
    l.kindName = GetTestKindName(sampleKind, language);
    for (int k = 0; k < kTextColumnCount; ++k) {
        if (k > 0) l.decimals[static_cast<std::size_t>(k)] = GraphDecimals(graph, ChannelQuantity(k - 1));
        if (o.Column[static_cast<std::size_t>(k)] != 1) continue;
        l.columns.push_back(k);
        l.titles.emplace_back(TextColumnTitle(k, language));
        switch (k) {
            case kTextTime: l.units.push_back(UnitNameAt(aTimeUnitName, tSettings.Units.Time)); break;
            case kTextDisp: l.units.push_back(UnitNameAt(aLengthUnitName, tSettings.Units.Length)); break;
            case kTextLoad: l.units.push_back(UnitNameAt(aLoadUnitName, tSettings.Units.Load)); break;
            case kTextElong: l.units.emplace_back("%"); break;
            case kTextStrength:
                l.units.push_back(
                    GetStressUnitName(tSettings.Units.Stress, 0, IsPerLengthKind(sampleKind) ? 1 : 0, language));
                break;
            default: l.units.emplace_back(); break;
        }
    }
    return l;
}

void AppendTextCell(std::string& out, const TextExportLayout& layout, int column, std::int64_t rowIndex,
                    const CurvePoint& p) {
    if (column == kTextNumber) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, rowIndex + 1).ptr;
        out.append(buf, static_cast<std::size_t>(end - buf));
        return;
    }
    if (column < 1 || column >= kTextColumnCount) return;
    AppendFixed(out, p.value(ChannelQuantity(column - 1)), layout.decimals[static_cast<std::size_t>(column)]);
}

std::string TextCellText(const TextExportLayout& layout, int column, std::int64_t rowIndex, const CurvePoint& p) {
    std::string s;
    AppendTextCell(s, layout, column, rowIndex, p);
    return s;
}

std::string EncodeTextExport(const TextExportLayout& layout, int fileKind, std::span<const CurvePoint> rows) {
    std::string all;
    EmitTextExport(layout, fileKind, rows, nullptr, std::size_t{1} << 20, [&all](const std::string& piece) {
        all += piece;
        return true;
    });
    return all;
}

bool WriteTextExportFile(const std::string& path, const TextExportLayout& layout, int fileKind,
                         std::span<const CurvePoint> rows, ProgressThrottle* progress) {
    try {
        AtomicFileWriter file(std::filesystem::path(std::u8string(path.begin(), path.end())));
        if (!file.ok()) return false;
        const bool written = EmitTextExport(layout, fileKind, rows, progress, std::size_t{1} << 20,
                                            [&file](const std::string& piece) { return file.Write(piece); });
        return written && file.Commit();
    } catch (const std::exception&) {
        // Out of memory for a line: the temporary file is gone with the writer.
        return false;
    }
}

}  // namespace qirel
