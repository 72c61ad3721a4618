#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the Wine run need.
# Does nothing when all of them are present. Must run as root (or with sudo available).
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  mingw-w64 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 xvfb xauth xdotool imagemagick zip
  tigervnc-standalone-server x11-xserver-utils
  python3 libx11-6 libxres1 gnuplot-nox gdb
  libtomlplusplus-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libstb-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core
  clang libclang-rt-14-dev clang-format clang-tidy ccache
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
