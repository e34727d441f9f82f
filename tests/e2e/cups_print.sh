#!/bin/bash
# Prints the known hologram through a real CUPS queue and checks the page.
#
# Starts a cupsd of its own (configuration, spool, state and logs in a
# temporary folder, listening only on a Unix socket there) with a cups-pdf
# printer, has our print code print on it at 600 dots per inch, waits for the
# PDF that the queue writes and compares it with the image, pixel for pixel,
# at the offsets. Everything it started or wrote is removed at the end,
# whatever happens.
#
# cups-pdf reads its settings from /etc/cups only (its path is built in): the
# queue gets a name of its own, hence a file /etc/cups/cups-pdf-<queue>.conf
# of its own, which sends the PDF to the temporary folder and calls
# Ghostscript without downsampling or JPEG: its usual settings ("prepress")
# would halve our 600 dots per inch and blur the fringes.
#
# Usage: cups_print.sh PATH/TO/frangeur_cups_print
# Exit codes: 0 passed, 1 failed, 77 skipped (no cupsd, no cups-pdf, or not
# run as root, which cupsd and cups-pdf need).

set -u

program=${1:?usage: cups_print.sh PATH/TO/frangeur_cups_print}
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }

PATH=$PATH:/usr/sbin:/sbin
cupsd_bin=$(command -v cupsd) || skip "cupsd is not installed (Debian package cups)"
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$backend" ] && [ -f "$ppd" ] || skip "cups-pdf is not installed (printer-driver-cups-pdf)"
command -v lpadmin >/dev/null && command -v lpstat >/dev/null ||
    skip "the CUPS clients are not installed (cups-client)"
[ "$(id -u)" = 0 ] || skip "cupsd and the cups-pdf backend need root"
command -v pdftocairo >/dev/null || skip "pdftocairo is not installed (poppler-utils)"

# The whole run stays well inside the test's time limit, so that the clean-up
# below always gets its turn.
deadline=$((SECONDS + 45))
time_left() {
    local left=$((deadline - SECONDS))
    echo $((left > 1 ? left : 1))
}

