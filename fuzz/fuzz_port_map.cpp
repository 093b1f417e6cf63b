// The port map "ports.map" (COMn=device lines, comments): any text gives a
// device for each of the 16 ports, none of them holding a control character.
#include <cstdint>

#include "fuzz_support.h"
#include "machine/port_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    fuzz::PutFile("ports.map", data, size);
    const PortDevices devices = LoadPortDevices(fuzz::Scratch());
    for (const std::string& d : devices)
        for (char c : d)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') fuzz::Fault("a device with a control character");
    return 0;
}
