#!/usr/bin/env bash
# Builds the fuzz targets with every library instrumented and runs each for SECONDS (default
# 60), one target per core. Exits non-zero when any target finds a crash, a leak or a hang.
#   scripts/fuzz.sh [SECONDS]        e.g. scripts/fuzz.sh 600 for the long run
# Seeds come from the shipped assets and from files the game itself writes; the corpora grow
# in build-fuzz/corpus and findings land in build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${OFFROAD_FUZZ_BUILD:-build-fuzz}
targets=(scene_file_fuzz template_fuzz index_fuzz runner_script_fuzz settings_fuzz store_file_fuzz)

# Only the targets and what they link are built: the tests and benchmarks stay out of this
# build, which keeps it small on disk beside the others.
scripts/setup.sh fuzz
cmake -S . -B "$build" -G Ninja -DOFFROAD_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOFFROAD_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" >/dev/null
cmake --build "$build" --target fuzz_targets --parallel "${OFFROAD_JOBS:-$(nproc)}"

corpus=$build/corpus findings=$build/findings
mkdir -p "$findings"
for target in "${targets[@]}"; do mkdir -p "$corpus/$target"; done
cp assets/scenes/*.json "$corpus/scene_file_fuzz/"
rm -f "$corpus/scene_file_fuzz/index.json"
cp assets/prefabs/*.json "$corpus/template_fuzz/"
cp assets/scenes/index.json "$corpus/index_fuzz/"
find tests -name '*.txt' -path '*journey*' -exec cp {} "$corpus/runner_script_fuzz/" \;
printf 'at 0.5 click /Canvas/Play\nat 1 axis Vertical 1\nat 2 key Space down\nat 3 pointer 640 360 down\nat 4 wait scene Level1\n' \
  >"$corpus/runner_script_fuzz/sample.txt"
OFFROAD_FUZZ_WRITE_SEED=$corpus/settings_fuzz "$build/fuzz/settings_fuzz"
OFFROAD_FUZZ_WRITE_SEED=$corpus/store_file_fuzz "$build/fuzz/store_file_fuzz"

# One target per core; each gets its full time whatever the core count.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
export build corpus findings seconds
run() {
  local target=$1 status=0
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$corpus/$target" >"$build/$target.log" 2>&1 || status=$?
  echo "$status" >"$build/$target.status"
}
export -f run
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run {}'

failed=0
for target in "${targets[@]}"; do
  status=FAILED
  [ "$(cat "$build/$target.status")" = 0 ] && status=ok
  [ "$status" = ok ] || failed=1
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || echo '?')
  cov=$(grep -o 'cov: [0-9]*' "$build/$target.log" | tail -1 | grep -o '[0-9]*' || echo '?')
  echo "fuzz: $target $status, $runs runs, coverage $cov (log $build/$target.log)"
  [ "$status" = ok ] || tail -30 "$build/$target.log"
done
exit "$failed"
