#!/bin/bash
# The real program under Xvfb, whatever the locale (LANG=C here): "Fichier >
# Ouvrir ..." and "Actions > Imprimer" open Qt's dialogs in French, titled
# "Ouvrir" and "Imprimer", not "Open" and "Print". Screenshots of both are
# left in WORKDIR (the README shows them).
#
#   french_dialogs.sh PROGRAM WORKDIR
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import are missing.

set -u
program=$1
workdir=$2
source "$(dirname "$0")/xvfb_session.sh"

require_tools Xvfb xdotool import

rm -rf "$workdir"
mkdir -p "$workdir"

trap end_session EXIT

start_xvfb 1024x768 "$workdir/xvfb.log" || fail "Xvfb did not start"

# The dialog whose caption is exactly $1, once it is there, or nothing.
dialog() {
    timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

start_program "$program" "$workdir"

# "&Fichier", "&Ouvrir ...".
xdotool mousemove --window "$main" 60 $((menu + 425)) click 1
xdotool key --window "$main" alt+f
sleep 0.5
xdotool key o
open=$(dialog "Ouvrir")
[ -n "$open" ] || fail "no dialog titled « Ouvrir »$( [ -n "$(dialog Open)" ] && echo ": it is titled « Open »")"
sleep 0.5
shot "$open" "$workdir/ouvrir.png"
xdotool key --window "$open" Escape
sleep 0.5

# A point (the right button in the front view), then "Ac&tions", "&Imprimer".
xdotool mousemove --window "$main" 120 $((menu + 120)) click 3
sleep 0.3
xdotool mousemove --window "$main" 60 $((menu + 425)) click 1
xdotool key --window "$main" alt+t
sleep 0.5
xdotool key i
print=$(dialog "Imprimer")
[ -n "$print" ] || fail "no dialog titled « Imprimer »$( [ -n "$(dialog Print)" ] && echo ": it is titled « Print »")"
sleep 0.5
shot "$print" "$workdir/imprimer.png"
xdotool key --window "$print" Escape
sleep 0.3
echo "Ouvrir and Imprimer are in French: $workdir/ouvrir.png, $workdir/imprimer.png"
