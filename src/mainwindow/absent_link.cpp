/*
 * Every attempt to open the port fails: the port is marked closed and the port error for the set
 * language and port is shown.
 */
#include "mainwindow/absent_link.h"

#include "core/comm_settings.h"
#include "core/settings_record.h"
#include "machine/port_error.h"

namespace qirel {

bool AbsentPortLink::CommOpen() {
    tComm().PortOpen = 0;
    ShowPortError(prompts_, tSettings().Language, tComm().Port);
    return false;
}

}  // namespace qirel
