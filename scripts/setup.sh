#!/usr/bin/env bash
# Installs the Debian packages the game needs, when any is missing.
#   scripts/setup.sh [fuzz]   (fuzz: also the compiler the fuzz targets need)
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  libbullet-dev libsqlite3-dev nlohmann-json3-dev
  libsdl2-dev libgl-dev libglew-dev libimgui-dev libopenal-dev libtinygltf-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core
)
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
