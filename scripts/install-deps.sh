#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Zelkor need. Does nothing when
# they are all present already.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsfml-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang
  xvfb xauth xdotool x11-apps imagemagick
  fonts-dejavu-core
  tmux
  python3-pil
  libtcod-dev
  ccache zlib1g-dev libncurses-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
