#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures and builds into build/. Sourced by run.sh and test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6opengl6-dev
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  fonts-dejavu-core fonts-nanum fontconfig qt6-translations-l10n xvfb xauth
  poppler-utils  # pdftotext, pdfinfo, pdftoppm: the report tests read the PDF back
)

source "$ROOT/scripts/packages.sh"
install_missing "${PACKAGES[@]}"

# CI (QIREL_CI=1, set by .ci/run) builds without debug information and with
# lighter optimisation: CI runs no benchmark, and the compile time is most of
# its time. It also compiles each target's sources as one unit (a unity
# build): the Qt and test headers are read once a target instead of once a
# file. Otherwise CMake's own RelWithDebInfo flags, a unit per file (a change
# recompiles its own file only). CI takes every warning for an error.
if [[ -n "${QIREL_CI:-}" ]]; then
  FLAGS="-O1 -DNDEBUG"; WERROR=ON; UNITY=ON
else
  FLAGS="-O2 -g -DNDEBUG"; WERROR=OFF; UNITY=OFF
fi
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$FLAGS" \
  -DQIREL_WERROR="$WERROR" -DCMAKE_UNITY_BUILD="$UNITY" -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 >/dev/null
cmake --build "$ROOT/build" -j "$(nproc)"
