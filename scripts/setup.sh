#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need. Safe to run again:
# it asks apt only for what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git python3
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libfmt-dev libsqlite3-dev libbullet-dev librecast-dev libglm-dev libicu-dev libboost-dev
    libsdl2-dev libstb-dev fonts-dejavu-core libegl-dev libgl-dev
    xvfb xauth libgl1-mesa-dri libegl1 mesa-utils
    clang libclang-rt-14-dev clang-format-14
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
