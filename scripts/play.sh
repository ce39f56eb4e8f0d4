#!/usr/bin/env bash
# Builds what is missing and starts the game: the desktop window when it is built, else the
# headless runner on a demo scene. Arguments after "--" go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${1:-}" = "--" ] && shift
scripts/build.sh release
if [ -x build/src/app/offroad ]; then
  exec build/src/app/offroad "$@"
fi
echo "The desktop game is not built yet: running the headless runner on the main menu."
exec build/src/app/offroad-sim --scene MainMenu --seconds 5 "$@"
