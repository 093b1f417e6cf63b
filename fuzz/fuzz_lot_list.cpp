// The lot-list reader (".lot"): the lines of any file as UTF-8 text, one for
// each line end (and one for a last line without an end), the file name each
// line names, and where that file is looked for: only under its own name in
// the folders given, never elsewhere.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "core/lot_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    static const std::string folder = fuzz::Scratch().string();
    static const std::string present = [] {
        const std::uint8_t x = 0;
        return fuzz::PutFile("Noname_001.dat", &x, 1);
    }();
    const std::string lot = fuzz::PutFile("list.lot", data, size);
    const auto lines = ReadLotList(lot);
    if (!lines) fuzz::Fault("a lot file that exists could not be read");

    // One line per line end (CR LF counts once), and one for an open last line.
    std::size_t ends = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n' || data[i] == '\r') {
            ++ends;
            if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
        }
    }
    const bool open = size > 0 && data[size - 1] != '\n' && data[size - 1] != '\r';
    if (lines->size() != ends + (open ? 1 : 0)) fuzz::Fault("lines miscounted");

    for (const std::string& line : *lines) {
        if (!fuzz::IsUtf8(line)) fuzz::Fault("a line that is not UTF-8");
        if (line.find_first_of("\r\n") != std::string::npos) fuzz::Fault("a line end inside a line");
        const std::string name = LotLineFileName(line);
        if (name.find_first_of("/\\") != std::string::npos) fuzz::Fault("a file name with a folder in it");
        const std::string file = ResolveLotLine(line, folder, folder);
        if (!file.empty() && file != folder + "/" + name) fuzz::Fault("a line resolved elsewhere: " + file);
        if (!file.empty() && (name == "." || name == "..")) fuzz::Fault("a folder taken for a file");
    }
    return 0;
}
