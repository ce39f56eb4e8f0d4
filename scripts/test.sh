#!/usr/bin/env bash
# Builds and runs the whole test suite.   scripts/test.sh [release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
scripts/build.sh "$kind"
dir=build
[ "$kind" = sanitize ] && dir=build-sanitize
cd "$dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
