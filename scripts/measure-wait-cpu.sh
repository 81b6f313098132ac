#!/bin/bash
# The processor time a turn-based screen (a text field and a menu) costs while it waits for the
# player, with the loop waiting for input (GameManager::setWaitForInput) and stepping at the frame
# rate, in a terminal (tmux) and, when an X display is there, in a window. Measured from
# /proc/PID/stat over SECONDS seconds of no input. A manual measurement, not a test: its numbers
# depend on the machine and its load.
#
#   scripts/measure-wait-cpu.sh [BUILD_FOLDER] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
program=$(realpath "$build/tests/zk_widget_echo")
ticks=$(getconf CLK_TCK)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# utime + stime in clock ticks: of the main thread (the game loop) and of the whole process (with the
# threads of the libraries: OpenAL's mixer, even on its null device, costs about 1% on its own).
loop_ticks() { awk '{print $14 + $15}' "/proc/$1/task/$1/stat"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {  # name, pid
    sleep 2  # past start-up
    local loop_before loop_after before after
    loop_before=$(loop_ticks "$2")
    before=$(cpu_ticks "$2")
    sleep "$seconds"
    loop_after=$(loop_ticks "$2")
    after=$(cpu_ticks "$2")
    awk -v n="$1" -v l=$((loop_after - loop_before)) -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" \
        'BEGIN { printf "%-16s loop %6.2f%% of one core, whole process %6.2f%% (%d s)\n", n, 100 * l / hz / s,
                 100 * t / hz / s, s }'
}

printf 'display_backend:terminal,\n' >"$folder/terminal.txt"
for mode in wait busy; do
    socket="zk-measure-$$"
    arg=""; [ "$mode" = busy ] && arg=busy
    tmux -L "$socket" new-session -d -s zk -x 80 -y 24 \
        "cd $folder && ALSOFT_DRIVERS=null ZELKOR_CONFIG=terminal.txt $program $arg"
    sleep 1
    pid=$(pgrep -n -f "^$program" || true)
    [ -n "$pid" ] && measure "terminal, $mode" "$pid"
    tmux -L "$socket" kill-server
done

if [ -n "${DISPLAY:-}" ]; then
    printf 'font_file:%s,\n' "$(realpath zk-font.ttf)" >"$folder/window.txt"
    for mode in wait busy; do
        arg=""; [ "$mode" = busy ] && arg=busy
        (cd "$folder" && ALSOFT_DRIVERS=null ZELKOR_CONFIG=window.txt exec "$program" $arg >/dev/null 2>&1) &
        pid=$!
        measure "window, $mode" "$pid"
        kill "$pid"; wait "$pid" 2>/dev/null || true
    done
fi
