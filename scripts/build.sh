#!/usr/bin/env bash
# Installs what is missing, then configures and builds.
#   scripts/build.sh [release|debug|sanitize]   (default: release)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
case "$kind" in
  release)  dir=build;          opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  debug)    dir=build-debug;    opts=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) dir=build-sanitize; opts=(-DCMAKE_BUILD_TYPE=Debug -DOFFROAD_SANITIZE=ON) ;;
  *) echo "usage: scripts/build.sh [release|debug|sanitize]" >&2; exit 2 ;;
esac
scripts/setup.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B "$dir" -G Ninja -DOFFROAD_WERROR="$werror" "${opts[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
