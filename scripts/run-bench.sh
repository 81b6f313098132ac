#!/usr/bin/env bash
# Runs every benchmark program of a build folder, inside a virtual X server for those that open a window.
set -euo pipefail
build="${1:-build}"
export ALSOFT_DRIVERS=null
shopt -s nullglob
benches=("$build"/bench/bench_*)
if [ ${#benches[@]} -eq 0 ]; then
  echo "no benchmarks built in $build/bench"
  exit 0
fi
for b in "${benches[@]}"; do
  [ -x "$b" ] || continue
  echo "=== $(basename "$b") ==="
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" "$b" --benchmark_counters_tabular=true
done
