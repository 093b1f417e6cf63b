#include "core/history.h"

#include <utility>

#include "core/codepage.h"
#include "core/fileio.h"
#include "core/numfmt.h"

namespace qirel {


namespace {

// Keeps the last `maxChars` characters (UTF-8 sequences) of `s`.
void KeepLastChars(std::string& s, std::size_t maxChars) {
    if (s.size() <= maxChars) return;  // never more characters than bytes
    std::size_t count = 0;
    for (std::size_t i = s.size(); i-- > 0;) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80 && ++count == maxChars) {
            s.erase(0, i);
            return;
        }
    }
}

}  // namespace

void SetHistoryFolder(const std::filesystem::path& folder) { HistoryFolder() = folder; }

void SetHistorySink(HistorySink sink) { HistoryShown() = std::move(sink); }

std::filesystem::path HistoryFilePath(const std::filesystem::path& folder, const DateTime& when) {
    std::string name = "HistoryTester(";
    name += FormatNumber(when.Year, "#0");
    name += FormatNumber(when.Month, "#00");
    name += ").log";
    return folder / "Message" / name;
}

void WriteHistory(std::string_view text) {
    DateTime now;
    try {
        now = LocalNow();
    } catch (...) {
        return;
    }
    WriteHistoryAt(text, now);
}

void WriteHistoryAt(std::string_view text, const DateTime& when) {
    std::string line;
    try {
        if (!text.empty()) {
            line = FormatDateByName("yyyy-mm-dd hh:mm:ss", when);
            line += "  ";
            line += text;
        }
        sHistory() += line;
        sHistory() += "\r\n";
        KeepLastChars(sHistory(), kHistoryChars);
    } catch (...) {
        return;
    }

    // The box: a failure here does not keep the line from its file, which is
    // where the history is read.
    try {
        const HistorySink& show = HistoryShown();
        if (show) show(sHistory());
    } catch (...) {
    }

    try {
        const std::filesystem::path& folder = HistoryFolder();
        if (folder.empty()) return;
        // Appends; a missing "Message" folder is not created here (start-up's
        // folder check makes it), so the write is simply passed over.
        AppendToFile(HistoryFilePath(folder, when), ToCp949(line) + "\r\n");
    } catch (...) {
    }
}

}  // namespace qirel
