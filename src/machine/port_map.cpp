/*
 * Builds the table of serial device names for COM1 to COM16. It starts from the fixed default
 * table, then writes each valid line of the port map file over its entry, with later lines
 * overriding earlier ones. It also turns line settings into their comma-joined text and reads that
 * text back with range checks.
 */
#include "machine/port_map.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "core/fileio.h"

namespace qirel {

namespace {

// Removes spaces, tabs, CR and LF from both ends; a text made only of these becomes empty.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole text of decimal digits as a number.
template <typename T>
std::optional<T> WholeNumber(std::string_view s) {
    T v{};
    if (s.empty()) return std::nullopt;
    // from_chars takes no '+' and no blanks, and p must reach the end of the text, so "3x" or "3 "
    // is refused. A value beyond the range of T gives an error code and is refused as well.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::string DefaultPortDevice(int port) {
    // COM1 maps to /dev/ttyS0, COM5 to /dev/ttyUSB0 and COM13 to /dev/ttyACM0.
    if (port >= 1 && port <= 4) return "/dev/ttyS" + std::to_string(port - 1);
    if (port >= 5 && port <= 12) return "/dev/ttyUSB" + std::to_string(port - 5);
    if (port >= 13 && port <= 16) return "/dev/ttyACM" + std::to_string(port - 13);
    return {};
}

PortDevices DefaultPortDevices() {
    PortDevices d;
    for (int i = 0; i < kPortCount; ++i) d[static_cast<std::size_t>(i)] = DefaultPortDevice(i + 1);
    return d;
}

void ApplyPortMap(std::string_view text, PortDevices& devices) {
    while (!text.empty()) {
        // Only one of CR or LF is cut per pass. With CR LF, the LF left over makes an empty line
        // on the next pass, and that line is skipped.
        const auto eol = text.find_first_of("\r\n");
        std::string_view line = Trim(text.substr(0, eol));
        // A last line with no line end still gets processed, and then the loop ends.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (line.empty() || line.front() == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, eq));
        std::string_view device = Trim(line.substr(eq + 1));
        // A key of fewer than 4 characters cannot hold "COM" plus a digit. An empty device is
        // skipped, so a map line cannot blank out a default entry.
        if (key.size() < 4 || device.empty()) continue;
        // A device name with a control character (a zero byte cuts a path
        // short) names no device: the line is skipped.
        if (std::any_of(device.begin(), device.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }))
            continue;
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (upper(key[0]) != 'C' || upper(key[1]) != 'O' || upper(key[2]) != 'M') continue;
        // "COM 1" is refused because the inner blank makes the number invalid. "COM-1" parses as
        // -1 and fails the range check.
        const auto n = WholeNumber<int>(key.substr(3));
        if (!n || *n < 1 || *n > kPortCount) continue;
        // When several lines name the same port, the last one wins.
        devices[static_cast<std::size_t>(*n - 1)] = std::string(device);
    }
}

std::filesystem::path PortMapPath(const std::filesystem::path& folder) {
    const char* env = std::getenv("QIREL_PORTS_MAP");
    // An environment variable that is set but empty counts as unset.
    if (env && *env) return std::filesystem::path(env);
    return folder / "ports.map";
}

PortDevices LoadPortDevices(const std::filesystem::path& folder) {
    PortDevices d = DefaultPortDevices();
    // When ReadWholeFile gives nothing, the defaults are kept. The file's bytes are read as
    // characters.
    if (auto data = ReadWholeFile(PortMapPath(folder)))
        ApplyPortMap(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), d);
    return d;
}

std::string LineSettingsText(const CommSettings& comm) {
    // Nothing is checked here. Baud 19200, parity N, 8 data bits and 1 stop bit give
    // "19200,N,8,1"; ParseLineSettings does the checking.
    return std::to_string(comm.Baud) + "," + comm.Parity + "," + std::to_string(comm.DataBits) + "," +
           std::to_string(comm.StopBits);
}

std::optional<LineSettings> ParseLineSettings(std::string_view text) {
    std::vector<std::string_view> parts;
    // The text is split at every comma and empty parts are kept, so "9600,N,8,1," has five parts
    // and is refused.
    while (true) {
        const auto comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (parts.size() != 4) return std::nullopt;
    LineSettings s;
    const auto baud = WholeNumber<std::int32_t>(parts[0]);
    // A baud rate of zero or below, or one beyond 32 bits, is refused.
    if (!baud || *baud <= 0) return std::nullopt;
    s.Baud = *baud;
    if (parts[1].size() != 1) return std::nullopt;
    char p = parts[1][0];
    // A lower-case parity letter is accepted and stored in upper case.
    if (p >= 'a' && p <= 'z') p = static_cast<char>(p - 'a' + 'A');
    if (p != 'E' && p != 'N' && p != 'O') return std::nullopt;
    s.Parity = p;
    const auto data = WholeNumber<int>(parts[2]);
    if (!data || *data < 5 || *data > 8) return std::nullopt;
    s.DataBits = *data;
    const auto stop = WholeNumber<int>(parts[3]);
    if (!stop || (*stop != 1 && *stop != 2)) return std::nullopt;
    s.StopBits = *stop;
    return s;
}

}  // namespace qirel
