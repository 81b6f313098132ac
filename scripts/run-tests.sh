#!/usr/bin/env bash
# Runs the test suite of each build folder given (native builds and the browser build alike), inside
# one virtual X server so that the window tests have a display. Audio goes to OpenAL's null device.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 BUILD_DIR [BUILD_DIR ...]" >&2
  exit 2
fi

export ALSOFT_DRIVERS=null
# Any sanitizer report fails the test that produced it.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0}"

run_suites() {
  local status=0
  for dir in "$@"; do
    echo "=== Tests in $dir ==="
    if ! ctest --test-dir "$dir" --output-on-failure --timeout 300 -j 2 -L headless; then
      status=1
    fi
    # LeakSanitizer's stop-the-world tracer now and then crashes at exit while the software
    # renderer's threads are alive ("Tracer caught signal 11"). Window tests keep every other
    # sanitizer check; leaks are checked by the headless suite, which runs the same engine code.
    if ! ASAN_OPTIONS="abort_on_error=1:detect_leaks=0" \
        ctest --test-dir "$dir" --output-on-failure --timeout 300 -L window; then
      status=1
    fi
    # The browser build's tests drive a headless Chromium each, one at a time.
    if ! ctest --test-dir "$dir" --output-on-failure --timeout 600 -L web; then
      status=1
    fi
  done
  return $status
}

# Inside the X server (or when told to do without one) run the suites; otherwise start one and
# come back in through it.
if [ -n "${ZK_NO_XVFB:-}" ] || [ -n "${ZK_IN_XVFB:-}" ]; then
  run_suites "$@"
else
  # Without -noreset the server restarts whenever its last client leaves, and a window test that
  # connects during the restart finds no display.
  ZK_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" bash "$0" "$@"
fi
