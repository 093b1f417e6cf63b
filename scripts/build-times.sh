#!/usr/bin/env bash
# Sums the log of scripts/timed-rule.sh per target and kind (compile or
# link) and prints the costliest first: processor seconds, wall seconds, and
# the number of commands; then the whole build's sums.
#   scripts/build-times.sh LOG [LINES]   (default: the 25 costliest)
set -euo pipefail
log="$1"
lines="${2:-25}"
[[ -s "$log" ]] || { echo "No build times in $log"; exit 0; }
printf '%10s %10s %5s  %s\n' "processor" "wall" "runs" "target"
awk -F'\t' '{ cpu[$1] += $3; wall[$1] += $2; n[$1]++ }
  END { for (k in cpu) printf "%10.1f %10.1f %5d  %s\n", cpu[k], wall[k], n[k], k }' "$log" \
  | sort -rn | awk -v lines="$lines" 'NR <= lines'
# (awk reads sort's whole output: head would end first and sort, or the
# pipe, would fail on the broken pipe)
awk -F'\t' '{ c += $3; w += $2; if ($1 ~ / link$/) { lc += $3; ln++ } else { cc += $3; cn++ } }
  END { printf "All: %.1f s of processor time (compiling %.1f s in %d units, linking %.1f s in %d programs and libraries), %.1f s of command time\n", c, cc, cn, lc, ln, w }' "$log"
