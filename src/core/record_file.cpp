#include "core/record_file.h"

#include <system_error>

#include "core/fileio.h"

namespace qirel {

bool ReadRecordFile(const std::filesystem::path& path, std::optional<Bytes>& out) {
    out.reset();
    std::error_code ec;
    bool exists = std::filesystem::exists(path, ec);
    if (ec) return false;
    if (!exists) return true;
    // Only a regular file (or a link to one) is read: anything else in its
    // place is a failure, not a record.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    out = ReadWholeFile(path);
    return out.has_value();
}

bool ReplaceRecordFile(const std::filesystem::path& path, std::span<const std::uint8_t> record,
                       std::size_t tailFrom) {
    std::optional<Bytes> old;
    if (!ReadRecordFile(path, old)) return false;
    if (!old || old->size() <= tailFrom) return WriteFileAtomic(path, record);
    Bytes all(record.begin(), record.end());
    all.insert(all.end(), old->begin() + static_cast<std::ptrdiff_t>(tailFrom), old->end());
    return WriteFileAtomic(path, std::span<const std::uint8_t>(all));
}

}  // namespace qirel
