// The window tests' program is watched by a clock the tests move by hand
// (support/hand_watch_clock.h): a program is found held up only where a test
// holds it, never because the computer running the tests is busy.
#include "support/hand_watch_clock.h"

namespace qirel::test {
namespace {

const HandWatchClock kWatchClock;

}  // namespace
}  // namespace qirel::test
