#!/usr/bin/env bash
# Takes the documentation's pictures of the world with the game's own capture
# (`offroad --seconds S --screenshot FILE`) in a 1280×720 window on a private Xvfb:
# the main menu and the level selection, every level from its start, the garage, each vehicle
# on the garage's stage with its stats, and a vehicle sliding on a mud road with its clods and
# skid marks. Clicks and keys go in by xdotool; ImageMagick makes the pictures small (half size,
# 256 colours; the vehicles cropped; the menus, the garage and the close-up at full size).
#
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]    (defaults: build, docs/screenshots)
set -euo pipefail

build=${1:-build}
out=${2:-docs/screenshots}
game="$build/src/app/offroad"
sim="$build/src/app/offroad-sim"
for tool in Xvfb xdotool convert; do
  command -v "$tool" >/dev/null || { echo "screenshots: needs $tool" >&2; exit 1; }
done
[ -x "$game" ] && [ -x "$sim" ] || { echo "screenshots: build the game first ($game)" >&2; exit 1; }
mkdir -p "$out"

work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")" LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
echo '{"resolution": [1280, 720], "renderScale": 1}' >"$work/settings.json"

# store KEY=VALUE…: the progress the next capture starts from.
store() {
  local args=()
  for kv in "$@"; do args+=(--set "$kv"); done
  "$sim" --scene MainMenu --data-dir "$work/data" --quiet --seconds 0.05 "${args[@]}" >/dev/null
}

# capture SCENE FILE SECONDS [ACTION…]: runs the game and keeps its last frame. Actions run
# in order once the window is up: "ok" (the objective's OK), "click X Y", "hold KEY",
# "wait S".
capture() {
  local scene=$1 file=$2 seconds=$3
  shift 3
  "$game" --scene "$scene" --data-dir "$work/data" --settings "$work/settings.json" --windowed \
          --seconds "$seconds" --screenshot "$file" >"$work/log" 2>&1 &
  local pid=$!
  xdotool search --sync --onlyvisible --name Offroad >/dev/null
  sleep 3
  while [ $# -gt 0 ]; do
    case $1 in
      ok) xdotool mousemove 640 508 click 1; sleep 0.5; shift ;;
      click) xdotool mousemove "$2" "$3" click 1; sleep 0.6; shift 3 ;;
      hold) xdotool keydown "$2"; shift 2 ;;
      wait) sleep "$2"; shift 2 ;;
    esac
  done
  wait $pid || true
  xdotool keyup Up Left Right >/dev/null 2>&1 || true
  [ -s "$file" ] || { echo "screenshots: no picture from $scene" >&2; cat "$work/log" >&2; exit 1; }
}
small() { convert "$1" -resize 50% -dither FloydSteinberg -colors 256 "PNG8:$2"; }

# The menus a player meets first: the main menu with the chosen vehicle on its stage before the
# hills, and the level cards part way through (best times, medals, completed marks, locks).
store AlreadyRated=1 SelectedBus=1 totalLevels=5 BestTimeLevel1Bus1=24500 BestTimeLevel2Bus1=27800 \
      BestTimeLevel3Bus1=52400 BestTimeLevel4Bus1=61200
capture MainMenu "$work/menu.png" 4  # the first backdrop, the vehicle turned side on
convert "$work/menu.png" -dither FloydSteinberg -colors 256 "PNG8:$out/main_menu.png"
capture LevelSelection "$work/levels.png" 5
convert "$work/levels.png" -dither FloydSteinberg -colors 256 "PNG8:$out/level_select.png"

store SelectedBus=1
for n in $(seq 1 10); do
  store CurrentLevel=$n
  capture "Level$n" "$work/level.png" 6 ok
  small "$work/level.png" "$out/start_level$n.png"
done

capture BusSelection "$work/garage.png" 5
convert "$work/garage.png" -dither FloydSteinberg -colors 256 "PNG8:$out/garage.png"  # full size: the stats stay readable
# Each vehicle on the stage beside its stat bars: the garage opens on the first, the right arrow steps on.
for n in $(seq 1 8); do
  steps=()
  for _ in $(seq 2 "$n"); do steps+=(click 1093 620); done
  capture BusSelection "$work/vehicle.png" $((5 + n)) "${steps[@]}"
  convert "$work/vehicle.png" -crop 860x365+155+85 +repage -resize 75% -dither FloydSteinberg -colors 256 "PNG8:$out/garage_vehicle$n.png"
done

# A close look: the 4X4 Jeep on Level 6's mud road, flinging clods and sliding into a turn.
store SelectedBus=1 CurrentLevel=6
capture Level6 "$work/drive.png" 9 ok hold Up wait 3 hold Right
convert "$work/drive.png" -dither FloydSteinberg -colors 256 "PNG8:$out/driving_closeup.png"
echo "screenshots: written to $out"
