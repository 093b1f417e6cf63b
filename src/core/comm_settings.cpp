#include "core/comm_settings.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/codepage.h"
#include "core/record_file.h"

namespace qirel {

CommSettings tComm;

CommSettings CommSettings::Defaults() {
    return CommSettings{.PortOpen = 0, .Port = 1, .Baud = 19200, .Parity = std::string(1, 'N'), .DataBits = 8, .StopBits = 1};
}

Bytes CommSettings::toBytes() const {
    std::string parity = ToCp949(Parity);
    if (parity.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
        parity.resize(static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()));
    ByteWriter w(14 + parity.size());
    w.i16(PortOpen);
    w.i16(Port);
    w.i32(Baud);
    w.i16(static_cast<std::int16_t>(parity.size()));
    w.raw(parity);
    w.i16(DataBits);
    w.i16(StopBits);
    return w.take();
}

std::size_t CommSettings::fromBytes(std::span<const std::uint8_t> data) {
    ByteReader r(data);
    r.i16(PortOpen);
    r.i16(Port);
    r.i32(Baud);
    std::int16_t count = 0;
    if (!r.i16(count) || count < 0 || static_cast<std::size_t>(count) > r.remaining()) return 0;
    std::string parity(static_cast<std::size_t>(count), '\0');
    r.raw(reinterpret_cast<std::uint8_t*>(parity.data()), parity.size());
    Parity = FromCp949(parity);
    r.i16(DataBits);
    r.i16(StopBits);
    return r.isShort() ? 0 : r.pos();
}

void SetCommDefaults(CommBuffer& link) {
    tComm = CommSettings::Defaults();
    for (auto& entry : link.Queue) entry.clear();
    link.QueueIn = 0;
    link.QueueOut = 0;
    link.QueueCount = 0;
}

bool LoadCommSettings(const std::filesystem::path& folder) {
    std::optional<Bytes> data;
    if (!ReadRecordFile(folder / kCommFileName, data)) return false;
    if (data) tComm.fromBytes(*data);
    return true;
}

bool SaveCommSettings(const std::filesystem::path& folder) {
    const auto path = folder / kCommFileName;
    // The old record's own length decides where a tail begins; a file that
    // holds no whole record has no tail to keep.
    std::optional<Bytes> old;
    if (!ReadRecordFile(path, old)) return false;
    std::size_t tailFrom = 0;
    if (old) {
        CommSettings scratch;
        tailFrom = scratch.fromBytes(*old);
        if (tailFrom == 0) tailFrom = old->size();
    }
    Bytes bytes = tComm.toBytes();
    return ReplaceRecordFile(path, bytes, tailFrom);
}

}  // namespace qirel
