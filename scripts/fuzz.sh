#!/usr/bin/env bash
# Runs every fuzz target of build-asan/fuzz/ (built by scripts/sanitize.sh)
# for a fixed number of runs, starting from its seed corpus fuzz/corpus/<name>/.
# New inputs go to a scratch folder; the checked-in corpus is not changed. A
# crash stops the run with the input that caused it (see the README on keeping
# it as a seed).
#
#   scripts/fuzz.sh [RUNS [SECONDS]]   runs per target (default 20000), and
#                                      the most seconds each may take (default: no limit)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
RUNS="${1:-20000}"
SECONDS_EACH="${2:-0}"
BIN="$ROOT/build-asan/fuzz"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/qirel-fuzz-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

shopt -s nullglob
targets=("$BIN"/fuzz_*)
if ((${#targets[@]} == 0)); then
  echo "No fuzz targets in $BIN: run scripts/sanitize.sh first" >&2
  exit 1
fi
# One target on each processor at a time; each writes its own log, which is
# shown when it fails.
run_target() {
  local target="$1" name start done_runs
  name="$(basename "$target")"
  name="${name#fuzz_}"
  mkdir -p "$WORK/$name" "$WORK/artifacts-$name"
  start=$SECONDS
  if ! "$target" -runs="$RUNS" -max_total_time="$SECONDS_EACH" -seed=1 -timeout=30 -print_final_stats=1 \
       -artifact_prefix="$WORK/artifacts-$name/" "$WORK/$name" "$ROOT/fuzz/corpus/$name" \
       > "$WORK/$name.log" 2>&1; then
    cat "$WORK/$name.log" >&2
    mkdir -p "$ROOT/build-asan/fuzz-artifacts"
    cp "$WORK/artifacts-$name"/* "$ROOT/build-asan/fuzz-artifacts/" 2>/dev/null || true
    echo "fuzz_$name failed; the input is in build-asan/fuzz-artifacts/" >&2
    return 1
  fi
  done_runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$WORK/$name.log")"
  echo "fuzz_$name: ${done_runs:-?} runs in $((SECONDS - start)) s"
}

failed=0
running=0
for target in "${targets[@]}"; do
  if ((running >= $(nproc))); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
