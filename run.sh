#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
#
# By default the program gets the simulated indicator as COM1, so that its
# serial link works without a machine: the simulator runs on a pseudo-terminal,
# answers the program's polls with the readings of a simulated specimen (shown
# as the live load and displacement), moves its crosshead as the jog buttons
# command it and writes every command it receives to build/indicator-sim.log. The program
# reads a port map naming it (QIREL_PORTS_MAP); the user's own "ports.map" is
# left alone. QIREL_SIM=0 ./run.sh starts the program with the real ports
# instead (or when QIREL_PORTS_MAP is already set).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/setup.sh"
cd "$ROOT"

if [ "${QIREL_SIM:-1}" != "0" ] && [ -z "${QIREL_PORTS_MAP:-}" ]; then
  SIM_DIR="$(mktemp -d "${TMPDIR:-/tmp}/qirel-sim-XXXXXX")"
  SIM_LOG="$ROOT/build/indicator-sim.log"
  "$ROOT/build/qirel-indicator-sim" --path-file "$SIM_DIR/pty" --log "$SIM_LOG" \
    --time-limit 86400 --noise 0.5 >/dev/null &
  SIM_PID=$!
  trap 'kill "$SIM_PID" 2>/dev/null || true; wait "$SIM_PID" 2>/dev/null || true; rm -rf "$SIM_DIR"' EXIT
  for _ in $(seq 50); do [ -s "$SIM_DIR/pty" ] && break; sleep 0.1; done
  if [ -s "$SIM_DIR/pty" ]; then
    echo "COM1=$(cat "$SIM_DIR/pty")" > "$SIM_DIR/ports.map"
    export QIREL_PORTS_MAP="$SIM_DIR/ports.map"
    echo "Simulated indicator attached as COM1 ($(cat "$SIM_DIR/pty")); its command log: $SIM_LOG"
    echo "(QIREL_SIM=0 ./run.sh uses the real machine)"
  else
    echo "The simulated indicator did not start: running with the real ports"
  fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting the program under Xvfb on :99"
  xvfb-run -a -s "-screen 0 1600x1200x24" "$ROOT/build/qirel" "$@"
else
  "$ROOT/build/qirel" "$@"
fi
