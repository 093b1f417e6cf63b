#!/usr/bin/env bash
# Writes the seed corpora in fuzz/corpus/<target>/ from the program's own
# writers (build/qirel-inspect): a few valid files of each kind, a short one
# and one with bytes after the record. Run from anywhere after a build; the
# checked-in corpora were made with it. Crash reproducers added later as
# seeds (named crash-*) are kept.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
INSPECT="${INSPECT:-$ROOT/build/qirel-inspect}"
C="$ROOT/fuzz/corpus"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

for t in frame_assembler reply_polled reply_streamed data_file text_export lot_list port_map \
         settings_setch settings_setcom settings_datainfo settings_calibrat settings_installation; do
  mkdir -p "$C/$t"
  find "$C/$t" -type f ! -name 'crash-*' -delete
done

# i16 little-endian value $2 at byte offset $3 of file $1.
put_i16() { printf "$(printf '\\x%02x\\x%02x' $(($2 & 255)) $((($2 >> 8) & 255)))" |
            dd of="$1" bs=1 seek="$3" conv=notrunc status=none; }

# --- The four settings files: as a first start writes them, then variants.
"$INSPECT" defaults "$TMP" >/dev/null
cp "$TMP/SetCh.cfg" "$C/settings_setch/default"
for kind in 1 2 3 4 5 6; do
  cp "$TMP/SetCh.cfg" "$C/settings_setch/kind-$kind"
  put_i16 "$C/settings_setch/kind-$kind" "$kind" 5107      # TestKind
done
cp "$TMP/SetCh.cfg" "$C/settings_setch/english"
put_i16 "$C/settings_setch/english" 1 7049                  # Language
head -c 6000 "$TMP/SetCh.cfg" > "$C/settings_setch/short"
cp "$TMP/SetCom.cfg" "$C/settings_setcom/default"
{ cat "$TMP/SetCom.cfg"; printf 'tail'; } > "$C/settings_setcom/with-tail"
head -c 9 "$TMP/SetCom.cfg" > "$C/settings_setcom/short"
cp "$TMP/Datainfo.cfg" "$C/settings_datainfo/default"
head -c 1200 "$TMP/Datainfo.cfg" > "$C/settings_datainfo/short"
cp "$TMP/Calibrat.cfg" "$C/settings_calibrat/default"
head -c 700 "$TMP/Calibrat.cfg" > "$C/settings_calibrat/short"
{ cat "$TMP/Calibrat.cfg"; printf 'tail'; } > "$C/settings_calibrat/with-tail"
# The installation settings as the build writes them, from passwords made up here.
INSTALL="${INSTALL:-$(dirname "$INSPECT")/qirel_installation_settings}"
printf 'InitialPassword=1234\nMasterPassword=Seed Master\nServicePassword=\n' > "$TMP/plain"
"$INSTALL" "$TMP/plain" "$C/settings_installation/build"
chmod 644 "$C/settings_installation/build"
{ printf '# hand-made\r\n  MasterPassword =  '; sed -n 's/^MasterPassword=//p' "$C/settings_installation/build";
  printf 'ServicePassword=plain text\r\nno line end'; } > "$C/settings_installation/spaced-crlf"

# --- Sample data files of several kinds, written by the program's writer.
# points KIND: load/displacement pairs of a curve of that shape.
points() {
  awk -v kind="$1" 'BEGIN {
    n = 0; printf "[";
    for (i = 0; i <= 150; i++) {
      if (kind == "peel") load = (i < 20) ? 2 * i : 40 + 8 * ((i % 10 < 5) ? i % 10 : 10 - i % 10);
      else if (i <= 80) load = 12.5 * i; else if (i <= 130) load = 1000 + 2 * (i - 80); else load = 1100 - 50 * (i - 130);
      printf "%s{\"Load\": %g, \"Disp\": %g, \"Time\": %g}", (n++ ? ", " : ""), load, 0.05 * i, 0.1 * i;
    }
    printf "]";
  }'
}
dat() {  # NAME KIND SHAPE EXTRA-HEADER-FIELDS
  cat > "$TMP/$1.json" <<JSON
{"header": {"Signature": "VYX Config File V2.50", "TestKind": $2, "LoadUnit": 1, "LengthUnit": 0,
            "StressUnit": 5, "AreaUnit": 0, "TimeUnit": 0, $4},
 "points": $(points "$3")}
JSON
  "$INSPECT" write-dat "$C/data_file/$1" --from "$TMP/$1.json" >/dev/null
}
dat tension 0 plastic '"Area": 10, "GaugeLength": 50'
dat compression 1 plastic '"Area": 20, "GaugeLength": 30'
dat bending-4 2 plastic '"Width": 10, "Thickness": 2, "GaugeLength": 50'
dat bending-3 3 plastic '"Width": 10, "Thickness": 2, "GaugeLength": 50'
dat tear 4 plastic '"Thickness": 1.5'
dat peel 5 peel '"Width": 25'
dat no-points 0 plastic '"Area": 10'
head -c 6000 "$C/data_file/no-points" > "$TMP/h" && mv "$TMP/h" "$C/data_file/no-points"
head -c 6420 "$C/data_file/tension" > "$C/data_file/cut-in-a-point"

