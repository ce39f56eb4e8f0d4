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

release() {
  scripts/build.sh release
  (cd build && ctest --output-on-failure --parallel "$jobs" --timeout 900)
}

sanitize() {
  scripts/build.sh sanitize
  (cd build-sanitize && ctest --output-on-failure --parallel "$jobs" --timeout 900 -LE desktop)
}

fuzz() {
  scripts/fuzz.sh 60  # builds only the fuzz targets and what they link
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
    echo "ci: release suite, sanitized suite and fuzz targets passed" ;;
  *) echo "usage: scripts/test.sh [release|sanitize|fuzz|ci]" >&2; exit 2 ;;
esac
