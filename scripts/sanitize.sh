#!/usr/bin/env bash
# The sanitizer build: clang with AddressSanitizer and UndefinedBehaviorSanitizer
# (float-cast-overflow and float-divide-by-zero included) in build-asan/, and
# every test run there; the first report ends the process and fails its test.
# The fuzz targets are built with it (build-asan/fuzz/, see scripts/fuzz.sh).
#
#   scripts/sanitize.sh              installs what is missing, builds, runs every test
#   scripts/sanitize.sh --build-only installs what is missing and builds
#   scripts/sanitize.sh -R test_machine            further arguments go to ctest
#   GTEST_FILTER='SerialLink*' scripts/sanitize.sh -R test_machine_ui   some tests only
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/packages.sh"
# libFuzzer and the sanitizer runtimes come with libclang-rt; llvm gives the
# symbolizer that turns reports into file names and lines; lld the linker
# (ld.lld, where clang looks for it).
install_missing cmake make pkg-config clang-14 libclang-rt-14-dev llvm-14 lld \
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgtest-dev libgmock-dev libssl-dev \
  fonts-dejavu-core fonts-nanum fontconfig qt6-translations-l10n

# -O1 and line tables only: the build and the run stay fast, reports still
# name the lines; the tests' own code without optimisation (it runs little and
# takes the optimiser long). Each target's sources compile as one unit. Each
# test program runs in four processes (gtest's shards), not one per test: a
# process's start costs more here than most tests. No benchmarks here. Every
# warning is an error. The standard, GoogleTest and Qt headers are
# precompiled once for all the test programs and window libraries, the
# standard headers and the fuzz helpers' once for the fuzz targets. LLVM's
# linker (lld) links, several times faster than the GNU one. CI (QIREL_CI=1)
# logs each compile's and link's times (build-asan/build-times.log,
# scripts/build-times.sh).
TIMES=""
[[ -z "${QIREL_CI:-}" ]] || TIMES="$ROOT/build-asan/build-times.log"
CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$ROOT/build-asan" -DQIREL_BUILD_TIMES="$TIMES" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
  -DQIREL_SANITIZE=ON -DQIREL_FUZZ=ON -DQIREL_BENCHMARKS=OFF -DQIREL_WERROR=ON \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 -DQIREL_TEST_CODE_FLAGS=-O0 -DQIREL_TEST_SHARDS=4 -DQIREL_PCH=ON >/dev/null
BUILD_ONLY=""
if [[ "${1:-}" == "--build-only" ]]; then
  BUILD_ONLY=1
  shift
fi
cmake --build "$ROOT/build-asan" -j "$(nproc)"
[[ -z "$BUILD_ONLY" ]] || exit 0

export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export QT_QPA_PLATFORM=offscreen
cd "$ROOT/build-asan"
ctest --output-on-failure -j "$((2 * $(nproc)))" "$@"
