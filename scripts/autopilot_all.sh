#!/usr/bin/env bash
# Drives every level with every roster vehicle headless (10 × 8 runs, in parallel) and prints a
# table of the seconds from the objective's OK to the complete dialog; "fail" or "-" (timed out)
# where a run did not finish; then, per level, how much the fastest vehicle saves on the free jeep.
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
echo
# Does the vehicle matter? Per level, the fastest and the slowest finisher against the free jeep
# (V1): "saved" is the share of the jeep's time the fastest one saves.
printf '%-8s%14s%8s%8s%14s\n' level fastest V1 saved slowest
for l in $(seq 1 10); do
    for v in $(seq 1 8); do echo "$v $(cat "$work/L$l-V$v.res")"; done |
        awk -v level="Level$l" '$2 ~ /^[0-9.]+$/ {t[$1] = $2; if (!best || $2 < t[best]) best = $1; if (!worst || $2 > t[worst]) worst = $1}
            END {if (!best || !(1 in t)) {printf "%-8s%14s\n", level, "-"; exit}
                 printf "%-8s%8s %5.1f%8.1f%7.1f%%%8s %5.1f\n", level, "V" best, t[best], t[1],
                        100 * (t[1] - t[best]) / t[1], "V" worst, t[worst]}'
done
[[ $bad -eq 0 ]]
