// Whole-file reading and crash-safe replacement of files.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/bytes.h"

namespace qirel {

namespace fs = std::filesystem;

// The whole file, or nothing when it cannot be read.
std::optional<Bytes> ReadWholeFile(const fs::path& path);

// Replaces (or creates) `path` with exactly `data`: the bytes go to a
// temporary file beside it, are flushed to disk, and the temporary file is
// renamed over the target. A failure leaves the old file as it was and
// returns false.
bool WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> data);
bool WriteFileAtomic(const fs::path& path, std::string_view data);

// Appends bytes to a file (creating it); false on any failure.
bool AppendToFile(const fs::path& path, std::string_view data);

}  // namespace qirel
