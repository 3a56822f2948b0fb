#!/usr/bin/env bash
# Installs the Debian packages Bobbin builds and tests with, only those missing.
# `deps.sh web` installs those of the browser build instead (scripts/web): its compiler,
# the tools that unpack its libraries' Debian sources, and the browser its test drives.
set -euo pipefail

DesktopPackages() {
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
    dpkg-dev  # dpkg-shlibdeps: the package's dependencies, read off the libraries linked
    desktop-file-utils appstream  # the validators of the desktop entry and the AppStream metainfo
  )
}

# The headers the game compiles against come from the desktop's packages (glm, nlohmann-json,
# stb, CLI11); SDL2 and Bullet are built for the browser from Debian's own sources.
WebPackages() {
  packages=(
    cmake pkg-config emscripten dpkg-dev
    libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core libcli11-dev
    python3 nodejs chromium
  )
  # Node.js may come with its own npm (and then Debian's npm package cannot install beside it).
  if ! command -v npm >/dev/null; then packages+=(npm); fi
}

case "${1:-desktop}" in
  desktop) DesktopPackages ;;
  web) WebPackages ;;
  *) echo "usage: deps.sh [desktop|web]" >&2; exit 2 ;;
esac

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
