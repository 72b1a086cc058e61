#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, when it is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev
          libbenchmark-dev libcli11-dev nlohmann-json3-dev liblo-dev liblo-tools
          qt6-base-dev libgl-dev fonts-dejavu-core xvfb xauth dbus at-spi2-core python3-pyatspi
          dpkg-dev file lintian appstream desktop-file-utils shared-mime-info xdg-utils man-db
          groff-base bash-completion x11-utils)
packages+=(ser2net iproute2)  # a real RFC 2217 / TCP gateway for the network-line checks
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
