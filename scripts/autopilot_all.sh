#!/usr/bin/env bash
# Drives every level with every roster vehicle headless (10 × 8 runs, in parallel) and prints a
# table of the seconds from the objective's OK to the complete dialog; "fail" or "-" (timed out)
# where a run did not finish.
#   [JOBS=6] scripts/autopilot_all.sh [BUILD_DIR] [SECONDS]   (JOBS: runs at once)
set -euo pipefail
build=${1:-build}
seconds=${2:-400}
sim="$build/src/app/offroad-sim"
[[ -x $sim ]] || { echo "autopilot_all: no runner at $sim (build first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {  # level vehicle
    local out="$work/L$1-V$2"
    "$sim" --scene "Level$1" --autopilot --seconds "$seconds" --data-dir "$out.d" \
        --set "SelectedBus=$2" --set "CurrentLevel=$1" --set totalLevels=10 >"$out.log" 2>&1 || true
    awk '/dialog hidden \/Canvas\/Objective Dialog/ && !t0 {t0 = $1}
         /dialog shown \/Canvas\/Fail Dialog/ {print "fail"; exit}
         /dialog shown \/Canvas\/Complete Dialog/ {printf "%.1f\n", $1 - t0; exit}
         END {}' "$out.log" >"$out.res"
    [[ -s $out.res ]] || echo "-" >"$out.res"
}
export -f run_one
export sim seconds work

for l in $(seq 1 10); do for v in $(seq 1 8); do echo "$l $v"; done; done |
    xargs -P "${JOBS:-6}" -n 2 bash -c 'run_one "$0" "$1"'

printf '%-8s' level
for v in $(seq 1 8); do printf '%8s' "V$v"; done
echo
bad=0
for l in $(seq 1 10); do
    printf '%-8s' "Level$l"
    for v in $(seq 1 8); do
        r=$(cat "$work/L$l-V$v.res")
        [[ $r == fail || $r == - ]] && bad=$((bad + 1))
        printf '%8s' "$r"
    done
    echo
done
echo "runs not finished: $bad of 80"
[[ $bad -eq 0 ]]
