#!/usr/bin/env bash
# Builds and runs the tests.   scripts/test.sh [release|sanitize|fuzz|ci]   (default: release)
# release   the whole suite on the release build
# sanitize  the suite under AddressSanitizer and UndefinedBehaviorSanitizer, without the window tests
# fuzz      each fuzz target for 60 s
# ci        release, then sanitize, then fuzz; with OFFROAD_PRUNE=1 each stage's build is
#           removed once the stage passed, so the three builds never sit on disk together
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
jobs=${OFFROAD_JOBS:-$(nproc)}
output=$(mktemp)
trap 'rm -f "$output"' EXIT

release() {
  scripts/build.sh release
  (cd build && ctest --output-on-failure --parallel "$jobs" --timeout 900) | tee -a "$output"
}

sanitize() {
  scripts/build.sh sanitize
  (cd build-sanitize && ctest --output-on-failure --parallel "$jobs" --timeout 900 -LE desktop) | tee -a "$output"
}

fuzz() {
  scripts/fuzz.sh 60 | tee -a "$output"  # builds only the fuzz targets and what they link
}

# One closing line for the whole run: each suite's tests and each fuzz target that ran clean.
total() {
  local tests targets
  tests=$(awk '/tests passed, 0 tests failed out of/ {n += $NF} END {print n + 0}' "$output")
  targets=$(grep -c '^fuzz: .* ok,' "$output" || true)
  echo "ci: $((tests + targets)) passed, 0 failed"
}

prune() {
  [ "${OFFROAD_PRUNE:-}" = 1 ] && rm -rf "$1"
  return 0
}

case "$kind" in
  release|sanitize|fuzz) "$kind" ;;
  ci)
    release;  prune build
    sanitize; prune build-sanitize
    fuzz;     prune build-fuzz
    echo "ci: release suite, sanitized suite and fuzz targets passed"
    total ;;
  *) echo "usage: scripts/test.sh [release|sanitize|fuzz|ci]" >&2; exit 2 ;;
esac
