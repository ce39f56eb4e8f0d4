#!/usr/bin/env bash
# Installs what is missing, then configures and builds. Warnings are errors in every kind.
#   scripts/build.sh [release|debug|sanitize|fuzz]   (default: release)
# release  build/           the game, the tests and the benchmarks (CI leaves out debug info)
# debug    build-debug/
# sanitize build-sanitize/  AddressSanitizer and UndefinedBehaviorSanitizer, no window tests
# fuzz     build-fuzz/      clang, libFuzzer targets with every library instrumented
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
case "$kind" in
  release)  dir=build;          opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
            # Nobody debugs a CI build, and its debug info is most of its size on disk.
            [ "${CI:-}" = "true" ] && opts+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
                                            "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG") ;;
  debug)    dir=build-debug;    opts=(-DCMAKE_BUILD_TYPE=Debug) ;;
  # -O1 keeps the sanitized suite quick; line tables are enough for readable reports.
  sanitize) dir=build-sanitize; opts=(-DCMAKE_BUILD_TYPE=Debug -DOFFROAD_SANITIZE=ON
                                      -DOFFROAD_WINDOW_TESTS=OFF -DOFFROAD_BENCH=OFF
                                      "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1") ;;
  fuzz)     dir=build-fuzz;     opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOFFROAD_FUZZ=ON
                                      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
                                      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only"
                                      "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only") ;;
  *) echo "usage: scripts/build.sh [release|debug|sanitize|fuzz]" >&2; exit 2 ;;
esac
scripts/setup.sh "$kind"
cmake -S . -B "$dir" -G Ninja -DOFFROAD_WERROR=ON "${opts[@]}" >/dev/null
cmake --build "$dir" --parallel "${OFFROAD_JOBS:-$(nproc)}"
