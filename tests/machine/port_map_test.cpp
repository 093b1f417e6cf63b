// COM port numbers to devices, the port map file, and the line settings text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "core/fileio.h"
#include "machine/port_map.h"
#include "support/temp_dir.h"

namespace qirel {
namespace {

TEST(PortMap, DefaultTable) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "/dev/ttyS0"},    {4, "/dev/ttyS3"},    {5, "/dev/ttyUSB0"}, {12, "/dev/ttyUSB7"},
        {13, "/dev/ttyACM0"}, {16, "/dev/ttyACM3"}, {0, ""},             {17, ""},
        {-1, ""},
    };
    // COM1 to COM4 map to ttyS0 to ttyS3, COM5 to COM12 to ttyUSB0 to ttyUSB7, and COM13 to COM16
    // to ttyACM0 to ttyACM3. Any other number gives an empty string.
    for (const auto& [port, device] : cases) EXPECT_EQ(DefaultPortDevice(port), device) << port;
}

TEST(PortMap, LinesOverrideTheTableOneByOne) {
    PortDevices d = DefaultPortDevices();
    // Keys match whatever their case, and blanks around the key and the device are dropped. A CRLF
    // line end is accepted and lines starting with # are skipped. A line with no '=', no device, a
    // port outside 1 to 16, or a key that is not COM plus a number leaves the table alone. A later
    // line for a port replaces an earlier one.
    ApplyPortMap("COM1=/dev/ttyUSB3\n"
                 "  com2 = /dev/serial/by-id/usb-x-port0  \r\n"
                 "# COM3=/dev/comment\n"
                 "\n"
                 "COM4\n"            // no '='
                 "COM5=\n"           // no device
                 "COM17=/dev/x\n"    // no such port
                 "COM0=/dev/x\n"
                 "COMX=/dev/x\n"
                 "PORT6=/dev/x\n"
                 "COM16=/dev/ttyACM9\n"
                 "COM1=/dev/ttyUSB4",  // a later line wins, last line without newline
                 d);
    // Index 0 holds COM1, so d[15] is COM16.
    EXPECT_EQ(d[0], "/dev/ttyUSB4");
    EXPECT_EQ(d[1], "/dev/serial/by-id/usb-x-port0");
    EXPECT_EQ(d[2], "/dev/ttyS2");
    EXPECT_EQ(d[3], "/dev/ttyS3");
    EXPECT_EQ(d[4], "/dev/ttyUSB0");
    EXPECT_EQ(d[5], "/dev/ttyUSB1");
    EXPECT_EQ(d[15], "/dev/ttyACM9");
}

// A lone CR ends a line too; a device name with a control character in it
// (a zero byte would cut the path short) is no device.
TEST(PortMap, ControlCharactersNeverReachADevice) {
    PortDevices d = DefaultPortDevices();
    // The explicit length keeps the bytes after the embedded zero in the view. Built from the
    // literal alone, the view would end at its first zero byte.
    ApplyPortMap(std::string_view("COM1=/dev/ttyUSB3\rCOM2=/dev/ttyUSB5\r"
                                  "COM3=/dev/ttyUSBindicato\r\0r\n"
                                  "COM4=/dev/tty\x01x\nCOM5=/dev/ttyUSB\tx\n",
                                  99),
                 d);
    EXPECT_EQ(d[0], "/dev/ttyUSB3");
    EXPECT_EQ(d[1], "/dev/ttyUSB5");
    EXPECT_EQ(d[2], "/dev/ttyUSBindicato");  // the zero byte begins a line of its own
    // The COM4 and COM5 lines hold 0x01 and a tab, so both are refused and the defaults stay.
    EXPECT_EQ(d[3], "/dev/ttyS3");
    EXPECT_EQ(d[4], "/dev/ttyUSB0");
    for (const std::string& device : d)
        for (char c : device) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << device;
}

TEST(PortMap, FileInTheProgramFolderOrNamedByTheEnvironment) {
    TempDir dir;
    ::unsetenv("QIREL_PORTS_MAP");
    EXPECT_EQ(PortMapPath(dir.path()), dir.path() / "ports.map");
    // With no map file, the default table is used.
    EXPECT_EQ(LoadPortDevices(dir.path())[0], "/dev/ttyS0");  // no file: the table
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "ports.map", std::string_view("COM1=/dev/own\n")));
    EXPECT_EQ(LoadPortDevices(dir.path())[0], "/dev/own");

    const auto other = dir.path() / "demo.map";
    ASSERT_TRUE(WriteFileAtomic(other, std::string_view("COM1=/dev/pts/77\n")));
    ::setenv("QIREL_PORTS_MAP", other.c_str(), 1);
    EXPECT_EQ(PortMapPath(dir.path()), other);
    EXPECT_EQ(LoadPortDevices(dir.path())[0], "/dev/pts/77");
    ::setenv("QIREL_PORTS_MAP", "", 1);
    // An empty variable falls back to ports.map in the program folder.
    EXPECT_EQ(LoadPortDevices(dir.path())[0], "/dev/own");
    ::unsetenv("QIREL_PORTS_MAP");
}

TEST(LineSettings, TextFromTheSettingsAndBack) {
    CommSettings c = CommSettings::Defaults();
    // The defaults give 19200 baud, no parity, 8 data bits and 1 stop bit, separated by commas.
    EXPECT_EQ(LineSettingsText(c), "19200,N,8,1");
    c.Baud = 2400;
    c.Parity = "E";
    c.DataBits = 7;
    c.StopBits = 2;
    EXPECT_EQ(LineSettingsText(c), "2400,E,7,2");

    struct Case {
        const char* text;
        std::optional<LineSettings> expected;
    };
    // A lower-case parity comes back upper-cased. X, an empty parity, 9 data bits, 3 stop bits, a
    // zero or negative baud, three or five fields, a leading blank and empty text all give no
    // value.
    const Case cases[] = {
        {"9600,N,8,1", LineSettings{9600, 'N', 8, 1}},
        {"256000,O,7,2", LineSettings{256000, 'O', 7, 2}},
        {"19200,e,8,1", LineSettings{19200, 'E', 8, 1}},
        {"19200,X,8,1", std::nullopt},
        {"19200,,8,1", std::nullopt},
        {"19200,N,9,1", std::nullopt},
        {"19200,N,8,3", std::nullopt},
        {"0,N,8,1", std::nullopt},
        {"-9600,N,8,1", std::nullopt},
        {"9600,N,8", std::nullopt},
        {"9600,N,8,1,1", std::nullopt},
        {" 9600,N,8,1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& k : cases) {
        const auto got = ParseLineSettings(k.text);
        ASSERT_EQ(got.has_value(), k.expected.has_value()) << k.text;
        // The fields are compared only when a value was both expected and returned.
        if (!got) continue;
        EXPECT_EQ(got->Baud, k.expected->Baud);
        EXPECT_EQ(got->Parity, k.expected->Parity);
        EXPECT_EQ(got->DataBits, k.expected->DataBits);
        EXPECT_EQ(got->StopBits, k.expected->StopBits);
    }
}

}  // namespace
}  // namespace qirel
