#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/setup.sh"
cd "$ROOT/build"
export QT_QPA_PLATFORM=offscreen
# Twice as many tests as processors: most of a window test is waiting for the
# simulated indicator.
ctest --output-on-failure -j "$((2 * $(nproc)))" "$@"
