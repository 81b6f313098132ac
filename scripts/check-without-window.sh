#!/usr/bin/env bash
# Builds the engine, the game, the examples' engine and the tests with neither the window nor SFML's
# audio (-DZK_WINDOW=OFF -DZK_AUDIO=OFF), runs the headless and terminal tests there, and fails when
# a compile or link line of that build, or a shared library its programs load, names SFML, OpenGL
# or X11. No display is started: none may be needed.
set -euo pipefail
build="${1:-build-no-window}"
shift || true

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_WINDOW=OFF -DZK_AUDIO=OFF -DZK_BUILD_BENCH=OFF "$@"
cmake --build "$build" -j "${JOBS:-$(nproc)}"

status=0
# What may not appear: SFML, OpenGL (libGL, GLX, GLVND's OpenGL), X11 (libX11 and its xcb bridge).
pattern='sfml|libGL|GLX|OpenGL|libX11|X11/|-lX11'
# The build folder's own name may hold anything: it is left out of what is looked at.
here="$(cd "$build" && pwd)"
if sed "s|$here||g" "$build/compile_commands.json" | grep -Eio "[^ \"]*($pattern)[^ \"]*" | sort -u | grep .; then
  echo "compile lines of $build name SFML, OpenGL or X11" >&2
  status=1
fi
if find "$build" -name link.txt -print0 | xargs -0 sed "s|$here||g" | grep -Ei "$pattern"; then
  echo "link lines of $build name SFML, OpenGL or X11" >&2
  status=1
fi
# libtcod, the grid tests' reference, brings SDL and X11 of its own: its tests are a program apart.
while IFS= read -r program; do
  if ldd "$program" | grep -Ei 'sfml|libGL|libX11'; then
    echo "$program loads SFML, OpenGL or X11" >&2
    status=1
  fi
done < <(find "$build" -maxdepth 2 -type f -executable ! -name zk_tcod_tests ! -name '*.sh' ! -name ccache-launch \
           ! -path '*/CMakeFiles/*')

export ALSOFT_DRIVERS=null
if ! ctest --test-dir "$build" --output-on-failure --timeout 300 -j 2 -L headless; then
  status=1
fi
exit $status
