#!/usr/bin/env bash
# The browser build's figures: the browser backend against xterm.js on the redraw benchmark's frames
# in a headless Chromium, the site's size (raw and gzipped) and the time to the maze's first frame.
# xterm.js comes from npm into bench/web/node_modules (package-lock.json pins it); not part of CI.
set -euo pipefail
build="${1:-build-web}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if ! command -v npm >/dev/null; then
  bash scripts/install-deps.sh web
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends npm
fi
(cd bench/web && npm ci --no-audit --no-fund --silent)
NODE_PATH=/usr/share/nodejs cmake --build "$build" --target zk_bench_web
mkdir -p "$build/bench-site/xterm"
cp bench/web/node_modules/@xterm/xterm/lib/xterm.js bench/web/node_modules/@xterm/xterm/css/xterm.css \
   bench/web/node_modules/@xterm/addon-canvas/lib/addon-canvas.js \
   bench/web/node_modules/@xterm/addon-webgl/lib/addon-webgl.js "$build/bench-site/xterm/"
ZK_SITE="$root/$build/site" ZK_BENCH_SITE="$root/$build/bench-site" ZK_CHROMIUM="$(command -v chromium)" \
  node --experimental-websocket bench/web/run.mjs
