#!/bin/bash
# The real program under Xvfb during a run of many seconds: SIGTERM, and
# "&Quitter" chosen from the menu with the keyboard, end the process at
# once, where it used to compute on to the end of the run. SIGTERM asks
# nothing; "&Quitter" first asks whether to save the points placed, and the
# run goes on until the answer ("Non") lets the program end.
#
#   long_run.sh PROGRAM WORKDIR
#
# Exits 77 (skipped) when Xvfb or xdotool are missing.

set -u
program=$1
workdir=$2
source "$(dirname "$0")/xvfb_session.sh"

require_tools Xvfb xdotool

rm -rf "$workdir"
mkdir -p "$workdir"

xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    stop_xvfb
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

start_xvfb 1280x1024 "$workdir/xvfb.log" || fail "Xvfb did not start"

# Processor time of the program so far, in clock ticks.
cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$app_pid/stat"
}

# Starts the program and a run that lasts many seconds: 160 points (a
# lattice in the XY view, 10 pixels apart so that no two clicks make a
# double click), the largest side, no emission limit: 4.3e10 point·pixels,
# seconds even on several fast cores.
start_long_run() {
    QT_QPA_PLATFORM=xcb "$program" >>"$workdir/program.log" 2>&1 &
    app_pid=$!
    main=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tessalune 2001" | head -n 1)
    [ -n "$main" ] || fail "the main window did not appear"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    menu=$((HEIGHT - 434))
    local clicks=()
    for i in $(seq 0 15); do
        for j in $(seq 0 9); do
            clicks+=(mousemove --window "$main" $((24 + 25 + 10 * i)) $((menu + 23 + 50 + 10 * j))
                click 3 sleep 0.01)
        done
    done
    xdotool "${clicks[@]}"
    sleep 0.5
    # "Taille holo (pix) :" in the scales group of the settings panel.
    xdotool mousemove --window "$main" $((192 + 91 + 16)) $((menu + 245 + 7 + 121 + 10)) click 1
    sleep 0.2
    xdotool key --window "$main" ctrl+a
    xdotool type --window "$main" --delay 50 16384
    xdotool key --window "$main" Tab
    sleep 0.2
    # "Limiter émission" unchecked.
    xdotool mousemove --window "$main" $((351 + 8)) $((menu + 245 + 5 + 8)) click 1
    sleep 0.2
    # "Calculer".
    xdotool mousemove --window "$main" $((482 + 67)) $((menu + 245 + 120 + 19)) click 1
    sleep 1.5
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before the test asked it to"
    # Still computing: at least half a core busy.
    local before after
    before=$(cpu_ticks)
    sleep 0.5
    after=$(cpu_ticks)
    [ $((after - before)) -ge $(($(getconf CLK_TCK) / 4)) ] || fail "no run in progress"
}

# Seconds (with decimals) until the program has ended, at most 30.
time_to_end() {
    local start end
    start=$(date +%s%N)
    for _ in $(seq 3000); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.01
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program still runs 30 s after being asked to end"
    wait "$app_pid"
    end=$(date +%s%N)
    app_pid=
    echo "$(((end - start) / 1000000))"
}

# A run the process would take many seconds more to finish: generous bounds
# against the 1 s asked for, since other tests may load the machine.
limit_ms=5000

start_long_run
kill -TERM "$app_pid"
ms=$(time_to_end)
echo "SIGTERM during a run: the program ended after $ms ms"
[ "$ms" -lt "$limit_ms" ] || fail "SIGTERM took $ms ms"

start_long_run
# The keyboard to the main window (its status bar, where a click changes
# nothing), then "&Fichier", "&Quitter".
# A key lost while the machine is loaded is tried again: a click on the
# status bar closes a menu left open without choosing anything.
question=
for _ in 1 2 3; do
    xdotool mousemove --window "$main" 60 $((menu + 425)) click 1
    sleep 0.5
    xdotool key --window "$main" alt+f
    sleep 1
    xdotool key --window "$main" q
    question=$(timeout 10 xdotool search --sync --onlyvisible --name "^Frangeur$" | head -n 1)
    [ -n "$question" ] && break
done
[ -n "$question" ] || fail "Quitter did not ask whether to save the work"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended before the question was answered"
xdotool windowactivate --sync "$question" 2>/dev/null
xdotool key --window "$question" n
ms=$(time_to_end)
echo "Quitter during a run, answered Non: the program ended after $ms ms"
[ "$ms" -lt "$limit_ms" ] || fail "Quitter took $ms ms"

echo "PASS"
exit 0
