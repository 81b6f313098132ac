#!/usr/bin/env bash
# Installs the Debian packages Zelkor needs: "play" what building and playing the game needs (make run),
# "web" what the browser build needs (make web),
# "all" (the default) that and what the tests and benchmarks need (make test). Does nothing when they
# are all present already. After the word, the build's options as CMake takes them: -DZK_WINDOW=OFF
# and -DZK_AUDIO=OFF leave out SFML, OpenGL and X11 for "play" (the tests build both ways, so "all"
# keeps everything).
set -euo pipefail

mode="${1:-all}"
shift || true
window=ON
audio=ON
for option in "$@"; do
  case "$option" in
    -DZK_WINDOW=*) window="${option#-DZK_WINDOW=}" ;;
    -DZK_AUDIO=*) audio="${option#-DZK_AUDIO=}" ;;
    -DZK_TERMINAL=*) ;;
    *) echo "usage: $0 [play|web|all] [-DZK_WINDOW=ON|OFF] [-DZK_AUDIO=ON|OFF]" >&2; exit 2 ;;
  esac
done
is_on() { case "${1^^}" in OFF|0|NO|FALSE|N) return 1 ;; *) return 0 ;; esac; }

# What building and playing the game needs: the engine itself, then what the window (SFML's
# graphics, OpenGL, X11) and the audio (SFML's audio) add.
play_packages=(
  cmake g++ make pkg-config ccache
  zlib1g-dev
  fonts-dejavu-core
)
if is_on "$window"; then
  play_packages+=(libsfml-dev libx11-dev)
fi
if is_on "$audio" && ! is_on "$window"; then
  play_packages+=(libsfml-dev)
fi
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

case "$mode" in
  play) packages=("${play_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  all) packages=("${play_packages[@]}" libsfml-dev libx11-dev "${test_packages[@]}") ;;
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
