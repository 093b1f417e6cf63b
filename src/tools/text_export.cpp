#include "tools/text_export.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

#include "core/codepage.h"
#include "core/fileio.h"
#include "core/language.h"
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

// A value cell written by FormatFixed (a value WriteFixedFast leaves to it):
// its text at `out` and the end (`slow` holds the text).
[[gnu::noinline]] char* SlowCell(char* out, double value, int decimals, std::string& slow) {
    slow = FormatFixed(value, decimals);
    std::memcpy(out, slow.data(), slow.size());
    return out + slow.size();
}

// The value with D decimals at `out` and the end of its text: at most
// kFixedFastBytes bytes, or the length of FormatFixed's text for a value that
// needs it.
template <int D>
[[gnu::always_inline]] inline char* ValueCell(char* out, double value, std::string& slow) {
    if (char* end = WriteFixedFastOf<D>(out, value)) return end;
    return SlowCell(out, value, D, slow);
}

[[gnu::noinline]] char* AnyValueCell(char* out, double value, int decimals, std::string& slow) {
    if (char* end = WriteFixedFast(out, value, decimals)) return end;
    return SlowCell(out, value, decimals, slow);
}

// What one cell of a row line is made of.
struct CellPlan {
    // The row's number (kNumberCell), or the point's value of a quantity with
    // `decimals` decimals.
    static constexpr int kNumberCell = -1;
    int decimals = 0;
    // That value (none: 0); a column that names no value reads the load.
    const double CurvePoint::*member = &CurvePoint::Load;
};

// The number of the row being written, as text, counted up one row at a
// time.
class RowNumber {
public:
    // Starts at `number` (1 .. 10^16 - 1).
    explicit RowNumber(std::uint64_t number) {
        std::memset(text_, '0', sizeof text_);
        char digits[24];
        const auto length = static_cast<int>(WriteDigits(digits, number) - digits);
        first_ = kEnd - length;
        std::memcpy(text_ + first_, digits, static_cast<std::size_t>(length));
    }
    // The text at `out` (at most 16 bytes written) and its end.
    char* Write(char* out) const {
        std::memcpy(out, text_ + first_, 16);
        return out + (kEnd - first_);
    }
    void Next() {
        int i = kEnd - 1;
        while (text_[i] == '9') text_[i--] = '0';
        ++text_[i];
        first_ = std::min(first_, i);
    }

private:
    // Up to 16 digits end at kEnd; 16 more bytes of room follow for Write.
    static constexpr int kEnd = 20;
    char text_[kEnd + 16];
    int first_;
};

// How the rows of an export are written: its cells, and the most bytes one
// line can take.
class RowFormat {
public:
    RowFormat(const TextExportLayout& layout, int fileKind) : fixedWidth_(IsFixedWidthKind(fileKind)) {
        for (int column : layout.columns) {
            CellPlan c;
            if (column == kTextNumber) c.decimals = CellPlan::kNumberCell;
            else if (column > 0 && column < kTextColumnCount) {
                const int quantity = ChannelQuantity(column - 1);
                c.decimals = layout.decimals[static_cast<std::size_t>(column)];
                static constexpr const double CurvePoint::*kMembers[] = {&CurvePoint::Load, &CurvePoint::Disp,
                                                                          &CurvePoint::Strength, &CurvePoint::Elong,
                                                                          &CurvePoint::Time};
                c.member = quantity >= 0 && quantity <= 4 ? kMembers[quantity] : nullptr;
            }
            cells_.push_back(c);
        }
    }

    // A value FormatFixed writes in full (a huge one) may take this many
    // bytes; any other cell far fewer.
    static constexpr std::size_t kLongestCell = 400;
    std::size_t LongestLine() const { return cells_.size() * (kLongestCell + 1) + 2; }

