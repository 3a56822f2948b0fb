#!/usr/bin/env bash
# Installs the Debian packages Bobbin builds and tests with, only those missing.
set -euo pipefail

packages=(
  cmake g++ pkg-config
  clang libclang-rt-dev  # the second holds clang's sanitizer runtimes, only recommended by clang
  libsdl2-dev
  libgl-dev libepoxy-dev
  libbullet-dev libglm-dev nlohmann-json3-dev
  libstb-dev fonts-dejavu-core libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  strace  # the tests that count the game's reads and kill it mid-save
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
