#!/usr/bin/env bash
# The Debian package of a build: made by cpack from the build folder given,
# unpacked into a scratch root (dpkg -x), its menu entry and metainfo
# checked by the desktop tools, and its launcher started offscreen with a
# scratch home and no port configured, which must start the program with the
# simulated indicator: the test waits until the simulator logs the program's
# first poll (the program polls once its window is up), then ends the
# program by SIGTERM and checks that the simulator and its files went with it.
#   tests/package/package_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/qirel-package-XXXXXX")"
launcher_pid=""
cleanup() {
  [[ -z "$launcher_pid" ]] || kill -KILL -- "-$launcher_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package, from the build as it is (cpack runs its install rules).
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log"; fail "cpack could not build the package"; }
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no single .deb: ${debs[*]}"
deb="${debs[0]}"
dpkg-deb --info "$deb"

# The dependencies the shared libraries call for, as dpkg-shlibdeps found them.
depends="$(dpkg-deb --field "$deb" Depends)"
names="$(tr ',' '\n' <<< "$depends" | awk '{ print $1 }')"
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6printsupport6 libssl3 libstdc++6 qt6-qpa-plugins; do
  grep -qxF "$p" <<< "$names" || fail "Depends lacks $p: $depends"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
dpkg-deb --contents "$deb"
for f in usr/bin/qirel usr/bin/qirel-inspect usr/bin/qirel-indicator-sim \
         usr/libexec/qirel/qirel usr/libexec/qirel/qirel-inspect usr/libexec/qirel/Installation.cfg; do
  [[ -x "$root/$f" || ( "$f" == *.cfg && -f "$root/$f" ) ]] || fail "$f is not in the package"
done
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
  [[ -s "$root/usr/share/icons/hicolor/$size/apps/qirel.png" ]] || fail "no $size icon"
done
[[ -s "$root/usr/share/icons/hicolor/scalable/apps/qirel.svg" ]] || fail "no scalable icon"
desktop-file-validate "$root/usr/share/applications/qirel.desktop" || fail "desktop-file-validate"
grep -qx "Categories=Science;Engineering;" "$root/usr/share/applications/qirel.desktop" \
  || fail "the menu entry is not under Science and Engineering"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli validate"

# The installed tool runs from the unpacked root.
"$root/usr/bin/qirel-inspect" defaults "$scratch/defaults" > /dev/null || fail "qirel-inspect defaults"

# The installed program, started as from the menu with a fresh home, in
# two cases: no port configured (the launcher attaches its simulator), and a
# ports.map in the program folder that names a simulator of the test's own
# (the launcher starts none, the program uses the port named). Each runs
# until the simulator in use logs the program's first poll (the program
# polls once its window is up; the bound of the wait only ends a broken
# test), then is ended as the system ends it: the program, then the
# launcher's simulator and its files.
polled() { grep -qE " CMD (L0|S0)$" "$1" 2>/dev/null; }
run_installed() {  # CASE SIM_LOG: starts the launcher, waits for the poll in SIM_LOG, ends it
  local case="$1" sim_log="$2" home="$scratch/$1/home" runtime="$scratch/$1/run" out="$scratch/$1/qirel.out"
  setsid env -u QIREL_PORTS_MAP -u QIREL_SIM -u XDG_DATA_HOME -u XDG_STATE_HOME \
    HOME="$home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    "$root/usr/bin/qirel" > "$out" 2>&1 &
  launcher_pid=$!
  for _ in $(seq 3000); do
    polled "$sim_log" && break
    kill -0 "$launcher_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "-- $case: the launcher's output"
  cat "$out"
  kill -0 "$launcher_pid" 2>/dev/null || fail "$case: the installed qirel ended before its first poll"
  polled "$sim_log" || fail "$case: the simulator never received a poll"
  head -n 5 "$sim_log"
  kill -TERM "$launcher_pid"
  local status=0
  wait "$launcher_pid" || status=$?
  launcher_pid=""
  echo "-- $case: the installed qirel ended with status $status"
  # The program keeps its last-stop record there on purpose (qirel/); the
  # launcher's own files must be gone.
  local left
  left="$(ls -A "$runtime" | grep -vx qirel || true)"
  [[ -z "$left" ]] || fail "$case: left in XDG_RUNTIME_DIR: $left"
  [[ -d "$runtime/qirel" ]] || fail "$case: the program kept no last-stop record"
  if running_with "$home"; then fail "$case: the simulator still runs"; fi
}
# Whether a simulator runs whose command line names TEXT (the launcher's
# simulator logs into the scratch home).
running_with() {
  local p c
  for p in /proc/[0-9]*; do
    c="$( { tr '\0' ' ' < "$p/cmdline"; } 2>/dev/null)" || continue
    [[ "$c" == *qirel-indicator-sim*"$1"* ]] && return 0
  done
  return 1
}
for case in no-port own-port; do
  mkdir -p "$scratch/$case/home" "$scratch/$case/run"
  chmod 700 "$scratch/$case/run"
done

launcher_log="$scratch/no-port/home/.local/state/qirel/indicator-sim.log"
run_installed no-port "$launcher_log"
grep -q "simulated indicator attached as COM1" "$scratch/no-port/qirel.out" || fail "no-port: the launcher did not say so"

own_log="$scratch/own-port/sim.log"
"$root/usr/bin/qirel-indicator-sim" --path-file "$scratch/own-port/pty" --log "$own_log" --time-limit 600 > /dev/null &
own_sim=$!
for _ in $(seq 300); do [[ -s "$scratch/own-port/pty" ]] && break; sleep 0.1; done
folder="$scratch/own-port/home/.local/share/Qirel/Qirel"
mkdir -p "$folder"
echo "COM1=$(cat "$scratch/own-port/pty")" > "$folder/ports.map"
run_installed own-port "$own_log"
kill "$own_sim" 2>/dev/null || true
wait "$own_sim" 2>/dev/null || true
[[ ! -e "$scratch/own-port/home/.local/state/qirel" ]] || fail "own-port: the launcher started its simulator beside a ports.map"
! grep -q "simulated indicator" "$scratch/own-port/qirel.out" || fail "own-port: the launcher attached its simulator"
echo "PASS"
