// Reading and replacing the small settings files that hold one record each
// ("SetCom.cfg", "Datainfo.cfg", "Calibrat.cfg").
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>

#include "core/bytes.h"

namespace qirel {

// Reads a record file. Returns false when the file exists but cannot be
// read; a missing file is no error and leaves `out` empty.
bool ReadRecordFile(const std::filesystem::path& path, std::optional<Bytes>& out);

// Replaces a record file with `record` followed by whatever the old file held
// beyond its first `tailFrom` bytes (bytes another program left after the
// record survive a save). The new contents go through a temporary file and a
// rename, so an interrupted save leaves the old file whole. Returns false on
// failure, also when an existing file cannot be read (its tail would be lost).
bool ReplaceRecordFile(const std::filesystem::path& path, std::span<const std::uint8_t> record,
                       std::size_t tailFrom);

}  // namespace qirel