# --- Text exports (code page 949, CR LF), as the ASCII conversion writes them.
text() {  # NAME KIND-NAME STRENGTH-UNIT
  { printf '%s\r\n' "$2"; printf '순번,시간,변위,하중,신율,강도\r\n'; printf ',sec,mm,kgf,%%,%s\r\n' "$3"
    awk 'BEGIN { for (i = 1; i <= 60; i++) printf "%d,%.2f,%.3f,%.1f,%.3f,%.2f\r\n", i, 0.5 * i, 0.1 * i,
                 (i < 40 ? 5 * i : 200 - 3 * (i - 40)), 0.2 * i, (i < 40 ? 0.25 * i : 10 - 0.15 * (i - 40)) }'
  } | iconv -f UTF-8 -t CP949 > "$C/text_export/$1"
}
text tension 인장시험 kgf/mm²
text bending-3 '굴곡시험(3점)' kgf/mm²
text peel 박리시험 kgf/mm
printf 'Tension\r\nNo,Time,Disp,Load\r\n,sec,mm,N\r\n1,0,0,0\r\n2,1,0.5,10\r\n3,2,1,15\r\n' > "$C/text_export/english"
printf '인장시험\r\n순번,시간,변위,하중\r\n' | iconv -f UTF-8 -t CP949 > "$C/text_export/no-points"

# --- Lot lists.
printf 'Noname_001.dat\r\nNoname_002.dat\r\nNoname_003.dat\r\n' > "$C/lot_list/three"
printf 'C:\\Data\\Tension\\A_01.dat\r\n/home/lab/Data/A_02.dat\n\r\n  A_03.dat  \rlast' > "$C/lot_list/mixed"
printf '시편_001.dat\r\n' | iconv -f UTF-8 -t CP949 > "$C/lot_list/korean"

# --- Reply frames as the indicator sends them: first byte 0 polled, 1 streamed.
printf '\x00\x02L0 +0012342\x03\x02S0 +0001233\x03' > "$C/frame_assembler/polled"
printf '\x00L0 +0012342\x04S0 -0001233\x04' > "$C/frame_assembler/polled-eot"
printf '\x09\x02L0 +00\x02L0 +0012342\x03\x06S\x03\xff\x02S0 +0001233\x03' > "$C/frame_assembler/polled-faults"
printf '\x01\x02D +0012342 +0001233 +000120\x03\x02D +0012352 +0001243 +000120\x03' > "$C/frame_assembler/streamed"

# --- Reply frames as the frame assembly hands them over (no STX, no end byte).
printf 'L0 +0012342' > "$C/reply_polled/load"
printf 'S0 -0001233' > "$C/reply_polled/displacement"
printf 'S1 +9999990' > "$C/reply_polled/extension-full-scale"
printf 'L0  12 4 5x' > "$C/reply_polled/blanks"
printf 'D +0012342 +0001233 +0001203' > "$C/reply_streamed/frame"
printf 'D -9999990 -0000013 +0000000' > "$C/reply_streamed/negative"

# --- Port maps.
printf '# the indicator\nCOM1=/dev/ttyUSB3\nCOM2=/dev/serial/by-id/usb-FTDI-if00-port0   # stays put\r\nCOM16=/dev/ttyACM3\n' \
  > "$C/port_map/example"
