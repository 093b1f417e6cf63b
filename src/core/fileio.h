// Whole-file reading and crash-safe replacement of files.
#pragma once

#include <filesystem>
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

// Whether a file's bytes are flushed to disk before it is put in place.
enum class FileFlush { ToDisk, None };

// A file written piece by piece and put in place whole: the pieces go to a
// temporary file beside `path`; Commit flushes it to disk and renames it over
// the target. Until Commit succeeds the target stays as it was, and a writer
// given up (destroyed before Commit, or after a failed step) removes its
// temporary file, so that no partial file is ever left.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const fs::path& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once any step failed (the temporary file could not be made or
    // written).
    bool ok() const { return fd_ >= 0; }
    // Appends bytes; false (and the writer given up) on failure.
    bool Write(std::string_view data);
    bool Write(std::span<const std::uint8_t> data);
    // Flushes (unless told not to: for a file that is deleted again at once),
    // closes and renames the temporary file over the target; false when any
    // step failed, the target then being unchanged.
    bool Commit(FileFlush flush = FileFlush::ToDisk);

private:
    void Discard();
    fs::path path_;
    fs::path tmp_;
    int fd_ = -1;
};

// Writes `data` into an existing regular file at byte `offset`, in one
// positioned write: nothing is created, truncated or moved, and every other
// byte keeps its value. A file shorter than `minLength` is not written. False
// when the file cannot be opened or written, or the write falls short.
bool WriteInPlace(const fs::path& path, std::uint64_t offset, std::span<const std::uint8_t> data,
                  std::uint64_t minLength);

// Appends bytes to a file (creating it); false on any failure.
bool AppendToFile(const fs::path& path, std::string_view data);

}  // namespace qirel
