// What the program does before it takes its lock, in this order: the stop
// from the last-stop record (machine/ui/start_up_stop.h), written before any
// file of the program folder is touched; then a look at every file of the
// folder the start-up reads (core/folder_probe.h) on a thread of its own,
// while the event loop runs. When the folder has not answered within
// kShowAfterMs, a window says what the start-up waits for, in both
// languages (the settings, and with them the language, are not read yet),
// and follows the look from file to file; meanwhile it polls the indicator
// of the last-stop record and shows its replies. Closing it ends the program.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/folder_probe.h"

class QWidget;

namespace qirel {

inline constexpr int kShowAfterMs = 100;
// The object name of the waiting window and of its text.
inline constexpr char kStartUpWaitName[] = "frmStartUpWait";
inline constexpr char kStartUpWaitTextName[] = "lblStartUpWait";
// The object name of its line of the indicator's replies.
inline constexpr char kStartUpReadingsName[] = "lblStartUpReadings";

// The text of the waiting window for the path `waitingFor`.
std::string StartUpWaitText(const std::filesystem::path& waitingFor);

// The stop, then `afterTheStop` (none: nothing), then the wait (`look`: the
// probe's look at each path, none for the real one). False when the
// operator closed the waiting window: the program ends.
bool StartUpBeforeTheLock(const std::filesystem::path& folder, const std::function<void()>& afterTheStop = {},
                          FolderProbe::Look look = {});

}  // namespace qirel
