// Whole-file reading and crash-safe replacement of files.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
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

// The bytes of a file handed over piece by piece: `fill` calls the writer it
// is given with each piece in order (false from the writer: the write
// failed, stop) and returns false to give up.
using ByteWriterFn = std::function<bool(std::span<const std::uint8_t>)>;
using FileFiller = std::function<bool(const ByteWriterFn&)>;

// WriteFileAtomic with the bytes that `fill` produces.
bool WriteFileAtomicWith(const fs::path& path, const FileFiller& fill);

// Writes (creates or truncates) `path` with the bytes that `fill` produces,
// without flushing them to disk: for a file that is deleted again at once.
// False on any failure.
bool WriteFileTransient(const fs::path& path, const FileFiller& fill);

// Appends bytes to a file (creating it); false on any failure.
bool AppendToFile(const fs::path& path, std::string_view data);

}  // namespace qirel
