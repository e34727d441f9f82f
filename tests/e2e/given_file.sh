#!/bin/bash
# The real program under Xvfb started as a file manager starts it on a
# double-click, "frangeur exemple.hol" from the file's folder: the project's
# points show in both views, and no error box comes up. Then
# "frangeur image.png": the box tells that the kind is unknown, and the
# window stays, empty.
#
#   given_file.sh PROGRAM FRANGEUR_CALC WORKDIR
#
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick or python3 are missing.

set -u
program=$1
renderer=$2
workdir=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"

require_tools Xvfb xdotool import convert-im6.q16 python3

rm -rf "$workdir"
mkdir -p "$workdir"
trap end_session EXIT

# Three points (X, Y, Z) of the 201-cell cube, as a point list made into a
# project by the renderer.
points=(40 60 150 120 100 30 170 150 90)
for value in "${points[@]}"; do printf "\\x$(printf %02x "$value")"; done >"$workdir/points.loh"
"$renderer" --silencieux "$workdir/points.loh" --enregistrer-projet "$workdir/exemple.hol" ||
    fail "frangeur-calc made no project"

start_xvfb 1024x768 "$workdir/xvfb.log" || fail "Xvfb did not start"

# The views' black pixels are exactly the points', front (X, Y) and side
# (Z, Y): the views lie at (24, 23) and (412, 23) of the controls' area.
views_show() {
    import -window "$main" "$workdir/$1.png" &&
        convert-im6.q16 "$workdir/$1.png" "$workdir/$1.ppm" &&
        python3 "$here/check_editing_shot.py" points "$workdir/$1.ppm" 24 $((menu + 23)) "${@:2}" \
            2>"$workdir/check.log"
}
# Tries for a few seconds: the file opens once the window is up.
views_show_within() {
    for _ in $(seq 50); do
        views_show "$@" && return 0
        sleep 0.1
    done
    cat "$workdir/check.log"
    return 1
}
error_box() {
    timeout "$1" xdotool search --sync --onlyvisible --name "^Frangeur\$" 2>/dev/null | head -n 1
}

start_program "$program" "$workdir" exemple.hol
views_show_within exemple "${points[@]}" || fail "the project's points are not in the views"
[ -z "$(error_box 1)" ] || fail "an error box came up"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "PASS: 'frangeur exemple.hol' shows the project's three points in both views"

kill "$app_pid" && wait "$app_pid" 2>/dev/null
printf '\x89PNG' >"$workdir/image.png"
start_program "$program" "$workdir" image.png
box=$(error_box 15)
[ -n "$box" ] || fail "no error box for a file of an unknown kind"
# The box's text cannot be read from the screen; the window tests check it.
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
# Out of the way of the views (no window manager keeps it over its window).
xdotool windowmove "$box" 660 0
views_show_within inconnu || fail "the views are not empty"
echo "PASS: 'frangeur image.png' tells that it cannot open it, the window empty"
