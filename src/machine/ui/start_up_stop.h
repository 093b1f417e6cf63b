// The start-up's first act: the stop of a crosshead that a program killed
// outright (kill -9, a power cut of the computer alone) may have left moving,
// written from the last-stop record (machine/last_stop_record.h) before the
// program takes its lock or touches any file of its folder, which may hang.
//
// The port is opened as the serial link opens it: exclusively (the port
// control's lock file and the terminal's exclusive mode), so that a second
// copy of the program never reaches the port of a copy that runs, and the
// stop can safely come before the lock. A port that is busy gets nothing and
// is told; the start goes on, and its lock then tells whether another copy
// runs.
#pragma once

#include <QSerialPort>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qirel {

struct StartUpStop {
    enum class Outcome {
        NoRecord,    // no record of this program folder: nothing was written
        Sent,        // the stop went out to `port`
        Busy,        // another program holds `port`: nothing was written
        NotOpened,   // `port` did not open (gone, not permitted, bad settings)
        NotWritten,  // `port` opened but took the stop only in part
    };
    Outcome outcome = Outcome::NoRecord;
    std::string port;    // the port control's name of the device
    std::string stop;    // the bytes written
    std::string reason;  // why not, in the system's words where it has them
};

// The commands of the stop the Stop button sends ("ST" and the speed 0).
std::vector<std::string> StopButtonCommands();

// Reads the record of `programFolder` and writes its stop to its port,
// giving the line up to half a second to take the bytes; the port is closed
// again. Touches no file of the program folder. The outcome is kept for
// TakeStartUpStop.
StartUpStop SendStartUpStop(const std::filesystem::path& programFolder);
// The outcome of this process's SendStartUpStop, once: the start-up's later
// opening of the port takes it (none when it has been taken or there was none).
std::optional<StartUpStop> TakeStartUpStop();

// The line that tells a stop that could not go out ("" when it went out or
// there was no record).
std::string StartUpStopText(const StartUpStop& stop);

// Keeps the record of `programFolder` for the open port `portName` (as the
// port control names it), its line settings `lineSettings` and the stop the
// Stop button sends now; false with why.
bool KeepLastStopRecord(const std::filesystem::path& programFolder, const std::string& portName,
                        std::string_view lineSettings, std::string& reason);

}  // namespace qirel
