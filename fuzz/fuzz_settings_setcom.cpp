// The serial settings file "SetCom.cfg": any bytes read as the start of the
// program reads them, the settings text the port is opened with made and
// parsed again; written and read back, the settings are the same.
#include <cstdint>

#include "core/comm_settings.h"
#include "fuzz_support.h"
#include "machine/port_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qirel;
    fuzz::PutFile(kCommFileName, data, size);
    const auto folder = fuzz::Scratch();
    CommBuffer ring;
    SetCommDefaults(ring);
    if (!LoadCommSettings(folder)) fuzz::Fault("a settings file that exists could not be read");
    const std::string text = LineSettingsText(tComm());
    const auto parsed = ParseLineSettings(text);
    if (parsed && LineSettingsText(tComm()) != text) fuzz::Fault("the settings text changed");

    const CommSettings read = tComm();
    if (!SaveCommSettings(folder)) fuzz::Fault("the settings could not be written");
    SetCommDefaults(ring);
    LoadCommSettings(folder);
    if (!(tComm() == read)) fuzz::Fault("settings written and read back differ");
    return 0;
}
