// Serial port numbers and their devices. The settings keep the port as a
// number 1 to 16 (COM1 to COM16); on this system COMn is a device file found
// by a default table, overridden line by line by a text file "ports.map" in
// the program folder:
//
//   COM1=/dev/ttyUSB3
//   # a comment
//   COM2 = /dev/serial/by-id/usb-...-if00-port0
//
// Default table: COM1-4 /dev/ttyS0-3, COM5-12 /dev/ttyUSB0-7,
// COM13-16 /dev/ttyACM0-3. When the environment variable QIREL_PORTS_MAP
// names a file, that file is read instead of "ports.map" (the demo start
// uses it to attach the simulated indicator without touching the user's map).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/comm_settings.h"

namespace qirel {

inline constexpr int kPortCount = 16;

using PortDevices = std::array<std::string, kPortCount>;  // index 0 = COM1

// The default device of COMn; "" outside 1..16.
std::string DefaultPortDevice(int port);
PortDevices DefaultPortDevices();

// Applies the lines of a port map over `devices`: "COMn=device" with n from 1
// to 16 (blanks around the parts, "com" in any case; LF, CR LF or CR end a
// line); empty lines, lines beginning with '#', devices holding a control
// character and lines of any other form are skipped.
void ApplyPortMap(std::string_view text, PortDevices& devices);

// The port map file in use: QIREL_PORTS_MAP when set and not empty, else
// folder / "ports.map".
std::filesystem::path PortMapPath(const std::filesystem::path& folder);

// The default table with the port map file applied (a missing file is no error).
PortDevices LoadPortDevices(const std::filesystem::path& folder);

// Line settings of the port: baud rate, parity letter, data bits, stop bits.
struct LineSettings {
    std::int32_t Baud = 0;
    char Parity = 'N';  // 'E', 'N' or 'O'
    int DataBits = 8;
    int StopBits = 1;
};

// The settings text of the serial settings: the numbers in plain decimal and
// the parity, joined by commas ("19200,N,8,1").
std::string LineSettingsText(const CommSettings& comm);

// Reads a settings text; nothing when it is not four valid parts (a positive
// baud rate, parity E, N or O, 5 to 8 data bits, 1 or 2 stop bits).
std::optional<LineSettings> ParseLineSettings(std::string_view text);

}  // namespace qirel
