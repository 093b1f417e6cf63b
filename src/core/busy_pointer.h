// The program's busy mouse pointer around a long run (recomputing every
// loaded sample, drawing every loaded curve): the window sets how it is shown;
// none by default.
#pragma once

#include <functional>

namespace qirel {

// Called with true at the start of a run and false at its end.
using BusyPointerFn = std::function<void(bool busy)>;
void SetBusyPointer(BusyPointerFn show);

// Shows the busy pointer for as long as it lives: the normal pointer comes
// back however the scope is left.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace qirel
