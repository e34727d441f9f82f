# Sourced by the end-to-end scripts: an Xvfb server of their own.
#
# start_xvfb GEOMETRY LOG starts Xvfb on a display that the server picks
# itself, so that scripts run side by side never race for the same one; it
# sets DISPLAY and xvfb_pid and fails when the server does not come up.
# stop_xvfb ends it.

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
