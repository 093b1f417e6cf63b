// Serial port settings of the indicator (CommSettings, kept in "SetCom.cfg")
// and the memory-only record of the serial link (CommBuffer): the reply frame
// being assembled and the ring of commands waiting to be sent. The machine
// link opens the port, queues, sends and assembles frames with them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/bytes.h"
#include "core/field_list.h"

namespace qirel {

struct CommSettings {
    std::int16_t PortOpen = 0;  // -1 while the indicator's port is open, else 0
    std::int16_t Port = 0;      // COM port number
    std::int32_t Baud = 0;
    std::string Parity;         // parity letter "E", "N" or "O"
    std::int16_t DataBits = 0;  // 7 or 8
    std::int16_t StopBits = 0;  // 1 or 2

    // Port 1, 19200 baud, "N", 8 data bits, 1 stop bit, port closed.
    static CommSettings Defaults();

    // The file layout: PortOpen, Port, Baud, the parity as an i16 byte count
    // followed by its code page 949 bytes, DataBits, StopBits (15 bytes with a
    // one-letter parity).
    Bytes toBytes() const;
    // Reads the file layout. Fields the data do not reach keep their values;
    // a parity byte count that is negative or runs past the end leaves the
    // parity and the two fields after it unchanged. Returns the length of the
    // record that was read, or 0 when it was incomplete.
    std::size_t fromBytes(std::span<const std::uint8_t> data);

    friend bool operator==(const CommSettings&, const CommSettings&) = default;
};

// Entries of the command ring.
inline constexpr int kCommQueueSize = 1000;

struct CommBuffer {
    std::string RecvText;        // characters of the reply frame collected so far
    std::int16_t Collecting = 0;  // a frame is being collected
    std::int32_t RecvCount = 0;  // characters collected
    std::array<std::string, kCommQueueSize> Queue;  // commands waiting to be sent
    std::int32_t QueueIn = 0;     // next place to write
    std::int32_t QueueOut = 0;    // next place to send from
    std::int32_t QueueCount = 0;  // commands waiting, at most 1,000
};

inline constexpr const char* kCommFileName = "SetCom.cfg";

// The serial settings of the records in use (core/records.h).
CommSettings& tComm();

// Gives tComm() its defaults and empties the command ring of `link` (the three
// indexes 0); the frame fields are left as they are.
void SetCommDefaults(CommBuffer& link);

// Reads "SetCom.cfg" from `folder` into tComm() when it exists. Returns false
// when the file exists but cannot be read (tComm() is then unchanged).
bool LoadCommSettings(const std::filesystem::path& folder);

// Writes tComm() to "SetCom.cfg" in `folder`, replacing it as a whole and
// keeping any bytes an existing file holds after its record. False on failure.
bool SaveCommSettings(const std::filesystem::path& folder);

// ---- The field list (core/field_list.h), in the order of the file ----

template <typename V, RecordOf<CommSettings> R>
void Fields(V& v, R& c) {
    v("PortOpen", c.PortOpen);
    v("Port", c.Port);
    v("Baud", c.Baud);
    v("Parity", c.Parity);
    v("DataBits", c.DataBits);
    v("StopBits", c.StopBits);
}

}  // namespace qirel
