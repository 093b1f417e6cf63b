#include "tools/text_export.h"

#include <algorithm>
#include <charconv>
#include <cstring>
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

// What one cell of a row line is made of.
struct CellPlan {
    bool number = false;   // the row's number
    int quantity = 0;      // else the point's value of this quantity ...
    int decimals = 0;      // ... with these decimals
};

// The text of one cell at `out`; its end. At most kFixedFastBytes bytes, or
// the length of FormatFixed's text for a value that needs it.
char* WriteCell(char* out, const CellPlan& c, std::int64_t rowIndex, const CurvePoint& p, std::string& slow) {
    if (c.number) return WriteDigits(out, static_cast<std::uint64_t>(rowIndex + 1));
    const double v = p.value(c.quantity);
    if (char* end = WriteFixedFast(out, v, c.decimals)) return end;
    slow = FormatFixed(v, c.decimals);
    std::memcpy(out, slow.data(), slow.size());
    return out + slow.size();
}

// Emits the file a piece at a time: `flush(data, size)` takes what has
// gathered whenever it passes `chunk` bytes, and once more at the end; false
// from it ends the emission.
template <typename Flush>
bool EmitTextExport(const TextExportLayout& layout, int fileKind, std::span<const CurvePoint> rows,
                    ProgressThrottle* progress, std::size_t chunk, Flush flush) {
    const bool fixedWidth = IsFixedWidthKind(fileKind);
    std::string header = ToCp949(layout.kindName);
    header += kCrLf;
    header += HeaderLine(layout.titles, fixedWidth);
    header += kCrLf;
    header += HeaderLine(layout.units, fixedWidth);
    header += kCrLf;

    std::vector<CellPlan> plan;
    for (int column : layout.columns) {
        CellPlan c;
        c.number = column == kTextNumber;
        if (!c.number && column > 0 && column < kTextColumnCount) {
            c.quantity = ChannelQuantity(column - 1);
            c.decimals = layout.decimals[static_cast<std::size_t>(column)];
        }
        plan.push_back(c);
    }
    // A value FormatFixed writes in full (a huge one) may take this many
    // bytes; any other cell far fewer.
    constexpr std::size_t kLongestCell = 400;
    const std::size_t longestLine = plan.size() * (kLongestCell + 1) + 2;
    std::vector<char> buffer(std::max(chunk, header.size()) + longestLine);
    std::memcpy(buffer.data(), header.data(), header.size());
    char* const begin = buffer.data();
    char* out = begin + header.size();
    std::string slow;
    char cell[kLongestCell];

    // The cells are numbers: one byte per character.
    const auto total = static_cast<std::int64_t>(rows.size());
    for (std::int64_t i = 0; i < total; ++i) {
        const CurvePoint& p = rows[static_cast<std::size_t>(i)];
        for (std::size_t j = 0; j < plan.size(); ++j) {
            if (fixedWidth) {
                const auto len = static_cast<std::size_t>(WriteCell(cell, plan[j], i, p, slow) - cell);
                if (len < static_cast<std::size_t>(kTextFieldBytes)) {
                    std::memset(out, ' ', static_cast<std::size_t>(kTextFieldBytes) - len);
                    out += static_cast<std::size_t>(kTextFieldBytes) - len;
                }
                std::memcpy(out, cell, len);
                out += len;
            } else {
                if (j > 0) *out++ = ',';
                out = WriteCell(out, plan[j], i, p, slow);
            }
        }
        *out++ = '\r';
        *out++ = '\n';
        if (static_cast<std::size_t>(out - begin) >= chunk) {
            if (!flush(begin, static_cast<std::size_t>(out - begin))) return false;
            out = begin;
        }
        if (progress) progress->At(i, total);
    }
    return flush(begin, static_cast<std::size_t>(out - begin));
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
    const TextExportOptions& o = tSettings().TextExport;
    const int language = tSettings().Language;
    const GraphSetup& graph = CurrentGraph();
    TextExportLayout l;
    l.kindName = GetTestKindName(sampleKind, language);
    for (int k = 0; k < kTextColumnCount; ++k) {
        if (k > 0) l.decimals[static_cast<std::size_t>(k)] = GraphDecimals(graph, ChannelQuantity(k - 1));
        if (o.Column[static_cast<std::size_t>(k)] != 1) continue;
        l.columns.push_back(k);
        l.titles.emplace_back(TextColumnTitle(k, language));
        switch (k) {
            case kTextTime: l.units.push_back(UnitNameAt(aTimeUnitName(), tSettings().Units.Time)); break;
            case kTextDisp: l.units.push_back(UnitNameAt(aLengthUnitName(), tSettings().Units.Length)); break;
            case kTextLoad: l.units.push_back(UnitNameAt(aLoadUnitName(), tSettings().Units.Load)); break;
            case kTextElong: l.units.emplace_back("%"); break;
            case kTextStrength:
                l.units.push_back(
                    GetStressUnitName(tSettings().Units.Stress, 0, IsPerLengthKind(sampleKind) ? 1 : 0, language));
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
    EmitTextExport(layout, fileKind, rows, nullptr, std::size_t{1} << 20, [&all](const char* data, std::size_t size) {
        all.append(data, size);
        return true;
    });
    return all;
}

bool WriteTextExportFile(const std::string& path, const TextExportLayout& layout, int fileKind,
                         std::span<const CurvePoint> rows, ProgressThrottle* progress) {
    try {
        AtomicFileWriter file(std::filesystem::path(std::u8string(path.begin(), path.end())));
        if (!file.ok()) return false;
        const bool written =
            EmitTextExport(layout, fileKind, rows, progress, std::size_t{1} << 20,
                           [&file](const char* data, std::size_t size) { return file.Write(std::string_view(data, size)); });
        return written && file.Commit();
    } catch (const std::exception&) {
        // Out of memory for a line: the temporary file is gone with the writer.
        return false;
    }
}

}  // namespace qirel
