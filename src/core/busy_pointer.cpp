#include "core/busy_pointer.h"

#include <utility>

namespace qirel {

namespace {

// How the window shows the busy pointer: set by the window's file commands,
// read by the long runs of the analysis, the graph and the reports, which are
// not given the window.
BusyPointerFn& BusyShow() {
    static BusyPointerFn show;
    return show;
}

}  // namespace

void SetBusyPointer(BusyPointerFn show) { BusyShow() = std::move(show); }

BusyPointer::BusyPointer() {
    if (BusyShow()) BusyShow()(true);
}

BusyPointer::~BusyPointer() {
    if (BusyShow()) BusyShow()(false);
}

}  // namespace qirel
