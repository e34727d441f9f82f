#!/bin/bash
# A real right-click and drag in the front view of the program under Xvfb:
# the point is added where the button went down, follows the pointer, and the
# screen shows it black with its yellow ring in both views.
#
#   scene_binding.sh PROGRAM WORKDIR
#
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick or python3 are missing.

set -u
program=$1
workdir=$2
here=$(cd "$(dirname "$0")" && pwd)
checker="$here/check_editing_shot.py"
source "$here/xvfb_session.sh"

require_tools Xvfb xdotool import convert-im6.q16 python3

mkdir -p "$workdir"
rm -f "$workdir"/*.png "$workdir"/*.ppm

xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    stop_xvfb
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# Tries up to N times, a tenth of a second apart, until the command succeeds.
retry() {
    local tries=$1
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

start_xvfb 1024x768 "$workdir/xvfb.log" || fail "Xvfb did not start"

(cd "$(dirname "$program")" && QT_QPA_PLATFORM=xcb exec "$program") >"$workdir/program.log" 2>&1 &
app_pid=$!

find_window() { window=$(xdotool search --onlyvisible --name "Tessalune" 2>/dev/null | head -n 1); [ -n "$window" ]; }
retry 200 find_window || fail "the main window did not appear"

shoot() {
    import -window root "$workdir/$1.png" && convert-im6.q16 "$workdir/$1.png" "$workdir/$1.ppm"
}
locate_views() {
    shoot before && origin=$(python3 "$checker" locate "$workdir/before.ppm")
}
retry 50 locate_views || fail "the two blank views are not on the screen"
read -r ox oy <<<"$origin"
echo "front view at $ox,$oy"

# Without a window manager the window is activated by a click: a free spot of
# the scene panel, between the delete button and the selection group.
xdotool mousemove --sync $((ox - 24 + 300)) $((oy - 23 + 92)) click 1
# The activation releases the focus; give the window time to take it, so
# that the press below finds the window ready (it acts where the pointer
# last moved).
sleep 0.3

# Right button down at (150, 60), dragged in steps to (160, 70), released.
xdotool mousemove --sync $((ox + 150)) $((oy + 60))
sleep 0.1
xdotool mousedown 3
for step in 2 4 6 8 10; do
    sleep 0.05
    xdotool mousemove --sync $((ox + 150 + step)) $((oy + 60 + step))
done
sleep 0.1
xdotool mouseup 3
# Away from the views, so that the pointer hides nothing.
xdotool mousemove --sync $((ox + 300)) $((oy + 300))

check_shot() {
    shoot after && python3 "$checker" check "$workdir/after.ppm" "$ox" "$oy" 160 70 100 150 60 2>"$workdir/check.log"
}
if ! retry 50 check_shot; then
    cat "$workdir/check.log"
    fail "the screen does not show the dragged point with its ring"
fi

# Keep the window's part of the screen for a look.
eval "$(xdotool getwindowgeometry --shell "$window")"
convert-im6.q16 "$workdir/after.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$workdir/editing.png"
echo "PASS: point at (160, 70) with its ring in both views; screenshot $workdir/editing.png"
