#include "core/comm_settings.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "core/codepage.h"
#include "core/field_io.h"
#include "core/record_file.h"

namespace qirel {

CommSettings CommSettings::Defaults() {
    return CommSettings{.PortOpen = 0, .Port = 1, .Baud = 19200, .Parity = std::string(1, 'N'), .DataBits = 8, .StopBits = 1};
}

namespace {

// The parity goes to the file as an i16 byte count followed by its code page
// 949 bytes; every other field as the field list's numbers.
class CommWriter {
public:
    explicit CommWriter(ByteWriter& w) : w_(w), fields_(w) {}
    template <typename T>
    void operator()(const char* name, const T& x) {
        if constexpr (std::is_same_v<T, std::string>) {
            std::string bytes = ToCp949(x);
            if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
                bytes.resize(static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()));
            w_.i16(static_cast<std::int16_t>(bytes.size()));
            w_.raw(bytes);
        } else {
            fields_(name, x);
        }
    }

private:
    ByteWriter& w_;
    FieldWriter fields_;
};

// Reads as the writer writes. A byte count that is negative or runs past the
// end stops the reading: that field and those after it keep their values.
class CommReader {
public:
    explicit CommReader(ByteReader& r) : r_(r), fields_(r) {}
    template <typename T>
    void operator()(const char* name, T& x) {
        if (stopped_) return;
        if constexpr (std::is_same_v<T, std::string>) {
            std::int16_t count = 0;
            if (!r_.i16(count) || count < 0 || static_cast<std::size_t>(count) > r_.remaining()) {
                stopped_ = true;
                return;
            }
            std::string bytes(static_cast<std::size_t>(count), '\0');
            r_.raw(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
            x = FromCp949(bytes);
        } else {
            fields_(name, x);
        }
    }
    bool stopped() const { return stopped_; }

private:
    ByteReader& r_;
    FieldReader fields_;
    bool stopped_ = false;
};

}  // namespace

Bytes CommSettings::toBytes() const {
    ByteWriter w(15 + Parity.size());
    CommWriter out(w);
    Fields(out, *this);
    return w.take();
}

std::size_t CommSettings::fromBytes(std::span<const std::uint8_t> data) {
    ByteReader r(data);
    CommReader in(r);
    Fields(in, *this);
    return in.stopped() || r.isShort() ? 0 : r.pos();
}

void SetCommDefaults(CommBuffer& link) {
    tComm() = CommSettings::Defaults();
    for (auto& entry : link.Queue) entry.clear();
    link.QueueIn = 0;
    link.QueueOut = 0;
    link.QueueCount = 0;
}

bool LoadCommSettings(const std::filesystem::path& folder) {
    std::optional<Bytes> data;
    if (!ReadRecordFile(folder / kCommFileName, data)) return false;
    if (data) tComm().fromBytes(*data);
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
    Bytes bytes = tComm().toBytes();
    return ReplaceRecordFile(path, bytes, tailFrom);
}

}  // namespace qirel
