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
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6printsupport6 libssl3 libstdc++6 qt6-qpa-plugins; do
  [[ ",$depends," =~ [,\ ]$p[\ ,\(] ]] || fail "Depends lacks $p: $depends"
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

# The installed program, started as from the menu: a fresh home, no port map.
home="$scratch/home"
runtime="$scratch/run"
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
log="$home/.local/state/qirel/indicator-sim.log"
setsid env -u QIREL_PORTS_MAP -u QIREL_SIM -u XDG_DATA_HOME -u XDG_STATE_HOME \
  HOME="$home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/qirel" > "$scratch/qirel.out" 2>&1 &
launcher_pid=$!
# Until the simulator has the program's first poll; the bound only ends a
# broken test.
for _ in $(seq 3000); do
  grep -qE " CMD .*(L0|S0)" "$log" 2>/dev/null && break
  kill -0 "$launcher_pid" 2>/dev/null || break
  sleep 0.1
done
cat "$scratch/qirel.out"
kill -0 "$launcher_pid" 2>/dev/null || fail "the installed qirel ended before its first poll"
grep -qE " CMD .*(L0|S0)" "$log" || fail "the simulator never received a poll"
grep -q "simulated indicator attached as COM1" "$scratch/qirel.out" || fail "the launcher did not attach the simulator"
head -n 5 "$log"

# Ended as the system ends it: the program, then the simulator and its files.
kill -TERM "$launcher_pid"
status=0
wait "$launcher_pid" || status=$?
launcher_pid=""
echo "The installed qirel ended with status $status"
[[ -z "$(ls -A "$runtime")" ]] || fail "left in XDG_RUNTIME_DIR: $(ls -A "$runtime")"
if pgrep -f "$root/usr/bin/qirel-indicator-sim" > /dev/null; then fail "the simulator still runs"; fi
echo "PASS"
