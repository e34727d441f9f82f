#!/bin/bash
# The real program under Xvfb: three points placed with the mouse, "Calculer",
# then "Actions > Reconstruction ...", first on the ideal image, then, with
# Alt+F, on the sheet as the printer makes it (computed in black and white
# first, since the image is in 256 levels). Both pictures must show, differ,
# and carry their figures. The two screenshots, side by side, are left in
# WORKDIR as reconstruction.png (the README shows it).
#
#   printed_sheet.sh PROGRAM WORKDIR
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are missing.

set -u
program=$1
workdir=$2
source "$(dirname "$0")/xvfb_session.sh"

require_tools Xvfb xdotool import convert-im6.q16 compare-im6.q16

rm -rf "$workdir"
mkdir -p "$workdir"

trap end_session EXIT

start_xvfb 1400x900 "$workdir/xvfb.log" || fail "Xvfb did not start"

start_program "$program" "$workdir"

# Three points (the right button in the front view), then "Calculer".
for at in "90 80" "150 120" "100 170"; do
    set -- $at
    xdotool mousemove --window "$main" "$1" $((menu + $2)) click 3
    sleep 0.2
done
xdotool mousemove --window "$main" 549 $((menu + 385)) click 1
holo=$(timeout 30 xdotool search --sync --onlyvisible --name "^Hologramme" | head -n 1)
[ -n "$holo" ] || fail "the hologram window did not appear"
sleep 1

# "Ac&tions", "&Reconstruction ...".
xdotool mousemove --window "$main" 60 $((menu + 425)) click 1
xdotool key --window "$main" alt+t
sleep 0.5
xdotool key r
recon=$(timeout 30 xdotool search --sync --onlyvisible --name "^Reconstruction\$" | head -n 1)
[ -n "$recon" ] || fail "the reconstruction window did not appear"
xdotool windowmove "$recon" 0 0
xdotool windowraise "$recon"
sleep 3
shot "$recon" "$workdir/ideale.png"

# "&Feuille imprimée" (Alt+F in the reconstruction window).
xdotool mousemove --window "$recon" 20 20 click 1
xdotool key --window "$recon" alt+f
sleep 6
xdotool windowraise "$recon"
sleep 0.5
shot "$recon" "$workdir/feuille.png"

difference=$(compare-im6.q16 -metric AE "$workdir/ideale.png" "$workdir/feuille.png" null: 2>&1)
[ "${difference%% *}" -gt 1000 ] 2>/dev/null ||
    fail "the printed sheet looks like the ideal image ($difference pixels differ)"
grep -q "QXcbConnection\|Segmentation" "$workdir/program.log" && fail "$(cat "$workdir/program.log")"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
convert-im6.q16 "$workdir/ideale.png" "$workdir/feuille.png" +append "$workdir/reconstruction.png" ||
    fail "the pictures could not be put side by side"
echo "ideal and printed sheets shown: $workdir/reconstruction.png ($difference pixels differ)"
