#!/usr/bin/env bash
# Installs the Debian packages Zelkor needs: "play" what building and playing the game needs (make run),
# "web" what the browser build needs (make web),
# "all" (the default) that and what the tests and benchmarks need (make test). Does nothing when they
# are all present already.
set -euo pipefail

# What building and playing the game needs.
play_packages=(
  cmake g++ make pkg-config ccache
  libsfml-dev libx11-dev zlib1g-dev
  fonts-dejavu-core
)
# What the browser build needs (make web): Emscripten (with its own clang, binaryen and node) and stb's
# header-only image and gzip code.
web_packages=(
  cmake make python3 ccache
  emscripten libstb-dev
  fonts-dejavu-core
)
# What the tests, benchmarks and fuzz targets need besides: test frameworks, the peers measured
# against (libtcod, ncurses), a virtual X server and the tools that drive windows and terminals.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang
  xvfb xauth xdotool x11-apps imagemagick
  tmux
  python3-pil
  libtcod-dev libncurses-dev
  emscripten libstb-dev chromium
)

case "${1:-all}" in
  play) packages=("${play_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  all) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [play|web|all]" >&2; exit 2 ;;
esac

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
