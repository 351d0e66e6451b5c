#!/usr/bin/env bash
# Installs what the build needs (only what is missing), then configures and builds.
# Usage: scripts/setup.sh [BUILD_DIR] [extra cmake arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true

packages=(
  cmake ninja-build g++ pkg-config clang-format
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev gstreamer1.0-plugins-good
  qt6-webengine-dev libqt6webenginecore6-bin # the game preview; the second is its web process
  libpugixml-dev libzip-dev zipcmp zipmerge ziptool zlib1g-dev libpng-dev libjpeg-dev libgif-dev
  libopencv-imgproc-dev
  libgtest-dev xvfb xauth openjdk-17-jdk-headless
  aapt android-framework-res libsmali-java libapksig-java zipalign apksigner dexdump
  librsvg2-bin vorbis-tools fonts-dejavu-core chromium nodejs
  desktop-file-utils appstream dpkg-dev lintian
  imagemagick zip unzip # the publishing benchmark's by-hand route
)
# Other scripts (the fuzz build) name the further packages they need.
read -r -a extra <<< "${QUARMEL_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$top" -B "$build" -G Ninja "$@"
cmake --build "$build"
