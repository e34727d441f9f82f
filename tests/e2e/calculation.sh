#!/bin/bash
# The real program under Xvfb: a point added with a right click in the front
# view, "Calculer" clicked, and the hologram window's screenshot compared
# pixel for pixel with frangeur-calc's bitmap of the same point.
#
# Usage: calculation.sh FRANGEUR FRANGEUR_CALC WORK_DIR
# Exit 77 (skipped) when the X tools are missing.

set -u
source "$(dirname "$0")/xvfb_session.sh"
frangeur=$1
renderer=$2
work=$3

require_tools Xvfb xdotool import convert-im6.q16 compare-im6.q16

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

xvfb_pid=
program_pid=
finish() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    stop_xvfb
}
trap finish EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

start_xvfb 1280x1024 xvfb.log || fail "Xvfb did not start"

QT_QPA_PLATFORM=xcb "$frangeur" >program.log 2>&1 &
program_pid=$!

main=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tessalune 2001" | head -n 1)
[ -n "$main" ] || fail "the main window did not appear"
eval "$(xdotool getwindowgeometry --shell "$main")"
# No window manager: the X window is the client area, the menu bar on top of
# the 632 x 434 area of the controls.
menu=$((HEIGHT - 434))
[ "$WIDTH" -eq 632 ] && [ "$menu" -gt 0 ] || fail "unexpected main window ${WIDTH}x${HEIGHT}"

# The front view ImageXY lies at (24, 23) in the client area; grid = pixel.
gridX=70
gridY=120
xdotool mousemove --window "$main" $((24 + gridX)) $((menu + 23 + gridY))
sleep 0.2
xdotool click 3
sleep 0.5

# The point is there: its pixel is black in the front view.
import -window "$main" main.png
pixel=$(convert-im6.q16 main.png -crop "1x1+$((24 + gridX))+$((menu + 23 + gridY))" -depth 8 txt:- |
    tail -n 1)
case "$pixel" in
*"#000000"*) ;;
*) fail "the right click in the front view added no point ($pixel)" ;;
esac

# "Calculer": the button at (482, 120) of the settings panel, itself at (0, 245).
xdotool mousemove --window "$main" $((482 + 67)) $((menu + 245 + 120 + 19))
sleep 0.2
xdotool click 1

holo=$(timeout 120 xdotool search --sync --onlyvisible --name "^Hologramme$" | head -n 1)
[ -n "$holo" ] || fail "the hologram window did not appear"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$holo")"
[ "$WIDTH" -eq 300 ] && [ "$HEIGHT" -eq 300 ] || fail "hologram window ${WIDTH}x${HEIGHT}"
import -window "$holo" hologramme.png

# The same point through the renderer, with the program's start-up values:
# the depth is the reference depth of the views, grid Z 100.
printf "\\x$(printf %02x $gridX)\\x$(printf %02x $gridY)\\x64" >point.loh
"$renderer" --silencieux -o renderer.bmp point.loh || fail "frangeur-calc failed"

size=$(convert-im6.q16 hologramme.png -format "%wx%h" info:)
[ "$size" = "300x300" ] || fail "screenshot of $size"
differing=$(compare-im6.q16 -metric AE hologramme.png renderer.bmp null: 2>&1)
[ "$differing" = "0" ] || fail "$differing pixels differ from frangeur-calc's bitmap"
echo "PASS: the hologram window shows frangeur-calc's bitmap pixel for pixel"
exit 0
