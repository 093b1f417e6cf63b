#include "core/busy_pointer.h"

#include <utility>

#include "core/records.h"

namespace qirel {

// How the busy pointer shows is kept with the records of the run, which the
// window that sets it and the long runs that use it share.
void SetBusyPointer(BusyPointerFn show) { RecordsOfTheRun().BusyPointerShown = std::move(show); }

BusyPointer::BusyPointer() {
    if (const BusyPointerFn& show = RecordsOfTheRun().BusyPointerShown) show(true);
}

BusyPointer::~BusyPointer() {
    if (const BusyPointerFn& show = RecordsOfTheRun().BusyPointerShown) show(false);
}

}  // namespace qirel
