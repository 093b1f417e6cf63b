// The message history: one time-stamped line per event of the run (program
// start and end, test start and end, every command sent to the indicator).
// The lines are kept in a buffer of the last 4,096 characters, shown in the
// main window's history box through a sink, and appended to the monthly file
// "Message/HistoryTester(yyyymm).log" in the program folder (code page 949,
// lines ended by CR LF). The buffer and the box are kept on the
// user-interface thread, which calls these functions; the appends are made
// by the program's file-work thread in the order of the lines
// (core/file_work.h), so that a disk that does not answer never holds up
// the caller. Without that thread they are made at once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/support_func.h"

namespace qirel {

// The most recent history (UTF-8), lines ended by CR LF; never longer than
// kHistoryChars characters, so its first line may be cut in the middle.
std::string& sHistory();  // of the records in use (core/records.h)
inline constexpr std::size_t kHistoryChars = 4096;

// Receives the whole of sHistory() after each event. The main window sets it
// once it has been activated, so events before that reach the box with the
// next event after it.
using HistorySink = std::function<void(const std::string& history)>;

// The program folder whose "Message" folder takes the monthly files; set once
// at start-up. Without it (or without its "Message" folder) no file is
// written.
void SetHistoryFolder(const std::filesystem::path& folder);
// An empty sink stops the showing.
void SetHistorySink(HistorySink sink);
// The folder and the sink, of the records in use (core/records.h).
std::filesystem::path& HistoryFolder();
HistorySink& HistoryShown();

// folder / "Message" / "HistoryTester(" + year + two-digit month + ").log".
std::filesystem::path HistoryFilePath(const std::filesystem::path& folder, const DateTime& when);

// The history lines a run gave up at its end, because the disk of its
// "Message" folder did not answer in time, are told by the next start of the
// program on that folder. Their number waits in a small record in the
// user's runtime folder (XDG_RUNTIME_DIR, in memory: never the program
// folder, whose disk did not answer): "qirel-unwritten-" and 16 hex digits
// of the program folder's path. Without a runtime folder nothing is kept
// (standard error alone said it). RecordUnwrittenHistoryLines adds `lines`
// to what waits; TakeUnwrittenHistoryLines returns it and removes the
// record (0: none). Neither throws.
std::filesystem::path UnwrittenHistoryLinesRecord(const std::filesystem::path& programFolder);
void RecordUnwrittenHistoryLines(const std::filesystem::path& programFolder, std::size_t lines);
std::size_t TakeUnwrittenHistoryLines(const std::filesystem::path& programFolder);
// The history line of the next start: "<n> lines of the last run were not
// written", in the language `language` (0 Korean, any other English).
std::string UnwrittenHistoryLinesText(std::size_t lines, int language);

// Lines written while one of these lives carry `when`, the time of the
// event they tell, rather than the present: what a file-work job found
// (a write that failed) is told later, when its completion runs on the
// event thread, at the time it happened.
class HistoryStamp {
public:
    explicit HistoryStamp(const DateTime& when);
    ~HistoryStamp();
    HistoryStamp(const HistoryStamp&) = delete;
    HistoryStamp& operator=(const HistoryStamp&) = delete;

private:
    const DateTime* previous_;
    DateTime when_;
};

// The run's last line ("Program End") is in: from CloseHistoryFile on, a
// line reaches the buffer and the box, and standard error, but never the
// file, whose run ends with that line. The next start's "Program Begin"
// comes after OpenHistoryFile.
void CloseHistoryFile();
void OpenHistoryFile();

// Records one event at the present local time (or a HistoryStamp's):
// "yyyy-mm-dd hh:mm:ss", two blanks and the text (an empty text gives an
// empty line, without a stamp).
// It never throws. A missing folder and a failing sink are passed over
// quietly; a file that cannot be appended to is told once (a history line
// "Cannot save the file: <file> (<reason>)" and the status bar) until an
// append succeeds again; lines that the file-work thread's full queue
// refuses stay in the buffer and the box, the first of them is told, and
// once the queue has room the file gets a line of their number ("History
// Lines Not Saved: <n> (the disk did not keep up)") before the next line.
void WriteHistory(std::string_view text);
// The same, stamped with the given local time.
void WriteHistoryAt(std::string_view text, const DateTime& when);

}  // namespace qirel
