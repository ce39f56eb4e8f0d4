#!/usr/bin/env bash
# Builds and runs the whole test suite.   scripts/test.sh [release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
scripts/build.sh "$kind"
if [ "$kind" = sanitize ]; then
  cd build-sanitize
  ctest --output-on-failure --parallel "$(nproc)" --timeout 900 -LE desktop
  # SDL's D-Bus client and Mesa's shader compiler keep blocks until exit: leak checks only
  # judge our code, so the window tests run with AddressSanitizer but without them.
  ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure --parallel "$(nproc)" --timeout 900 -L desktop
  exit
fi
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
