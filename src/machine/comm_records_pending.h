// The serial settings record and the command-queue record, as the link uses
// them. These are interim copies: the records' owner provides them in
// core/comm_settings.h, and this header goes away once that is in place.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qirel {

struct CommSettings {
    std::int16_t PortOpen = 0;  // -1 while the indicator's port is open
    std::int16_t Port = 1;      // COM port number, 1 to 16
    std::int32_t Baud = 19200;
    std::string Parity = "N";   // "E", "N" or "O"
    std::int16_t DataBits = 8;
    std::int16_t StopBits = 1;
};

struct CommBuffer {
    // receive side
    std::string RecvText;
    std::int16_t Collecting = 0;
    std::int32_t RecvCount = 0;
    // send side: a ring of waiting commands
    std::array<std::string, 1000> Queue;
    std::int32_t QueueIn = 0;
    std::int32_t QueueOut = 0;
    std::int32_t QueueCount = 0;
};

extern CommSettings tComm;
extern CommBuffer tCommBuf;

void SetCommDefaults();
void LoadCommSettings(const std::filesystem::path& folder);
bool SaveCommSettings(const std::filesystem::path& folder);

}  // namespace qirel
