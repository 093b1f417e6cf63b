#!/usr/bin/env bash
# Runs the whole suite N times while every processor is kept busy by a busy
# loop of this script's own (one per processor, ended with the script, also
# when a round fails or on Ctrl-C): a test that leans on a quiet machine
# fails here. Each round ends with its wall-clock time and pass or fail; the
# log of a failed round stays in the build folder.
#
#   scripts/stress-tests.sh N                 build/ (made by ./test.sh)
#   scripts/stress-tests.sh --asan N          build-asan/ (made by scripts/sanitize.sh)
#   scripts/stress-tests.sh N -R TestRun      further arguments go to ctest
#
# The build folder is brought up to date first (the busy loops start after).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

BUILD="$ROOT/build"
if [[ "${1:-}" == "--asan" ]]; then
  BUILD="$ROOT/build-asan"
  shift
fi
ROUNDS="${1:-}"
if ! [[ "$ROUNDS" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/stress-tests.sh [--asan] N [ctest arguments]" >&2
  exit 2
fi
shift
if [[ ! -f "$BUILD/CTestTestfile.cmake" ]]; then
  echo "No build in $BUILD: run ./test.sh (or scripts/sanitize.sh for --asan) first" >&2
  exit 2
fi
cmake --build "$BUILD" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null

export QT_QPA_PLATFORM=offscreen
if [[ "$BUILD" == */build-asan ]]; then
  # As scripts/sanitize.sh runs them.
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
fi

CORES="$(nproc)"
BUSY=()
stop_busy() {
  local pid
  for pid in "${BUSY[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${BUSY[@]}"; do wait "$pid" 2>/dev/null || true; done
  BUSY=()
}
trap stop_busy EXIT
trap 'stop_busy; exit 130' INT
trap 'stop_busy; exit 143' TERM
for ((i = 0; i < CORES; i++)); do
  ( trap - INT TERM; while :; do :; done ) &
  BUSY+=("$!")
done
echo "== $CORES busy loops; $ROUNDS rounds of the suite in $BUILD"

failed=0
summary=()
for ((round = 1; round <= ROUNDS; round++)); do
  log="$BUILD/stress-round-$round.log"
  start=$SECONDS
  if (cd "$BUILD" && ctest --output-on-failure -j "$CORES" "$@") > "$log" 2>&1; then
    result="pass"
    rm -f "$log"
  else
    result="FAIL (log: $log)"
    failed=$((failed + 1))
    sed -n '/tests passed, /,$p' "$log"
  fi
  line="round $round of $ROUNDS: $result in $((SECONDS - start)) s"
  echo "== $line"
  summary+=("$line")
done
stop_busy
echo "== $((ROUNDS - failed)) of $ROUNDS rounds passed"
printf '   %s\n' "${summary[@]}"
((failed == 0))
