/*
 * Holds the program's serial settings and command queue. It reads and writes the settings as
 * SetCom.cfg in a fixed binary order: port state, port, baud, a length-prefixed parity string,
 * data bits and stop bits.
 */
#include "machine/comm_records_pending.h"

#include "core/bytes.h"
#include "core/fileio.h"

namespace qirel {

CommSettings tComm;
CommBuffer tCommBuf;

void SetCommDefaults() {
    tComm = CommSettings{};
    for (auto& q : tCommBuf.Queue) q.clear();
    tCommBuf.QueueIn = tCommBuf.QueueOut = tCommBuf.QueueCount = 0;
}

void LoadCommSettings(const std::filesystem::path& folder) {
    auto data = ReadWholeFile(folder / "SetCom.cfg");
    // A missing or unreadable file leaves the current settings as they are.
    if (!data) return;
    ByteReader r(*data);
    CommSettings c;
    std::int16_t n = 0;
    r.i16(c.PortOpen);
    r.i16(c.Port);
    r.i32(c.Baud);
    // The parity text is taken only when its length is non-negative and fits in the bytes left.
    if (r.i16(n) && n >= 0 && static_cast<std::size_t>(n) <= r.remaining()) {
        c.Parity.assign(reinterpret_cast<const char*>(data->data() + r.pos()), static_cast<std::size_t>(n));
        r.skip(static_cast<std::size_t>(n));
    }
    r.i16(c.DataBits);
    r.i16(c.StopBits);
    tComm = c;
}

bool SaveCommSettings(const std::filesystem::path& folder) {
    ByteWriter w;
    w.i16(tComm.PortOpen);
    w.i16(tComm.Port);
    w.i32(tComm.Baud);
    w.i16(static_cast<std::int16_t>(tComm.Parity.size()));
    w.raw(tComm.Parity);
    w.i16(tComm.DataBits);
    w.i16(tComm.StopBits);
    return WriteFileAtomic(folder / "SetCom.cfg", w.bytes());
}

}  // namespace qirel