    // Rows from `first` (numbered from first + 1) written into `text` after
    // its first `used` bytes (`text` grows as needed), up to row last - 1 or
    // until `used` reaches `enough`; returns the row after the last written.
    // `progress`, when given, follows each row.
    std::size_t Write(std::span<const CurvePoint> rows, std::size_t first, std::size_t last, std::vector<char>& text,
                      std::size_t& used, ProgressThrottle* progress = nullptr,
                      std::size_t enough = std::numeric_limits<std::size_t>::max()) const {
        const std::size_t longest = LongestLine();
        std::string slow;
        char cell[kLongestCell];
        RowNumber number(first + 1);
        const auto writeCell = [&](char* at, const CellPlan& c, const CurvePoint& p) {
            const double v = c.member ? p.*c.member : 0.0;
            switch (c.decimals) {
                case CellPlan::kNumberCell: return number.Write(at);
                case 0: return ValueCell<0>(at, v, slow);
                case 1: return ValueCell<1>(at, v, slow);
                case 2: return ValueCell<2>(at, v, slow);
                case 3: return ValueCell<3>(at, v, slow);
                case 4: return ValueCell<4>(at, v, slow);
                case 5: return ValueCell<5>(at, v, slow);
                default: return AnyValueCell(at, v, c.decimals, slow);
            }
        };
        const auto total = static_cast<std::int64_t>(rows.size());
        const CellPlan* const cells = cells_.data();
        const std::size_t count = cells_.size();
        // The text's end is kept here while rows are added (`used` and
        // `text` may share their memory with what other threads write).
        std::size_t at = used;
        char* room = text.data();
        std::size_t size = text.size();
        std::size_t i = first;
        for (; i < last && at < enough; ++i) {
            if (size - at < longest) {
                text.resize(std::max(size * 2, at + longest));
                room = text.data();
                size = text.size();
            }
            char* const begin = room + at;
            char* out = begin;
            const CurvePoint& p = rows[i];
            // The cells are numbers: one byte per character.
            if (fixedWidth_) {
                for (std::size_t j = 0; j < count; ++j) {
                    const auto len = static_cast<std::size_t>(writeCell(cell, cells[j], p) - cell);
                    if (len < static_cast<std::size_t>(kTextFieldBytes)) {
                        std::memset(out, ' ', static_cast<std::size_t>(kTextFieldBytes) - len);
                        out += static_cast<std::size_t>(kTextFieldBytes) - len;
                    }
                    std::memcpy(out, cell, len);
                    out += len;
                }
            } else if (count > 0) {
                // Each cell followed by a comma; the last comma gives way to the line end.
                for (std::size_t j = 0; j < count; ++j) {
                    out = writeCell(out, cells[j], p);
                    *out++ = ',';
                }
                --out;
            }
            number.Next();
            *out++ = '\r';
            *out++ = '\n';
            at += static_cast<std::size_t>(out - begin);
            if (progress) progress->At(static_cast<std::int64_t>(i), total);
        }
        used = at;
        return i;
    }

private:
    bool fixedWidth_;
    std::vector<CellPlan> cells_;
};

// Rows in blocks of this many, formatted side by side by a few threads when
// there are several blocks. A block is some hundreds of kilobytes of text:
// large enough that handing blocks between the threads (a wake-up each, slow
// on a virtual machine) costs little beside formatting them, small enough
// that the writing starts early and the slots' buffers stay modest.
constexpr std::size_t kBlockRows = 8192;

// The formatting threads: as many as the processor runs at once, at most
// four, none on a single processor.
unsigned FormattingThreads(std::size_t blocks) {
    if (blocks < 2) return 0;
    const unsigned processors = std::thread::hardware_concurrency();
    if (processors < 2) return 0;
    return static_cast<unsigned>(std::min<std::size_t>({processors, 4, blocks}));
}

