# Sourced by the end-to-end scripts: an Xvfb server of their own.
#
# start_xvfb GEOMETRY LOG starts Xvfb on a display that the server picks
# itself, so that scripts run side by side never race for the same one; it
# sets DISPLAY and xvfb_pid and fails when the server does not come up.
# stop_xvfb ends it.

# Exits 77 (the test skipped) when one of the tools is not installed.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
}

start_xvfb() {
    local geometry=$1 log=$2 numberFile number
    numberFile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp 3>"$numberFile" >"$log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$numberFile" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    number=$(head -n 1 "$numberFile" 2>/dev/null)
    rm -f "$numberFile"
    [ -n "$number" ] || return 1
    export DISPLAY=":$number"
    for _ in $(seq 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

stop_xvfb() {
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    fi
    xvfb_pid=
}

# What the scripts that drive the program's windows share: fail MESSAGE ends
# the test; start_program PROGRAM WORKDIR [ARGUMENT ...] starts the program in
# WORKDIR under a C locale and sets app_pid, main (its main window, moved to the screen's
# corner) and menu (the height of its menu bar, to be added to the client
# coordinates of the layout); end_session, trapped at exit, kills it and
# ends the server; shot WINDOW FILE saves the screen cut to the window.
fail() {
    echo "FAIL: $*"
    exit 1
}

app_pid=
end_session() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    stop_xvfb
}

start_program() {
    local program=$1 workdir=$2
    (cd "$workdir" && LANG=C LC_ALL=C QT_QPA_PLATFORM=xcb exec "$program" "${@:3}") \
        >"$workdir/program.log" 2>&1 &
    app_pid=$!
    main=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tessalune 2001" | head -n 1)
    [ -n "$main" ] || fail "the main window did not appear"
    xdotool windowmove "$main" 0 0
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$main")"
    menu=$((HEIGHT - 434))
}

shot() {
    local window=$1 file=$2
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$file" || fail "no screenshot"
}
