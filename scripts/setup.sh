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
  dpkg-dev file desktop-file-utils appstream  # the package: cpack's dependencies, the menu entry's checks
)

[[ -z "${QIREL_CI:-}" ]] || PACKAGES+=(lld)  # CI's linker (below)
source "$ROOT/scripts/packages.sh"
install_missing "${PACKAGES[@]}"

# CI (QIREL_CI=1, set by .ci/run) builds without debug information and with
# lighter optimisation: CI runs no benchmark, and the compile time is most of
# its time. It also compiles each target's sources as one unit (a unity
# build): the Qt and test headers are read once a target instead of once a
# file; the tests' own code without optimisation (it runs little and takes
# the optimiser long); and each test program runs in four processes (gtest's
# shards) rather than one per test, since a window test's process takes
# longer to start than most tests take to run (the shuffled runs still put
# every test of a program in one process). Otherwise CMake's own
# RelWithDebInfo flags, a unit per file (a change recompiles its own file
# only) and a process per test. CI takes every warning for an error.
# CI also precompiles the standard, GoogleTest and Qt headers once for all
# the test programs and window libraries (cmake/Precompiled.cmake), and logs
# each compile's and link's times (build/build-times.log, summed per target
# by scripts/build-times.sh). CI links with LLVM's linker (lld), several
# times faster than the GNU one for the same programs. CI's compiler (gcc)
# collects its unused memory once its heap passes 256 MB (its own bound is
# 128 MB) and twice what the last collection kept: the long units take some
# 10 % more memory and a few per cent less time.
if [[ -n "${QIREL_CI:-}" ]]; then
  FLAGS="-O1 -DNDEBUG --param=ggc-min-expand=100 --param=ggc-min-heapsize=262144"; WERROR=ON; UNITY=ON; TEST_FLAGS="-O0"; SHARDS=4; TIMES="$ROOT/build/build-times.log"; PCH=ON
  LINK="-fuse-ld=lld"
else
  FLAGS="-O2 -g -DNDEBUG"; WERROR=OFF; UNITY=OFF; TEST_FLAGS=""; SHARDS=0; TIMES=""; PCH=OFF
  LINK=""
fi
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LINK" -DCMAKE_SHARED_LINKER_FLAGS="$LINK" \
  -DQIREL_WERROR="$WERROR" -DCMAKE_UNITY_BUILD="$UNITY" -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
  -DQIREL_TEST_CODE_FLAGS="$TEST_FLAGS" -DQIREL_TEST_SHARDS="$SHARDS" -DQIREL_BUILD_TIMES="$TIMES" -DQIREL_PCH="$PCH" >/dev/null
cmake --build "$ROOT/build" -j "$(nproc)"