// The rows' text handed to `flush` block by block in their order, the blocks
// formatted by `threads` threads a few blocks ahead of the writing (which
// stays on this thread, as does `progress`). A thread takes the next block
// and formats it into the block's slot once the slot's earlier block is
// written; the writing waits for each block in turn. A thread or the writing
// sleeps only when it has to wait, and wakes only the one it lets go on.
// False when `flush` refused a piece or a block could not be formatted (out
// of memory).
template <typename Flush>
bool EmitBlocksSideBySide(const RowFormat& format, std::span<const CurvePoint> rows, ProgressThrottle* progress,
                          unsigned threads, Flush& flush) {
    const std::size_t blocks = (rows.size() + kBlockRows - 1) / kBlockRows;
    // A slot's `state`: the number of the block it holds plus one once its
    // text is ready, kFailed when it could not be made.
    static constexpr std::size_t kFailed = std::numeric_limits<std::size_t>::max();
    struct alignas(64) Slot {
        std::atomic<std::size_t> state{0};
        std::vector<char> text;
        std::size_t used = 0;
    };
    const std::size_t slots = 2 * static_cast<std::size_t>(threads);
    std::vector<Slot> slot(slots);
    std::atomic<std::size_t> nextToFormat{0};
    // The blocks written so far; past `blocks` once the writing has ended.
    alignas(64) std::atomic<std::size_t> written{0};

    const auto work = [&] {
        for (;;) {
            const std::size_t k = nextToFormat.fetch_add(1);
            if (k >= blocks) return;
            for (std::size_t w = written.load(); w + slots <= k; w = written.load()) written.wait(w);
            if (written.load() > blocks) return;  // the writing has ended early
            Slot& s = slot[k % slots];
            std::size_t state = k + 1;
            try {
                s.used = 0;
                format.Write(rows, k * kBlockRows, std::min(rows.size(), (k + 1) * kBlockRows), s.text, s.used);
            } catch (const std::exception&) {
                state = kFailed;
            }
            s.state.store(state);
            s.state.notify_one();
        }
    };
    std::vector<std::thread> pool;
    try {
        pool.reserve(threads);
        for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: those running do the work.
    }
    bool ok = true;
    const auto total = static_cast<std::int64_t>(rows.size());
    for (std::size_t k = 0; ok && k < blocks; ++k) {
        Slot& s = slot[k % slots];
        std::size_t state = k + 1;
        if (pool.empty()) {
            // No thread could be started: the blocks are formatted here.
            s.used = 0;
            format.Write(rows, k * kBlockRows, std::min(rows.size(), (k + 1) * kBlockRows), s.text, s.used);
        } else {
            for (state = s.state.load(); state != k + 1 && state != kFailed; state = s.state.load())
                s.state.wait(state);
        }
        ok = state == k + 1 && flush(s.text.data(), s.used);
        if (progress) {
            for (std::size_t i = k * kBlockRows; i < std::min(rows.size(), (k + 1) * kBlockRows); ++i)
                progress->At(static_cast<std::int64_t>(i), total);
        }
        written.store(ok ? k + 1 : blocks + 1);
        written.notify_all();
    }
    written.store(blocks + 1);
    written.notify_all();
    for (std::thread& t : pool) t.join();
    return ok;
}

// Emits the file a piece at a time: `flush(data, size)` takes the header and
// then the rows' text in pieces of about `chunk` bytes (or a block of rows
// each, see EmitBlocksSideBySide), and once more at the end; false from it
// ends the emission.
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
    const RowFormat format(layout, fileKind);

    const std::size_t blocks = (rows.size() + kBlockRows - 1) / kBlockRows;
    if (const unsigned threads = FormattingThreads(blocks); threads > 0) {
        if (!flush(header.data(), header.size())) return false;
        if (!EmitBlocksSideBySide(format, rows, progress, threads, flush)) return false;
        return flush(header.data(), 0);
    }

    std::vector<char> buffer(std::max(chunk, header.size()) + format.LongestLine());
    std::memcpy(buffer.data(), header.data(), header.size());
    std::size_t used = header.size();
    for (std::size_t i = 0; i < rows.size();) {
        i = format.Write(rows, i, rows.size(), buffer, used, progress, chunk);
        if (used >= chunk) {
            if (!flush(buffer.data(), used)) return false;
            used = 0;
        }
    }
    return flush(buffer.data(), used);
}

}  // namespace

std::string_view TextExportExtension(int fileKind) { return IsFixedWidthKind(fileKind) ? ".txt" : ".csv"; }

std::string_view TextColumnTitle(int column, int language) {
    static constexpr LanguageText kTitles[kTextColumnCount] = {{"순번", "Number"}, {"시간", "Time"},  {"변위", "Disp"},
                                                               {"하중", "Load"},   {"신율", "Elong"}, {"강도", "Strength"}};
    if (column < 0 || column >= kTextColumnCount) return {};
    return kTitles[column].In(language);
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
        AtomicFileWriter file(Utf8Path(path));
        if (!file.ok()) return false;
        file.FlushAsWritten();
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
