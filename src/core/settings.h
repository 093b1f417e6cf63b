// The settings file: the settings record (core/settings_record.h) kept whole
// in "SetCh.cfg" in the program folder together with the result-item table
// (`Spec`) and the result-item name table (`SpecNames`).
//
// File layout (116,820 bytes, no header): the record (11,820 bytes), then the
// ten `SpecTable` elements (10 × 6,500), then the 2,000 name cells (× 20).
// Every field is written in the file's order by SaveSettings; the in-memory
// struct order does not matter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "core/bytes.h"
#include "core/settings_record.h"

namespace qirel {

inline constexpr std::size_t kSettingsRecordBytes = 11820;
inline constexpr std::size_t kGraphSetupBytes = 500;
inline constexpr std::size_t kLimitSetupBytes = 88;
inline constexpr std::size_t kLotGeometryRowBytes = 24;
inline constexpr std::size_t kSpecTableBytes = 6500;
inline constexpr std::size_t kSpecNameCellBytes = 20;
inline constexpr std::size_t kSettingsFileBytes =
    kSettingsRecordBytes + kTestKindPlaces * kSpecTableBytes + kSpecNameCells * kSpecNameCellBytes;  // 116,820

inline constexpr const char* kSettingsFileName = "SetCh.cfg";

enum class SettingsLoad {
    NoFile,    // no file: the defaults stay
    Loaded,    // the whole record and both tables were read
    Short,     // the file ended early: the fields it does not reach keep their values
    ReadError  // the file exists but could not be read: nothing changed
};

// Reads folder/"SetCh.cfg" into `tSettings()` when it exists, then clamps the
// preview zoom and converts a plain-text calibration password to its stored
// form. A file longer than the record and tables is read only as far as they go.
SettingsLoad LoadSettings(const std::filesystem::path& folder);

// Writes the record and both tables to folder/"SetCh.cfg" through a temporary
// file and a rename; bytes of an existing file beyond 116,820 are kept. A new
// file is readable by its owner only (mode 0600); an existing one keeps its
// permissions. False when the file could not be written (the old file is
// then unchanged).
// While the crosshead may move and the program's file-work thread is set
// (core/file_work.h), the bytes are handed to that thread and true is
// returned: a failure is then told on the status bar and in the history.
bool SaveSettings(const std::filesystem::path& folder);

// The file image of a record and its tables (116,820 bytes), and the reading
// of one into a record (fields beyond the end of `data` keep their values;
// true when the whole image was there).
Bytes EncodeSettings(const SettingsRecord& s);
bool DecodeSettings(std::span<const std::uint8_t> data, SettingsRecord& s);

}  // namespace qirel
