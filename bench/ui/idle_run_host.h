#pragma once
// The benchmarks run the test run with the same idle host as the tests.
#include "../../tests/machine/idle_run_host.h"

namespace qirel::bench {
using test::IdleRunHost;
}  // namespace qirel::bench
