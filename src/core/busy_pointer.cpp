#include "core/busy_pointer.h"

#include <utility>

namespace qirel {

namespace {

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
