// The automatic-name panel of the main window: the dialog behind the
// `cmdSaveFile` button that sets the base name and folder of the automatic
// names, the file-name label `lblFileName` with its title and tool tip, and
// the filter last chosen in the window's file dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mainwindow/file_services.h"

namespace qirel {

// The title of the file-name label: mode 0 "저장파일:" / "Save Filename:",
// mode 1 "읽은파일:" / "Open Filename:" by tSettings().Language; "" (the title
// stays as it is) for any other mode.
std::string FileNameTitle(int mode);

// Sets the file-name label: its title by `mode` and the file stem of `name`.
void ShowFileName(FileCommandHost& host, int mode, std::string_view name);

// The tool tip of the file-name label: empty when the label is at least as
// wide as the caption is estimated to be, else the whole caption. The
// estimate is the caption's measured width w (rounded) plus w × (font size −
// 9) × 0.2, rounded.
std::string FileNameToolTip(std::string_view caption, double textWidth, double labelWidth, double fontSize);

// The Click of `cmdSaveFile`: the save dialog starting in the automatic
// folder with the base name proposed. A chosen path names the current data
// file, and its file name (less a final ".dat" or ".lot" in any case) and its
// folder become the automatic base name and folder (in memory; the settings
// file takes them with its next save); the label then shows the base name.
// Cancel changes nothing but the remembered filter: `filterIndex` is the
// filter the dialog starts with and takes the one last chosen.
void ChooseAutoFileName(Prompts& prompts, FileCommandHost& host, std::int16_t& filterIndex);

}  // namespace qirel
