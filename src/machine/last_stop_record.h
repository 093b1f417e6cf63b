// The record of the last stop: the indicator's port and the bytes of the
// stop the Stop button sends, kept on local storage outside the program
// folder (the user's runtime folder), so that a start after a program killed
// with the crosshead moving stops it before it touches the program folder,
// which may sit on a share that hangs.
//
// The program writes the record whenever its port opens (at every start and
// at every change of the port); the next start reads it first. One record
// per program folder: its file name is made from the folder's path, and the
// record names the folder it belongs to.
//
// Where it lives: $XDG_RUNTIME_DIR/qirel when that variable names an
// absolute path; otherwise /run/user/<uid>/qirel when that folder is the
// user's own; otherwise /tmp/qirel-<uid>. The folder is made for the user
// alone (mode 0700) and used only when it is the user's own, a real folder
// (not a symbolic link) that nobody else can write.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qirel {

struct LastStopRecord {
    std::string port;          // the port's name, as the port control takes it ("ttyUSB0", a path)
    std::string lineSettings;  // "9600,N,8,1"
    std::string stop;          // the stop's bytes, exactly as the Stop button sends them
};

// The record's folder for a runtime folder `runtimeDir` (the value of
// XDG_RUNTIME_DIR, none when unset); nothing is made.
std::filesystem::path LastStopRecordFolder(const char* runtimeDir);
// The record's file of the program folder `programFolder` in `recordFolder`.
std::filesystem::path LastStopRecordFile(const std::filesystem::path& recordFolder,
                                         const std::filesystem::path& programFolder);
// Both, from the environment.
std::filesystem::path LastStopRecordFile(const std::filesystem::path& programFolder);

// The record as text, and back: none when the text is not a whole record of
// `programFolder` (another folder's, a damaged or foreign file).
std::string EncodeLastStopRecord(const LastStopRecord& record, const std::filesystem::path& programFolder);
std::optional<LastStopRecord> DecodeLastStopRecord(std::string_view text, const std::filesystem::path& programFolder);

// Writes the record through a temporary file and a rename, its folder made
// for the user alone when missing; false with the system's reason.
bool WriteLastStopRecord(const std::filesystem::path& file, const LastStopRecord& record,
                         const std::filesystem::path& programFolder, std::string& reason);
// The record in `file`: none when there is none, or it is not a regular
// file of the user's own, or does not hold a record of `programFolder`.
std::optional<LastStopRecord> ReadLastStopRecord(const std::filesystem::path& file,
                                                 const std::filesystem::path& programFolder);

}  // namespace qirel
