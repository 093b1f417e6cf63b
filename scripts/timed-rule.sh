#!/usr/bin/env bash
# Runs one compile or link command of the build and appends its times to the
# log named by the first argument: the target (from the object's or the
# output's path), wall-clock seconds and processor seconds (user + system of
# the command and its children). Set as RULE_LAUNCH_COMPILE/RULE_LAUNCH_LINK
# when QIREL_BUILD_TIMES names a log (scripts/setup.sh does in CI);
# scripts/build-times.sh sums the log per target.
log="$1"
shift
# The command keeps its own output; `time` reports into T.
exec 3>&1 4>&2
TIMEFORMAT='%R %U %S'
T="$( { time "$@" 1>&3 2>&4 3>&- 4>&-; } 2>&1 )"
rc=$?
out=""
prev=""
for a in "$@"; do
  [[ "$prev" == "-o" || ( -z "$out" && "$a" == *.a ) ]] && out="$a"
  prev="$a"
done
if [[ "$out" =~ CMakeFiles/([^/]+)\.dir/ ]]; then
  what="${BASH_REMATCH[1]} compile"
elif [[ -n "$out" ]]; then
  what="$(basename "$out") link"
else
  what="other"
fi
read -r wall user sys <<< "${T##*$'\n'}"
printf '%s\t%s\t%s\n' "$what" "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')" >> "$log"
exit $rc