# A run killed outright (by the test's time limit) cannot clean up: remove
# what runs whose script is gone have left. Names carry the script's pid.
for stale in /etc/cups/cups-pdf-frangeur_e2e_*.conf /tmp/frangeur-cups.*; do
    [ -e "$stale" ] || continue
    pid=${stale##*frangeur[-_]}
    pid=${pid#*[._]}
    pid=${pid%%[._]*}
    [[ $pid =~ ^[0-9]+$ ]] && ! kill -0 "$pid" 2>/dev/null && rm -rf "$stale"
done

tmp=$(mktemp -d "/tmp/frangeur-cups.$$.XXXXXX") || fail "no temporary folder"
queue="frangeur_e2e_$$_${RANDOM}"
queue_conf="/etc/cups/cups-pdf-$queue.conf"
cupsd_pid=

cleanup() {
    local status=$?
    if [ -n "$cupsd_pid" ] && kill -0 "$cupsd_pid" 2>/dev/null; then
        kill -TERM "$cupsd_pid" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$cupsd_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    rm -f "$queue_conf"
    rm -rf "$tmp"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

show_logs() {
    echo "--- cupsd errors and warnings" >&2
    grep -E '^[EW] ' "$tmp/log/error_log" 2>/dev/null | tail -n 20 >&2
    echo "--- end of the cupsd log" >&2
    tail -n 25 "$tmp/log/error_log" 2>/dev/null >&2
    for log in "$tmp"/log/cups-pdf*_log; do
        [ -f "$log" ] || continue
        echo "--- $log" >&2
        tail -n 25 "$log" >&2
    done
}

# The filters run as the user lp: they must be able to reach the spool.
chmod 755 "$tmp"
mkdir -p "$tmp/etc" "$tmp/log" "$tmp/out" "$tmp/results"
mkdir -m 700 "$tmp/run" "$tmp/runtime"
export CUPS_SERVER="$tmp/run/cups.sock" XDG_RUNTIME_DIR="$tmp/runtime"

cat >"$tmp/etc/cups-files.conf" <<EOF
ServerRoot $tmp/etc
RequestRoot $tmp/spool
CacheDir $tmp/cache
StateDir $tmp/state
ErrorLog $tmp/log/error_log
AccessLog $tmp/log/access_log
PageLog $tmp/log/page_log
Printcap $tmp/printcap
SystemGroup root
User lp
Group lp
EOF

# Nothing but the socket in the temporary folder, no browsing, no sharing,
# no authentication (only root can reach the socket's folder), and a job that
# fails is aborted instead of stopping the printer.
cat >"$tmp/etc/cupsd.conf" <<EOF
LogLevel debug
MaxLogSize 0
Listen $CUPS_SERVER
Browsing No
BrowseLocalProtocols none
WebInterface No
ErrorPolicy abort-job
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

(
    set -o noclobber
    cat >"$queue_conf"
) <<EOF || fail "cannot write $queue_conf"
# Settings of the queue $queue of Frangeur's CUPS printing test; removed at
# the end of the test.
Out $tmp/out
AnonDirName $tmp/out
Spool $tmp/cups-pdf-spool
Log $tmp/log
LogType 7
GSTmp $tmp
Grp lp
GSCall %s -q -dCompatibilityLevel=%s -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="%s" -dAutoRotatePages=/None -dDownsampleColorImages=false -dDownsampleGrayImages=false -dDownsampleMonoImages=false -dAutoFilterColorImages=false -dAutoFilterGrayImages=false -dColorImageFilter=/FlateEncode -dGrayImageFilter=/FlateEncode -dMonoImageFilter=/FlateEncode -c -f %s
EOF

# The server dies with this script even if the script itself is killed.
deathsig=()
setpriv --help 2>/dev/null | grep -q -- --pdeathsig && deathsig=(setpriv --pdeathsig TERM --)
"${deathsig[@]}" "$cupsd_bin" -f -c "$tmp/etc/cupsd.conf" -s "$tmp/etc/cups-files.conf" \
    >"$tmp/log/cupsd.out" 2>&1 &
cupsd_pid=$!

until lpstat -r 2>/dev/null | grep -q "is running"; do
    if ! kill -0 "$cupsd_pid" 2>/dev/null; then
        cat "$tmp/log/cupsd.out" >&2
        show_logs
        fail "cupsd stopped at start-up"
    fi
    [ "$SECONDS" -lt "$deadline" ] || { show_logs; fail "cupsd did not start"; }
    sleep 0.1
done

# 600 dots per inch is also the resolution the queue reports to Qt. The file
# is named after the job's title: cups-pdf garbles the one it reads from the
# PostScript.
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" -o Resolution=600dpi \
    -o TitlePref=1 -o printer-is-shared=false 2>&1 | grep -v -i deprecated
lpstat -p "$queue" >/dev/null 2>&1 || { show_logs; fail "the queue $queue was not created"; }

# Waits until the queue has finished its jobs and prints the PDF it wrote.
wait_for_pdf() {
    while [ -n "$(lpstat -o "$queue" 2>/dev/null)" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
    local pdfs=("$tmp"/out/*.pdf)
    [ ${#pdfs[@]} = 1 ] && [ -s "${pdfs[0]}" ] || return 1
    echo "${pdfs[0]}"
}

# One page with the image inside the printable area, then one with the image
# cut by the page's top-left edges, past the origin of the printable area that
# the first print reports (page pixels outside the page are not printed), then
# one with the control ruler under the image, whose 100 mm are measured on the
# page, then the printer's test sheet, pixel for pixel with its rulers.
status=0
origin_x=0 origin_y=0
for page in inside cut ruler mire; do
    ruler=()
    case $page in
    inside) decal_x=45 decal_y=71 ;;
    cut) decal_x=$((-origin_x - 30)) decal_y=$((-origin_y - 17)) ;;
    ruler) decal_x=45 decal_y=71 ruler=(ruler) ;;
    mire) decal_x=45 decal_y=71 ruler=(mire) ;;
    esac
    echo "=== offsets $decal_x, $decal_y ${ruler[*]}"
    out=$(timeout "$(time_left)" "$program" print "$queue" "$decal_x" "$decal_y" "${ruler[@]}") || {
        show_logs
        fail "printing on $queue failed"
    }
    echo "$out"
    read -r word origin_x origin_y <<<"$(grep '^origin ' <<<"$out")"
    [ "${word:-}" = origin ] || fail "the test program gave no origin"
    pdf=$(wait_for_pdf) || {
        lpstat -W completed -l -o "$queue" >&2
        ls -l "$tmp/out" >&2
        show_logs
        fail "the queue wrote no PDF for offsets $decal_x, $decal_y"
    }
    result="$tmp/results/${page}_offsets_${decal_x}_${decal_y}.pdf"
    mv "$pdf" "$result"
    echo "the queue wrote $(basename "$pdf"), $(stat -c %s "$result") bytes:"
    pdfinfo "$result" 2>/dev/null | grep -E '^(Producer|Page size):'
    pdfimages -list "$result" 2>/dev/null
    timeout "$(time_left)" "$program" check "$result" "$origin_x" "$origin_y" "$decal_x" \
        "$decal_y" "${ruler[@]}" || status=1
done

[ "$status" = 0 ] || fail "the printed pages differ from the image"
echo "PASSED"
