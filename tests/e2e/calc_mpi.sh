#!/bin/bash
# frangeur-calc-mpi under mpirun on this machine, against frangeur-calc.
#
# Usage: calc_mpi.sh identical|failing-rank|stop FRANGEUR_CALC FRANGEUR_CALC_MPI WORK_DIR
#   identical     a table of scenes on 1, 2 and 3 ranks: the same file, byte
#                 for byte, as frangeur-calc's
#   failing-rank  one rank of two cannot read its input: the job fails with
#                 the file's name, and leaves no file
#   stop          SIGINT, then SIGTERM, to mpirun during a long run: no rank
#                 outlives it, and no file is left

set -u
mode=$1
calc=$2
mpi=$3
work=$4

# Settings that run anywhere a single machine is all there is (containers,
# CI, as root, no network but loopback): no remote launcher, shared memory
# between the ranks without ptrace (which containers often forbid), more
# ranks than cores.
launcher=(mpirun --oversubscribe --bind-to none --mca plm isolated --mca pml ob1
    --mca btl self,vader --mca btl_vader_single_copy_mechanism none)
[ "$(id -u)" = 0 ] && launcher+=(--allow-run-as-root)

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

job=
fail() {
    echo "FAIL: $*"
    exit 1
}
# A job left by a failure ends with the script.
trap '[ -n "$job" ] && kill -TERM "$job" 2>/dev/null && wait "$job"' EXIT

# A scene of `count` random points (3 bytes each) in FILE.
points() {
    python3 -c "
import random, sys
random.seed(int(sys.argv[2]))
open(sys.argv[1], 'wb').write(bytes(random.randint(0, 200) for _ in range(3 * int(sys.argv[2]))))
" "$1" "$2"
}

# Only the files named are left in the folder (no output, no temporary).
only() {
    local left
    left=$(ls -A | sort | tr '\n' ' ')
    [ "$left" = "$* " ] || fail "files left: $left (expected: $*)"
}

identical() {
    points scene.loh 40
    # Sides against the bands of 32 rows and the rank counts: 2 is smaller
    # than 3 ranks, 77 and 130 divide by none of them; the emission limit on
    # and off, black and white and 256 levels (with and without the
    # normalisation pass), three formats, and a reconstruction.
    local scenes=(
        "bmp|--cote 2"
        "png|--cote 77 --limiter --noir-blanc"
        "tif|--cote 130 --sans-limite --noir-blanc"
        "bmp|--cote 97 --limiter"
        "tif|--cote 70 --sans-limite --couleurs Rouge,Jaune"
        "png|--cote 64 --sans-limite --reconstruction 0.5"
    )
    local entry ext options ranks
    for entry in "${scenes[@]}"; do
        ext=${entry%%|*}
        read -r -a options <<<"${entry#*|}"
        "$calc" scene.loh -o "ref.$ext" --silencieux "${options[@]}" || fail "frangeur-calc ${options[*]}"
        for ranks in 1 2 3; do
            "${launcher[@]}" -n "$ranks" "$mpi" scene.loh -o "mpi.$ext" --silencieux \
                "${options[@]}" >log.txt 2>&1 || { cat log.txt; fail "$ranks ranks, ${options[*]}: exit $?"; }
            cmp "ref.$ext" "mpi.$ext" || fail "$ranks ranks, ${options[*]}: not frangeur-calc's file"
            rm -f "mpi.$ext" log.txt
        done
        rm -f "ref.$ext"
    done
    only scene.loh
    echo "PASS: ${#scenes[@]} scenes on 1, 2 and 3 ranks"
}

failing_rank() {
    points good.loh 20
    # Rank 1 and then rank 0 cannot read their input (as on a machine that
    # lacks the file).
    local order
    for order in "good.loh absent.loh" "absent.loh good.loh"; do
        read -r first second <<<"$order"
        "${launcher[@]}" -n 1 "$mpi" "$first" -o x.bmp --cote 64 : \
            -n 1 "$mpi" "$second" -o x.bmp --cote 64 >log.txt 2>&1
        local code=$?
        [ "$code" -ne 0 ] || fail "$order: exit 0"
        grep -q "frangeur-calc-mpi (rang [01]) : Impossible de lire le fichier « absent.loh » : fichier absent" log.txt ||
            { cat log.txt; fail "$order: no message naming absent.loh"; }
        rm -f log.txt
        only good.loh
    done
    echo "PASS: a rank that cannot read its input stops the job"
}

# The job's ranks still alive (zombies are ended processes; mpirun's own
# command line names the program too).
live_ranks() {
    ps -eo stat=,args= | awk -v program="$mpi" -v dir="$work" \
        '$1 !~ /^Z/ && $2 == program && index($0, dir)' | grep -c .
}

stop() {
    points long.loh 400
    set -m # its own process group: a background job would ignore SIGINT
    local sig
    for sig in INT TERM; do
        "${launcher[@]}" -n 3 "$mpi" "$work/long.loh" -o "$work/out.png" --cote 12000 \
            --sans-limite >log.txt 2>&1 &
        job=$!
        # Running once every rank has started and rank 0 has created its
        # temporary file (an unnamed one may not show in the folder).
        local tries=0
        while [ "$(live_ranks)" -lt 3 ] && [ $tries -lt 600 ]; do
            sleep 0.05
            tries=$((tries + 1))
        done
        [ "$(live_ranks)" -eq 3 ] || { cat log.txt; fail "SIG$sig: the ranks did not start"; }
        sleep 1
        kill -"$sig" "$job"
        wait "$job"
        local code=$?
        job=
        [ "$code" -ne 0 ] || fail "SIG$sig: mpirun ended with 0"
        [ "$(live_ranks)" -eq 0 ] || fail "SIG$sig: ranks outlive mpirun"
        rm -f log.txt
        only long.loh
    done
    echo "PASS: SIGINT and SIGTERM stop every rank, no file left"
}

case "$mode" in
identical) identical ;;
failing-rank) failing_rank ;;
stop) stop ;;
*) fail "unknown mode $mode" ;;
esac
